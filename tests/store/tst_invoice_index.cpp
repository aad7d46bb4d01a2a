// The store's change listeners and the projections kept up to date through
// them: the invoice index a list reads, and contact names by id.

#include "core/invoice_index.h"
#include "core/local_db.h"
#include "core/repo.h"

#include <QTemporaryDir>
#include <QTest>

#include "store_test_support.h"

#include <random>

// The tests share _db, a store in a temporary folder, and _company, the company a Repo is told is
// open. QtTest calls init() before and cleanup() after each test function, and once for each data
// row, so no test sees records left by another.
class TestInvoiceIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listenersHearCommittedWritesOnly();
    void rawTextOfOneRecord();
    // QtTest finds a data function by its name: the slot ending in _data runs first and fills the
    // table, then the slot without the ending runs once for each row of it.
    void entryReadsTheListsMembers_data();
    void entryReadsTheListsMembers();
    void overdue_data();
    void overdue();
    void ordersAsRepoInvoices();
    void followsWritesToTheStore();
    void survivesCompaction();
    void repoKeepsOneIndexPerOpenCompany();
    void contactNamesById();

private:
    static QStringList ids(const std::vector<const InvoiceEntry *> &entries);

    // Declared before _db, so it is destroyed after it: the store closes its file before the
    // folder is deleted.
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<LocalDb> _db;
    // Tests hand Repo a lambda that reads this member on each call, so assigning here switches the
    // open company. An empty optional stands for no open company.
    std::optional<qint64> _company = 1;
};

// Replacing _dir deletes the folder of the previous test. That works because cleanup() has already
// closed the store inside it.
void TestInvoiceIndex::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    _db = LocalDb::openFile(_dir->filePath("quibel.db"));
    // Set again because repoKeepsOneIndexPerOpenCompany() leaves it empty.
    _company = 1;
}

// Closes the store only; its folder stays until the next init() or the end of the test object.
void TestInvoiceIndex::cleanup()
{
    _db.reset();
}

// Keeps the order of the entries, so a comparison with a list of ids checks the sorting as well as
// which invoices are there.
QStringList TestInvoiceIndex::ids(const std::vector<const InvoiceEntry *> &entries)
{
    QStringList ids;
    for (const InvoiceEntry *entry : entries)
        ids.append(entry->id);
    return ids;
}

void TestInvoiceIndex::listenersHearCommittedWritesOnly()
{
    // Written before the listener is added, so that the transaction below has a record to remove
    // without this put being heard.
    _db->put("s", "gone", Json(1));
    QStringList heard;
    const qint64 listener = _db->addChangeListener(
        [&heard](const QString &store, const QString &key) { heard.append(store + u'/' + key); });

    _db->transaction([](LocalDb::Transaction &t) {
        t.put("s", "a", Json(1));
        t.remove("s", "gone");
        t.remove("s", "never");   // nothing to remove: no write, nothing heard
        t.put("t", "b", Json(2));
    });
    // Names come in the order of the writes, puts and removals alike.
    QCOMPARE(heard, (QStringList{"s/a", "s/gone", "t/b"}));

    heard.clear();
    // The put of "c" comes before the throw, so a listener called during the transaction, not
    // after its commit, would be caught here.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, _db->transaction([](LocalDb::Transaction &t) {
        t.put("s", "c", Json(3));
        throw std::runtime_error("changed my mind");
    }));
    // Compaction rewrites the file but changes no record, so it has nothing to announce.
    _db->compact();
    QVERIFY(heard.isEmpty());

    // A row written through putRows is heard under its full store name, with the company in front,
    // and with the number 5 turned into the text key "5".
    _db->putRows(1, "invoices", {Json{{"id", 5}}});
    QCOMPARE(heard, QStringList{"c1.invoices/5"});

    _db->removeChangeListener(listener);
    _db->put("s", "d", Json(4));
    QCOMPARE(heard, QStringList{"c1.invoices/5"});
}

