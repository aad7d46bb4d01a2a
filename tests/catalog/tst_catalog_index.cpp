// The catalogue index over the local store: what it keeps of a record, which
// records open (those the server numbered), and that it follows the store's
// writes record by record.

#include "core/catalog_index.h"
#include "core/local_db.h"
#include "support/json_compare.h"

#include <QTemporaryDir>

#include <limits>
#include <QTest>

// Checks the catalogue index by writing JSON records to a local database in a temporary folder,
// refreshing an index over one company and one catalogue, and comparing its entries with what was
// written. Each test builds its own database and index, so no state passes between tests. The
// entries are read only after refresh(), whose result tells whether anything changed.
class TestCatalogIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverIds_data();
    void serverIds();
    void keepsWhatTheListReads();
    void followsWritesKeyByKey();
};

void TestCatalogIndex::serverIds_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<qint64>("opens");   // 0: none
    QTest::newRow("server id") << QByteArray("42") << qint64(42);
    // This is 2^63 - 1, the last value a qint64 holds, so the upper bound itself must still open.
    QTest::newRow("largest") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
    // The quotes inside the raw string belong to the JSON, so this id is a string, not a number.
    QTest::newRow("device record") << QByteArray(R"("local:5f0c")") << qint64(0);
    QTest::newRow("zero") << QByteArray("0") << qint64(0);
    QTest::newRow("negative") << QByteArray("-3") << qint64(0);
    QTest::newRow("fraction") << QByteArray("1.5") << qint64(0);
    QTest::newRow("digits as text") << QByteArray(R"("12")") << qint64(0);
    // This is 2^64 - 1, which fits an unsigned 64-bit integer but would turn into -1 if cast to
    // qint64.
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551615") << qint64(0);
}

void TestCatalogIndex::serverIds()
{
    QFETCH(QByteArray, id);
    QFETCH(qint64, opens);
    QTemporaryDir folder;
    const auto db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    // The id is spliced in without added quotes, so each data row decides its JSON type: 42 gives
    // a number, "12" with its quotes a string.
    db->putRows(1, QStringLiteral("items"), {Json::parse(R"({"id": )" + id.toStdString() + R"(, "name": "A"})")});
    CatalogIndex index(*db, 1, Catalog::Items);
    QVERIFY(index.refresh());
    // QCOMPARE returns from the test on failure, so begin() below is never dereferenced on an
    // empty map. It also shows that a record without a server number is still listed.
    QCOMPARE(index.entries().size(), std::size_t(1));
    const CatalogEntry &entry = index.entries().begin()->second;
    // An empty serverId reads as 0 here, which matches the rows that expect none.
    QCOMPARE(entry.serverId.value_or(0), opens);
}

void TestCatalogIndex::keepsWhatTheListReads()
{
    QTemporaryDir folder;
    const auto db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    const Json stored = Json::parse(R"({"id": 10, "name": {"en": "Ahmed", "ar": "أحمد"}, "phone": "0555",
        "email": "a@b.test", "is_customer": 1, "credit_limit": 500, "notes": "long text the list never shows",
        "_status": "pending"})");
    db->putRows(1, QStringLiteral("contacts"), {stored});
    // Same company, other table: the size of 1 below holds only if the index keeps to contacts.
    db->putRows(1, QStringLiteral("items"), {Json::parse(R"({"id": 1, "name": "Not a contact"})")});
    CatalogIndex index(*db, 1, Catalog::Contacts);
    index.refresh();
    QCOMPARE(index.entries().size(), std::size_t(1));
    // Entries are keyed by the id as text, so the numeric id 10 is found under "10".
    const Json &members = index.entries().at(QStringLiteral("10")).members;
    QCOMPARE_JSON(members.at("name"), stored.at("name"));
    QCOMPARE_JSON(members.at("phone"), Json("0555"));
    QCOMPARE_JSON(members.at("is_customer"), Json(1));
    QCOMPARE_JSON(members.at("_status"), Json("pending"));
    QVERIFY(!members.contains("notes"));
    QVERIFY(!members.contains("credit_limit"));
    // A form edits the whole record.
    const std::optional<Json> whole = index.record(QStringLiteral("10"));
    QVERIFY(whole);
    QCOMPARE_JSON(whole->at("credit_limit"), Json(500));
    QCOMPARE_JSON(whole->at("notes"), Json("long text the list never shows"));
    QVERIFY(!index.record(QStringLiteral("11")));
}

void TestCatalogIndex::followsWritesKeyByKey()
{
    QTemporaryDir folder;
    const auto db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    QList<Json> rows;
    for (int id = 1; id <= 3; ++id)
        rows << Json{{"id", id}, {"name", "Item " + std::to_string(id)}};
    db->putRows(1, QStringLiteral("items"), rows);
    CatalogIndex index(*db, 1, Catalog::Items);
    QVERIFY(index.refresh());
    const quint64 first = index.revision();
    // The address is kept, not a copy, so the later comparison can tell an entry left in place
    // from one rebuilt with equal content.
    const CatalogEntry *untouched = &index.entries().at(QStringLiteral("1"));

    // Nothing written: nothing changes, not even the revision.
    QVERIFY(!index.refresh());
    QCOMPARE(index.revision(), first);

    // A sync writes one record and another company's; then a record goes.
    db->putRows(1, QStringLiteral("items"), {Json{{"id", 2}, {"name", "Renamed"}}, Json{{"id", 4}, {"name", "New"}}});
    db->putRows(2, QStringLiteral("items"), {Json{{"id", 9}, {"name", "Elsewhere"}}});
    QVERIFY(index.refresh());
    QVERIFY(index.revision() != first);
    // Records 1, 2 and 3 plus the new 4; company 2's record 9 must not be counted.
    QCOMPARE(index.entries().size(), std::size_t(4));
    QCOMPARE_JSON(index.entries().at(QStringLiteral("2")).members.at("name"), Json("Renamed"));
    // Records not written keep their entry where it was.
    QCOMPARE(&index.entries().at(QStringLiteral("1")), untouched);

    db->remove(LocalDb::tableStore(1, QStringLiteral("items")), QStringLiteral("3"));
    QVERIFY(index.refresh());
    QVERIFY(!index.entries().contains(QStringLiteral("3")));
    // Records 1, 2 and 4 remain.
    QCOMPARE(index.entries().size(), std::size_t(3));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCatalogIndex)
#include "tst_catalog_index.moc"
