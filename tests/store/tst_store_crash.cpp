#include "core/local_db.h"

#include "crash_transactions.h"
#include "support/killed_writer.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "store_test_support.h"

#include <map>

namespace {

// What the store must hold after the transactions so far, worked out without it.
struct Model {
    std::map<std::pair<QString, QString>, Json> records;
    qint64 last = 0;

    void put(const QString &store, const QString &key, const Json &value) { records[{store, key}] = value; }
    void remove(const QString &store, const QString &key) { records.erase({store, key}); }

    const std::map<std::pair<QString, QString>, Json> &after(qint64 transaction)
    {
        for (; last < transaction; ++last)
            crash::write(*this, last + 1);
        return records;
    }
};

std::map<std::pair<QString, QString>, Json> contentOf(const LocalDb &db)
{
    std::map<std::pair<QString, QString>, Json> records;
    for (const QString &store : db.storeNames()) {
        for (auto &[key, value] : db.records(store))
            records[{store, key}] = value;
    }
    return records;
}

} // namespace

class TestStoreCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLosesNoCommittedTransaction();
};

// The writer is killed (SIGKILL on Unix) at random moments, many times over;
// after each kill the store must hold exactly the transactions that were
// reported committed, and possibly the one under way, whole.
void TestStoreCrash::killedWriterLosesNoCommittedTransaction()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("quibel.db");
    constexpr int kills = 50;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);

    qint64 committed = 0;   // transactions known to be in the store
    Model model;
    int inFlightFound = 0, recoveries = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // Killed only once it is committing, at a random point of its work.
        const std::optional<QByteArray> output = killAtRandom(STORE_WRITER, {path}, random);
        QVERIFY(output);

        const qint64 reported = lastReported(*output, committed);
        QVERIFY(reported > committed);
        const LocalDb::Report report = LocalDb::check(path);
        QVERIFY2(report.openable, qPrintable(report.problems.value(0).message));
        recoveries += report.problems.isEmpty() ? 0 : 1;

        const auto db = LocalDb::openFile(path);   // as the application does at start-up
        const Json counter = db->getMeta(crash::counter);
        QVERIFY(counter.is_number_integer());
        const qint64 found = counter.get<qint64>();
        QVERIFY2(found == reported || found == reported + 1,
                 qPrintable(QStringLiteral("reported %1, found %2").arg(reported).arg(found)));
        inFlightFound += found == reported + 1 ? 1 : 0;
        QVERIFY2(contentOf(*db) == model.after(found), qPrintable(QStringLiteral("after transaction %1").arg(found)));
        committed = found;
    }
    qInfo("%lld transactions over %d kills; %d in flight found whole; %d reopenings recovered something",
          static_cast<long long>(committed), kills, inFlightFound, recoveries);
}

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "tst_store_crash.moc"