// raw() gives the value's JSON text without parsing it. A missing key, a missing store and a
// removed record all give an empty optional.
void TestInvoiceIndex::rawTextOfOneRecord()
{
    _db->put("s", "a", Json{{"x", 1}});
    QCOMPARE(_db->raw("s", "a"), std::optional<std::string_view>(R"({"x":1})"));
    QVERIFY(!_db->raw("s", "b"));
    QVERIFY(!_db->raw("nothing", "a"));
    _db->remove("s", "a");
    QVERIFY(!_db->raw("s", "a"));
}

// The balance is the total less what was paid, but not below zero: 0.1 - 0.05 gives 0.05, while
// 100 - 120.5 gives 0.
void TestInvoiceIndex::entryReadsTheListsMembers_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("effectiveStatus");
    QTest::addColumn<QString>("total");   // exact, nine places
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("local");
    QTest::addColumn<qint64>("serverId");

    // Amounts may come as texts or as numbers; here the total is a text and the paid amount a
    // number.
    QTest::newRow("server row") << QByteArray(R"({"id":15,"number":"INV-7","status":"posted","total":"0.1","paid":0.05})")
                                << "INV-7" << "posted" << "0.100000000" << "0.050000000" << false << qint64(15);
    // "_status" goes before "status" when both are there, and an id that is no number gives the
    // server id 0.
    QTest::newRow("device row") << QByteArray(R"({"id":"local:u1","status":"draft","_status":"pending","_local":true,"total":12})")
                                << "" << "pending" << "12.000000000" << "12.000000000" << true << qint64(0);
    // A row without a status counts as a draft, a number member is turned into text, and an amount
    // that can't be read counts as 0. The id "16" still gives the server id 16.
    QTest::newRow("no status") << QByteArray(R"({"id":"16","number":204,"total":"abc"})")
                               << "204" << "draft" << "0.000000000" << "0.000000000" << false << qint64(16);
    QTest::newRow("overpaid") << QByteArray(R"({"id":3,"status":"posted","total":"100","paid":"120.5"})")
                              << "" << "posted" << "100.000000000" << "0.000000000" << false << qint64(3);
    QTest::newRow("_local not true") << QByteArray(R"({"id":4,"_local":"yes"})")
                                     << "" << "draft" << "0.000000000" << "0.000000000" << false << qint64(4);
    // Beyond 64 bits simdjson declines the row; the general reader takes it,
    // as a double, the way every other reading of the row does.
    QTest::newRow("huge integer") << QByteArray(R"({"id":5,"total":18446744073709551617,"paid":1})")
                                  << "" << "draft" << "18446744073709551616.000000000"
                                  << "18446744073709551615.000000000" << false << qint64(5);
    QTest::newRow("later member wins") << QByteArray(R"({"id":6,"number":"A","number":"B"})")
                                       << "B" << "draft" << "0.000000000" << "0.000000000" << false << qint64(6);
}

// Each row is read in two ways, by the index from the text in the file and by invoiceEntry() from
// a parsed Json, and both must give the same entry.
void TestInvoiceIndex::entryReadsTheListsMembers()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, number);
    QFETCH(QString, effectiveStatus);
    QFETCH(QString, total);
    QFETCH(QString, balance);
    QFETCH(bool, local);
    QFETCH(qint64, serverId);

    // Written as the raw line a pull would leave, so the index reads the text itself.
    store_test::writeBytes(_dir->filePath("raw.db"), store_test::header + R"({"key":"k","store":"c1.invoices","value":)"
                                                         + row + "}\n");
    // A second store on a file of its own; _db stays open on quibel.db, and only one writer may
    // hold a file.
    const auto db = LocalDb::openFile(_dir->filePath("raw.db"));
    InvoiceIndex index(*db, 1);
    index.refresh();
    // The record's key is "k" while the ids in the rows differ, so this shows that find() goes by
    // key and not by the "id" member.
    const InvoiceEntry *entry = index.find("k");
    QVERIFY(entry);
    QCOMPARE(entry->number, number);
    QCOMPARE(entry->effectiveStatus, effectiveStatus);
    QCOMPARE(QString::fromStdString(entry->total.fixed(9)), total);
    // In the huge integer row the total 2^64 + 1 has become the double 2^64, so the balance is
    // 2^64 - 1, exact to the last digit: the subtraction itself is not done in doubles.
    QCOMPARE(QString::fromStdString(entry->balance().fixed(9)), balance);
    QCOMPARE(entry->local, local);
    QCOMPARE(entry->serverId, serverId);

    // The same entry as from the row read whole.
    const InvoiceEntry whole = invoiceEntry("k", Json::parse(row.toStdString()));
    QCOMPARE(whole.number, entry->number);
    QCOMPARE(whole.effectiveStatus, entry->effectiveStatus);
    QCOMPARE(whole.total.fixed(9), entry->total.fixed(9));
    QCOMPARE(whole.paid.fixed(9), entry->paid.fixed(9));
    QCOMPARE(whole.sortText, entry->sortText);
}

