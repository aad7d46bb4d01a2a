#pragma once

// Crash tests kill a writer process at random moments and check what a store
// kept. The writer prints the number of each step as soon as it is durable.

#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <optional>

// Starts `program` with `arguments`, waits until it prints (it is then at
// work), lets it go on for 1 to 24 ms, and kills it (SIGKILL on Unix). What
// it printed; nothing when it did not start, print or die by the kill.
inline std::optional<QByteArray> killAtRandom(const QString &program, const QStringList &arguments,
                                              QRandomGenerator &random)
{
    QProcess writer;
    writer.start(program, arguments);
    if (!writer.waitForStarted() || !writer.waitForReadyRead(10'000)) {
        qWarning("%s", writer.readAllStandardError().constData());
        return std::nullopt;
    }
    QTest::qSleep(int(random.bounded(1, 25)));
    writer.kill();
    if (!writer.waitForFinished(10'000) || writer.exitStatus() != QProcess::CrashExit)
        return std::nullopt;
    return writer.readAllStandardOutput();
}

// The last number the writer printed in full; `before` when it printed none.
inline qint64 lastReported(const QByteArray &output, qint64 before)
{
    const QByteArray complete = output.left(output.lastIndexOf('\n') + 1);
    const QList<QByteArray> lines = complete.split('\n');
    return lines.size() >= 2 ? lines[lines.size() - 2].toLongLong() : before;
}
