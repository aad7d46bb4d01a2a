// A corrected change takes a refused one's place in one transaction: the
// writer is killed at random moments, many times over, and after each kill
// the store holds, for every step, exactly one of the two invoices with its
// provisional row, never both and never neither.

#include "core/local_db.h"

#include "resend_transactions.h"
#include "support/killed_writer.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

struct Found {
    int failed = 0;
    int corrected = 0;
};

} // namespace

class TestResendCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedResendKeepsExactlyOneOfTheTwo();
};

void TestResendCrash::killedResendKeepsExactlyOneOfTheTwo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("quibel.db");
    constexpr int kills = 40;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);

    qint64 reported = 0;
    int failedAloneFound = 0, correctedInFlightFound = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::optional<QByteArray> output = killAtRandom(RESEND_WRITER, {path}, random);
        QVERIFY(output);
        const qint64 before = reported;
        reported = lastReported(*output, reported);
        QVERIFY(reported > before);

        const auto db = LocalDb::openFile(path);
        std::map<qint64, Found> steps;
        const QString rows = LocalDb::tableStore(resend::company, resend::table);
        const auto operations = db->records(LocalDb::outboxStore(resend::company));
        for (const auto &[uuid, operation] : operations) {
            const qint64 n = operation["data"]["n"].get<qint64>();
            const bool corrected = operation["data"]["resent"] == true;
            QCOMPARE(json::text(operation["status"]), corrected ? QStringLiteral("pending") : QStringLiteral("failed"));
            QVERIFY2(db->get(rows, u"local:" + uuid), qPrintable(u"no provisional row for " + uuid));
            (corrected ? steps[n].corrected : steps[n].failed) += 1;
        }
        QCOMPARE(db->records(rows).size(), operations.size());  // no row outlives its operation

        const qint64 last = steps.empty() ? 0 : steps.rbegin()->first;
        QVERIFY2(last == reported || last == reported + 1,
                 qPrintable(QStringLiteral("reported %1, last step found %2").arg(reported).arg(last)));
        for (qint64 n = 1; n <= last; ++n) {
            const Found found = steps[n];
            QVERIFY2(found.failed + found.corrected == 1,
                     qPrintable(QStringLiteral("step %1: %2 refused, %3 corrected").arg(n).arg(found.failed).arg(found.corrected)));
            // Only the step under way when the writer died may still hold the refused one.
            if (n <= reported)
                QVERIFY2(found.corrected == 1, qPrintable(QStringLiteral("step %1 was reported done").arg(n)));
        }
        if (last == reported + 1)
            (steps[last].failed ? failedAloneFound : correctedInFlightFound) += 1;
    }
    qInfo("%lld steps over %d kills; the refused one found alone %d times, the corrected one in flight %d times",
          static_cast<long long>(reported), kills, failedAloneFound, correctedInFlightFound);
}

QTEST_GUILESS_MAIN(TestResendCrash)
#include "tst_resend_crash.moc"