// An invoice is overdue when it is posted, its due date lies before the given day and something is
// left to pay. The rows vary one of these conditions at a time.
void TestInvoiceIndex::overdue_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("syncStatus");   // empty: none
    QTest::addColumn<QString>("dueDate");      // empty: none
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("overdue");

    // Today is 2025-03-14; the total is 100.
    QTest::newRow("due yesterday") << "posted" << "" << "2025-03-13" << "0" << true;
    // The day itself still counts as in time; the comparison is strict.
    QTest::newRow("due today") << "posted" << "" << "2025-03-14" << "0" << false;
    QTest::newRow("due tomorrow") << "posted" << "" << "2025-03-15" << "0" << false;
    QTest::newRow("draft due long ago") << "draft" << "" << "2020-01-01" << "0" << false;
    QTest::newRow("paid in full") << "posted" << "" << "2025-01-01" << "100" << false;
    QTest::newRow("overpaid") << "posted" << "" << "2025-01-01" << "150" << false;
    // 100 - 99.99 leaves 0.01, and any balance above zero is enough.
    QTest::newRow("a cent left") << "posted" << "" << "2025-01-01" << "99.99" << true;
    QTest::newRow("no due date") << "posted" << "" << "" << "0" << false;
    // The local state does not count here, the server's does.
    QTest::newRow("posted, failed locally") << "posted" << "failed" << "2025-01-01" << "0" << true;
    // The row has no "status" at all, only the local "_status", so it isn't posted.
    QTest::newRow("pending draft") << "" << "pending" << "2025-01-01" << "0" << false;
    // Text comparison: a date-time on the day before sorts before the day.
    QTest::newRow("date-time yesterday") << "posted" << "" << "2025-03-13T23:59:59Z" << "0" << true;
}

// The day is passed in as a text, so the result does not depend on the clock of the machine.
void TestInvoiceIndex::overdue()
{
    QFETCH(QString, status);
    QFETCH(QString, syncStatus);
    QFETCH(QString, dueDate);
    QFETCH(QString, paid);
    QFETCH(bool, overdue);

    Json row{{"id", 1}, {"total", 100}, {"paid", paid}};
    // An empty column leaves the member out of the row, which is not the same as a member holding
    // an empty text.
    if (!status.isEmpty())
        row["status"] = status;
    if (!syncStatus.isEmpty())
        row["_status"] = syncStatus;
    if (!dueDate.isEmpty())
        row["due_date"] = dueDate;
    QCOMPARE(invoiceEntry("1", row).overdueOn("2025-03-14"), overdue);
}

