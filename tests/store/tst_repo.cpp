/*
 * Checks that Repo reads the rows of whichever company is open, in a fixed order, and throws when
 * none is. Each test fills a fresh LocalDb in a temporary folder and builds a Repo over it with a
 * function that returns _company. That function reads the member when it is called, so a test
 * changes company by assigning to it, without building another Repo.
 */
#include "core/local_db.h"
#include "core/repo.h"

#include <QTemporaryDir>
#include <QTest>

#include "store_test_support.h"

class TestRepo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void allOfTheOpenCompany();
    void invoices_data();
    void invoices();
    void noOpenCompanyIsAnError();

private:
    QStringList ids(const QList<Json> &rows) const;

    // Declared before _db, so even without cleanup() the database is destroyed first and its
    // folder after it.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<LocalDb> _db;
    std::optional<qint64> _company;
};

// Runs before each test function and each data row, so rows put by one don't reach the next and
// company 1 is open again.
void TestRepo::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _db = LocalDb::openFile(_dir->filePath("quibel.db"));
    _company = 1;
}

void TestRepo::cleanup()
{
    _db.reset();   // before its folder goes
}

// Numbers and strings both become text, so ids such as 2 and "local:u1" can be compared in one
// list, in the order of the rows.
QStringList TestRepo::ids(const QList<Json> &rows) const
{
    QStringList ids;
    for (const Json &row : rows)
        ids.append(json::text(row["id"]));
    return ids;
}

void TestRepo::allOfTheOpenCompany()
{
    _db->putRows(1, "items", {Json{{"id", 2}, {"active", true}}, Json{{"id", 10}, {"active", false}},
                              Json{{"id", 3}, {"active", true}}});
    _db->putLocal(1, "items", "local:u1", Json{{"id", "local:u1"}, {"active", true}});
    _db->putRows(2, "items", {Json{{"id", 99}, {"active", true}}});
    const Repo repo(*_db, [this] { return _company; });

    // Keys sort as text, so "10" comes before "2". Row 99 belongs to company 2 and stays out.
    QCOMPARE(ids(repo.all("items")), (QStringList{"10", "2", "3", "local:u1"}));
    // The rows were put without "_key"; it comes back as text even where "id" is a number.
    QCOMPARE(repo.all("items")[0]["_key"], Json("10"));
    QCOMPARE(ids(repo.all("items", [](const Json &row) { return row["active"] == true; })),
             (QStringList{"2", "3", "local:u1"}));
    QVERIFY(repo.all("contacts").isEmpty());

    _company = 2;   // the repo follows the open company
    QCOMPARE(ids(repo.all("items")), QStringList{"99"});
}

void TestRepo::invoices_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("expected");   // ids, newest first

    QTest::newRow("sales") << QStringList{"sales_invoice", "sales_return"}
                           << QStringList{"local:u1", "9", "12", "4", "1"};
    QTest::newRow("purchases") << QStringList{"purchase_bill"} << QStringList{"7"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestRepo::invoices()
{
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, expected);

    // Rows 12 and 9 share a date, and 9 is expected first, the reverse of both their order here
    // and the text order of their keys. Row 8 is a kind that no data row asks for, so it must not
    // appear.
    _db->putRows(1, "invoices", {
        Json{{"id", 12}, {"kind", "sales_invoice"}, {"date", "2024-05-02"}},
        Json{{"id", 9}, {"kind", "sales_return"}, {"date", "2024-05-02"}},
        Json{{"id", 4}, {"kind", "sales_invoice"}, {"date", "2024-04-30"}},
        Json{{"id", 1}, {"kind", "sales_invoice"}},   // no date: oldest
        Json{{"id", 7}, {"kind", "purchase_bill"}, {"date", "2024-06-01"}},
        Json{{"id", 8}, {"kind", "purchase_return"}, {"date", "2024-06-01"}},
    });
    _db->putLocal(1, "invoices", "local:u1",
                  Json{{"id", "local:u1"}, {"kind", "sales_invoice"}, {"date", "2024-05-03"}, {"_status", "pending"}});
    const Repo repo(*_db, [this] { return _company; });
    QCOMPARE(ids(repo.invoices(kinds)), expected);
}

void TestRepo::noOpenCompanyIsAnError()
{
    // The function now returns an empty optional. Reading must throw rather than return an empty
    // list, which would look like a company without rows.
    _company.reset();
    const Repo repo(*_db, [this] { return _company; });
    QVERIFY_THROWS_EXCEPTION(std::logic_error, repo.all("items"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, repo.invoices({"sales_invoice"}));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Repo(*_db, {}).all("items"));
}

QTEST_GUILESS_MAIN(TestRepo)
#include "tst_repo.moc"
