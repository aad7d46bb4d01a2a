/*
 * Stores the sign-in token through asynchronous QtKeychain jobs. Reading waits in a local event
 * loop so that it can return a value, while writing and removing start a job and return at once.
 */
#include "token_store.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("Quibelar");
const QString key = QStringLiteral("token");

template <typename JobType>
JobType *newJob(QObject *parent)
{
    auto *job = new JobType(service, parent);
    job->setKey(key);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    return job;
}

} // namespace

KeychainTokenStore::KeychainTokenStore(QObject *parent) : TokenStore(parent) {}

std::optional<QString> KeychainTokenStore::read()
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(this);
    // Undoes newJob's setting, because the result is read after finished has been emitted;
    // deleteLater below frees the job.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool answered = false;
    // The loop is the context: a late answer after the timeout reaches nothing.
    connect(job, &QKeychain::Job::finished, &loop, [&loop, &answered] {
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(readTimeout, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes inside start() has already called quit(), which does nothing before
    // exec(), so entering the loop would wait for the timer.
    if (!answered)
        loop.exec();

    // Stays empty on a timeout, a failure and a missing entry; only the missing entry is silent.
    std::optional<QString> token;
    if (!answered) {
        Q_EMIT unavailable();
    } else if (job->error() == QKeychain::NoError) {
        token = job->textData();
    } else if (job->error() != QKeychain::EntryNotFound) {
        Q_EMIT unavailable();
    }
    job->deleteLater();
    return token;
}

void KeychainTokenStore::write(const QString &token)
{
    auto *job = newJob<QKeychain::WritePasswordJob>(this);
    job->setTextData(token);
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *finished) {
        if (finished->error() != QKeychain::NoError)
            Q_EMIT unavailable();
    });
    job->start();
}

void KeychainTokenStore::remove()
{
    auto *job = newJob<QKeychain::DeletePasswordJob>(this);
    job->start();
}