// Repo::invoices() gives the expected order, and the index must match it record for record, ties
// included.
void TestInvoiceIndex::ordersAsRepoInvoices()
{
    // Same dates with ids that sort differently as texts and as numbers, rows
    // without a date, device rows, ids as texts, and kinds of both families.
    std::mt19937 random(7);
    QList<Json> rows;
    const char *const kinds[] = {"sales_invoice", "sales_return", "purchase_bill", "purchase_return", "other"};
    // Ids divisible by 3 are stored as texts, the others as numbers: "3", then 4. The generator
    // has a fixed seed, so a failure can be repeated.
    for (int id = 1; id <= 400; ++id) {
        Json row{{"id", id % 3 ? Json(id) : Json(std::to_string(id))}, {"kind", kinds[random() % 5]}};
        // About one row in ten gets no date. The others share nine dates, 10 to 12 of January,
        // February and March, so that most places are decided by the tie rule.
        if (random() % 10)
            row["date"] = "2024-0" + std::to_string(1 + random() % 3) + "-1" + std::to_string(random() % 3);
        rows.append(row);
    }
    _db->putRows(1, "invoices", rows);
    for (int n = 0; n < 20; ++n)
        _db->putLocal(1, "invoices", "local:u" + QString::number(n),
                      Json{{"id", "local:u" + std::to_string(n)}, {"kind", kinds[n % 2]}, {"date", "2024-02-11"}});

    const Repo repo(*_db, [this] { return _company; });
    for (const QStringList &family : {QStringList{"sales_invoice", "sales_return"},
                                      QStringList{"purchase_bill", "purchase_return"}, QStringList{}}) {
        QStringList expected;
        for (const Json &row : repo.invoices(family))
            expected.append(json::text(row["id"]));
        // Both sides hold ids as text: json::text() makes the number 4 and the text "4" look
        // alike.
        QCOMPARE(ids(repo.invoiceIndex().newestFirst(family)), expected);
    }
}

void TestInvoiceIndex::followsWritesToTheStore()
{
    const QStringList sales{"sales_invoice", "sales_return"};
    _db->putRows(1, "invoices", {Json{{"id", 1}, {"kind", "sales_invoice"}, {"date", "2024-01-01"}, {"number", "A-1"}},
                                 Json{{"id", 2}, {"kind", "sales_invoice"}, {"date", "2024-01-02"}, {"number", "A-2"}}});
    InvoiceIndex index(*_db, 1);
    // refresh() tells whether anything changed; the first one takes in the rows written before the
    // index existed.
    QVERIFY(index.refresh());
    QCOMPARE(ids(index.newestFirst(sales)), (QStringList{"2", "1"}));
    const quint64 revision = index.revision();

    // Writes elsewhere leave it as it is.
    _db->putRows(1, "contacts", {Json{{"id", 1}}});
    // The same table name in another company is another store, c2.invoices, and must not touch
    // this index.
    _db->putRows(2, "invoices", {Json{{"id", 9}, {"kind", "sales_invoice"}}});
    QVERIFY(!index.refresh());
    QCOMPARE(index.revision(), revision);

    // Changed (and moved in the order), added, removed.
    _db->putRows(1, "invoices", {Json{{"id", 1}, {"kind", "sales_invoice"}, {"date", "2024-02-01"}, {"number", "A-1b"}}});
    _db->putLocal(1, "invoices", "local:u", Json{{"id", "local:u"}, {"kind", "sales_return"}, {"date", "2024-01-05"},
                                                {"_status", "pending"}});
    _db->remove(LocalDb::tableStore(1, "invoices"), "2");
    // One refresh takes in all three changes made since the last one.
    QVERIFY(index.refresh());
    QVERIFY(index.revision() > revision);
    QCOMPARE(ids(index.newestFirst(sales)), (QStringList{"1", "local:u"}));
    QCOMPARE(index.find("1")->number, "A-1b");
    QCOMPARE(index.find("local:u")->effectiveStatus, "pending");
    QVERIFY(!index.find("2"));

    // The device row replaced by its server row after a sync.
    _db->transaction([](LocalDb::Transaction &t) {
        // Removal and put share a transaction, so the index can't be refreshed between them and
        // show the invoice twice or not at all.
        t.remove(LocalDb::tableStore(1, "invoices"), "local:u");
        t.put(LocalDb::tableStore(1, "invoices"), "3",
              Json{{"id", 3}, {"kind", "sales_return"}, {"date", "2024-01-05"}, {"status", "posted"}});
    });
    index.refresh();
    // The server row has the date of the device row it replaces, so "3" takes the place that
    // "local:u" had.
    QCOMPARE(ids(index.newestFirst(sales)), (QStringList{"1", "3"}));
    QCOMPARE(index.find("3")->effectiveStatus, "posted");
}

void TestInvoiceIndex::survivesCompaction()
{
    // Compaction moves every value's text; the entries must not point into it.
    InvoiceIndex index(*_db, 1);
    // Writes the same record three times, which leaves two superseded lines for the compaction to
    // drop.
    for (int round = 0; round < 3; ++round)
        _db->putRows(1, "invoices", {Json{{"id", 1}, {"kind", "sales_invoice"}, {"number", "N" + std::to_string(round)}}});
    index.refresh();
    _db->compact();
    _db->putRows(1, "invoices", {Json{{"id", 2}, {"kind", "sales_invoice"}, {"number", "M"}}});
    _db->compact();
    index.refresh();
    // Record 1 was last written before the first refresh, so its number has to outlast two
    // compactions.
    QCOMPARE(index.find("1")->number, "N2");
    QCOMPARE(index.find("2")->number, "M");
}

// Repo keeps its index between calls and brings it up to date on each one; a change of company
// leads to the other company's invoices.
void TestInvoiceIndex::repoKeepsOneIndexPerOpenCompany()
{
    _db->putRows(1, "invoices", {Json{{"id", 1}, {"kind", "sales_invoice"}}});
    _db->putRows(2, "invoices", {Json{{"id", 2}, {"kind", "sales_invoice"}}});
    const Repo repo(*_db, [this] { return _company; });
    InvoiceIndex *first = &repo.invoiceIndex();
    QCOMPARE(ids(first->newestFirst({"sales_invoice"})), QStringList{"1"});
    _db->putRows(1, "invoices", {Json{{"id", 3}, {"kind", "sales_invoice"}}});
    QCOMPARE(&repo.invoiceIndex(), first);   // kept, and brought up to date
    // Neither invoice has a date, so the ids decide, with the later one first.
    QCOMPARE(ids(repo.invoiceIndex().newestFirst({"sales_invoice"})), (QStringList{"3", "1"}));

    _company = 2;
    QCOMPARE(ids(repo.invoiceIndex().newestFirst({"sales_invoice"})), QStringList{"2"});
    _company.reset();
    // Without an open company there is no index to return, and the call throws.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, repo.invoiceIndex());
}

// A name is kept as Json because it may be one text or an object of texts by language. nameOf()
// gives an empty result for an unknown id, so it is tested before it is dereferenced.
void TestInvoiceIndex::contactNamesById()
{
    _db->putRows(1, "contacts", {Json{{"id", 7}, {"name", "Nour"}},
                                 Json{{"id", 8}, {"name", Json{{"ar", "سمر"}, {"en", "Samar"}}}}});
    ContactNames names(*_db, 1);
    names.refresh();
    QVERIFY(names.nameOf("7"));
    QCOMPARE(*names.nameOf("7"), Json("Nour"));
    QCOMPARE(*names.nameOf("8"), (Json{{"ar", "سمر"}, {"en", "Samar"}}));
    QVERIFY(!names.nameOf("9"));

    _db->putRows(1, "contacts", {Json{{"id", 7}, {"name", "Nour Trading"}}, Json{{"id", 9}, {"name", "Deniz"}}});
    _db->remove(LocalDb::tableStore(1, "contacts"), "8");
    // One refresh covers a rename, an added contact and a removed one.
    QVERIFY(names.refresh());
    QCOMPARE(*names.nameOf("7"), Json("Nour Trading"));
    QCOMPARE(*names.nameOf("9"), Json("Deniz"));
    QVERIFY(!names.nameOf("8"));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestInvoiceIndex)
#include "tst_invoice_index.moc"
