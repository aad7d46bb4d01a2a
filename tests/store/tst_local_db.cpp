/*
 * Checks a store that keeps its records as lines of JSON in one file: what it answers in memory,
 * the exact bytes it writes, and what it does with files left by a crash or damaged. Tests work
 * mostly on _path in a fresh temporary folder, write through a LocalDb or lay down bytes by hand,
 * then reopen the file and compare with content() or readBytes(). A file takes one writer at a
 * time, so a store is closed, by reset() or the end of a block, before the next one opens. Commits
 * append lines, with a journal first when there are several; compaction rewrites the file with the
 * live records alone.
 */
#include "core/local_db.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "store_test_support.h"

using namespace store_test;

namespace {

// For literals in the tests; text that is not valid JSON throws instead of giving a null value.
Json parse(const char *text) { return Json::parse(text); }

// Every record of every store, keys in the order the store gives them.
QList<std::tuple<QString, QString, Json>> content(const LocalDb &db)
{
    QList<std::tuple<QString, QString, Json>> all;
    // Goes store by store and key by key, so comparing two results checks the order of the records
    // too.
    for (const QString &store : db.storeNames()) {
        for (auto &[key, value] : db.records(store))
            all.append({store, key, value});
    }
    return all;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row. State does not pass from one run to the next: init() and cleanup() surround each of
// them.
class TestLocalDb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keysOrderAsText_data();
    void keysOrderAsText();
    void metaNullDeletes();
    void idNumberThenTextIsOneRecord();
    void companiesAreSeparate();
    void putLocalMarksTheRow();
    void putRowsRefusesRowsWithoutId();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void reopenGivesTheSameContent();
    void transactionIsAllOrNothing();
    void removingAMissingRecordWritesNothing();
    void exactLinesOnDisk();
    void handWrittenFileLoads();
    void incompleteLastLineIsIgnoredThenCutOff();
    void incompleteHeaderIsRewritten();
    void damageStopsOpeningAndTouchesNothing_data();
    void damageStopsOpeningAndTouchesNothing();
    void checkReportsEveryProblem();
    void journal_data();
    void journal();
    void journalHeadWithBadCounts_data();
    void journalHeadWithBadCounts();
    void strayJournalIsRefusedAndNothingChanges();
    void compactionKeepsLiveRecordsInOrder();
    void compactionRunsByItself();
    void compactionRunsForLargeRewrittenRecords();
    void openUsesTheApplicationDataFolder();
    void secondWriterIsRefused();
    void readOnlyNeverWrites();

private:
    // The store file of the current test. Journal and compaction file have the same path with
    // "-journal" and ".compact" added.
    QString _path;
    // Owns the folder; resetting it deletes the folder with all files a test has left there.
    std::unique_ptr<QTemporaryDir> _dir;
};

// Only the path is set up here. The file does not exist until a test opens a store on it or writes
// bytes to it, so tests can start from a missing file.
void TestLocalDb::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _path = _dir->filePath(QStringLiteral("quibel.db"));
}

// Tests keep their stores in local variables, so these are closed by the time the folder is
// deleted.
void TestLocalDb::cleanup()
{
    _dir.reset();
}

// Keys are compared as texts even when they look like numbers: "10" comes before "2" because '1'
// is less than '2', and "local:" follows since letters sort after digits.
void TestLocalDb::keysOrderAsText_data()
{
    QTest::addColumn<QStringList>("keys");     // in writing order
    QTest::addColumn<QStringList>("ordered");  // as rows() gives them

    QTest::newRow("numbers as texts, local last")
        << QStringList{"2", "local:5f0c", "10", "9"} << QStringList{"10", "2", "9", "local:5f0c"};
    // QString compares UTF-16 units: a surrogate pair (U+1F600) sorts before
    // U+FF21, although its code point is greater.
    QTest::newRow("UTF-16 order") << QStringList{QStringLiteral("\uFF21"), QStringLiteral("\U0001F600"), "z"}
                                  << QStringList{"z", QStringLiteral("\U0001F600"), QStringLiteral("\uFF21")};
}

// The first pass writes and reads, the second only opens the file and reads. Keys must come out
// sorted both after insertion and after loading.
void TestLocalDb::keysOrderAsText()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, ordered);

    for (int reopen = 0; reopen < 2; ++reopen) {
        // Belongs to the loop body, so the first pass has closed its writer before the second one
        // opens the file.
        auto db = LocalDb::openFile(_path);
        if (reopen == 0) {
            for (const QString &key : keys)
                db->put(LocalDb::tableStore(1, "items"), key, Json{{"name", key}});
        }
        QStringList got;
        for (const Json &row : db->rows(1, "items")) {
            // rows() adds the record's key to each row as "_key"; it is not part of the stored
            // value.
            got.append(row["_key"].get<QString>());
            QCOMPARE(row["name"], row["_key"]);
        }
        QCOMPARE(got, ordered);
    }
}

// Setting a meta value to null removes its record, and getMeta() answers null for a record that
// isn't there.
void TestLocalDb::metaNullDeletes()
{
    auto db = LocalDb::openFile(_path);
    QVERIFY(db->getMeta("pull:c1").is_null());
    db->setMeta("pull:c1", "2024-05-01T10:00:00Z");
    db->setMeta("ids:c1", Json{{"u1", 15}});
    QCOMPARE(db->getMeta("pull:c1"), Json("2024-05-01T10:00:00Z"));
    db->setMeta("pull:c1", nullptr);
    QVERIFY(db->getMeta("pull:c1").is_null());
    // getMeta() would give null for a stored null as well. get() tells the two apart, because it
    // gives an empty result only when the record is gone.
    QVERIFY(!db->get(LocalDb::metaStore(), "pull:c1"));

    db.reset();   // one writer at a time
    db = LocalDb::openFile(_path);
    // The deletion must be in the file too, or the older line would bring the value back on
    // loading.
    QVERIFY(db->getMeta("pull:c1").is_null());
    QCOMPARE(db->getMeta("ids:c1"), Json({{"u1", 15}}));
}

// The key is the id as text, so 7 and "7" name the same record and the later row replaces the
// earlier one.
void TestLocalDb::idNumberThenTextIsOneRecord()
{
    auto db = LocalDb::openFile(_path);
    db->putRows(1, "items", {parse(R"({"id":7,"name":"number"})")});
    db->putRows(1, "items", {parse(R"({"id":"7","name":"text"})")});
    const QList<Json> rows = db->rows(1, "items");
    QCOMPARE(rows.size(), 1);
    // The id keeps the type it was last written with, here a text; only the key is turned into
    // text.
    QCOMPARE(rows[0], parse(R"({"id":"7","name":"text","_key":"7"})"));
}

// The company's number is part of the store name, so id 1 can exist in both companies with
// different rows.
void TestLocalDb::companiesAreSeparate()
{
    auto db = LocalDb::openFile(_path);
    db->putRows(1, "items", {parse(R"({"id":1,"name":"tea"})")});
    db->putRows(2, "items", {parse(R"({"id":1,"name":"coffee"})"), parse(R"({"id":2,"name":"milk"})")});
    QCOMPARE(db->rows(1, "items").size(), 1);
    QCOMPARE(db->rows(1, "items")[0]["name"], Json("tea"));
    QCOMPARE(db->rows(2, "items").size(), 2);
    QCOMPARE(db->rows(2, "items")[0]["name"], Json("coffee"));
    QVERIFY(db->rows(3, "items").isEmpty());
    QCOMPARE(LocalDb::tableStore(2, "items"), "c2.items");
    QCOMPARE(LocalDb::outboxStore(2), "c2._outbox");
}

// putLocal() adds "_local":true to the row it stores, and the rest of the row stays as given.
void TestLocalDb::putLocalMarksTheRow()
{
    auto db = LocalDb::openFile(_path);
    const Json row = parse(R"({"id":"local:u1","client_uuid":"u1","_status":"pending"})");
    db->putLocal(1, "contacts", "local:u1", row);
    QCOMPARE(db->get(LocalDb::tableStore(1, "contacts"), "local:u1"),
             parse(R"({"id":"local:u1","client_uuid":"u1","_status":"pending","_local":true})"));
    // get() returned the value as stored, without "_key"; rows() adds it.
    QCOMPARE(db->rows(1, "contacts")[0]["_key"], Json("local:u1"));
    db->removeLocal(1, "contacts", "local:u1");
    QVERIFY(db->rows(1, "contacts").isEmpty());
}

// One row without an id makes the whole call fail, including the good row in front of it.
void TestLocalDb::putRowsRefusesRowsWithoutId()
{
    auto db = LocalDb::openFile(_path);
    const QByteArray before = readBytes(_path);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             db->putRows(1, "items", {parse(R"({"id":1})"), parse(R"({"name":"no id"})")}));
    QVERIFY(db->rows(1, "items").isEmpty());
    // Equal bytes show that the good row was not written and then taken back by a deletion line.
    QCOMPARE(readBytes(_path), before);
}

// Each row is JSON text that must survive both the store's own writing and a reading of the text
// as it stands here.
void TestLocalDb::valuesReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("object keeps member order") << QByteArray(R"({"z":1,"a":[true,false,null],"m":{"b":"c"}})");
    QTest::newRow("unicode and escapes") << QByteArray(R"({"name":"قهوة \"عربية\"\n\t\\ ☕ 😀","nul":"a\u0000b"})");
    // Includes the largest unsigned and the smallest signed integer of 64 bits, which would lose
    // digits if they were read as doubles.
    QTest::newRow("numbers") << QByteArray(R"([0,-0,-1,1.5,-2.25e-3,1e300,18446744073709551615,-9223372036854775808])");
    // These don't fit an integer type and are parsed as doubles, which is why the test compares
    // dumps of parsed values and not the text itself.
    QTest::newRow("integers beyond 64 bits") << QByteArray(R"({"big":123456789012345678901234567890,"neg":-99999999999999999999})");
    QTest::newRow("text") << QByteArray(R"("just a text")");
    QTest::newRow("empty containers") << QByteArray(R"({"a":{},"b":[],"c":""})");
    QTest::newRow("deep") << QByteArray(R"([[[[[[[[[[{"x":[[[[1]]]]}]]]]]]]]]])");
}

void TestLocalDb::valuesReadBackAsWritten()
{
    QFETCH(QByteArray, text);
    const Json value = Json::parse(text.toStdString());

    {
        // The block closes the writer before the file is opened again below.
        auto db = LocalDb::openFile(_path);
        db->put("s", "k", value);
        // Checked before closing, so that a fault in keeping the value can be told from one in
        // writing or loading it.
        QCOMPARE(db->get("s", "k")->dump(), value.dump());
    }
    // Read back from the file, and from a hand-written line with spaces.
    QCOMPARE(LocalDb::openFile(_path)->get("s", "k")->dump(), value.dump());
    // Replaces the file, so the value now comes from text the store did not write, with spaces
    // around the members.
    writeBytes(_path, header + R"({ "key" : "k" , "store" : "s" , "value" : )" + text + " }\n");
    QCOMPARE(LocalDb::openFile(_path)->get("s", "k")->dump(), value.dump());
}

// Content and counts must be the same whether they were built up by writes or read from the file.
void TestLocalDb::reopenGivesTheSameContent()
{
    QList<std::tuple<QString, QString, Json>> before;
    {
        auto db = LocalDb::openFile(_path);
        db->putRows(1, "items", {parse(R"({"id":1,"name":"tea"})"), parse(R"({"id":2,"name":"çay"})")});
        db->putRows(1, "items", {parse(R"({"id":1,"name":"green tea"})")});
        db->setMeta("device_uuid", "d-1");
        db->put(LocalDb::outboxStore(1), "u1", parse(R"({"uuid":"u1","status":"pending"})"));
        db->remove(LocalDb::outboxStore(1), "u1");
        // Quotes in the store name and a newline in the key must be escaped, as a bare newline
        // would end the line in the middle of the record.
        db->put(QStringLiteral("store with \"quotes\" and é"), QStringLiteral("key\nwith newline"), 1);
        before = content(*db);
        // Seven lines were written. Live are items 1 and 2, the device_uuid and the record with
        // the newline in its key.
        QCOMPARE(db->stats().liveRecords, 4);
        // Superseded are the first line of item 1, the put of u1 and the deletion of u1: a
        // deletion line counts as superseded itself.
        QCOMPARE(db->stats().supersededLines, 3);
        // The outbox became empty when u1 was removed and no longer counts as a store.
        QCOMPARE(db->stats().stores, 3);
    }
    auto db = LocalDb::openFile(_path);
    QCOMPARE(content(*db), before);
    QCOMPARE(db->stats().liveRecords, 4);
    QCOMPARE(db->stats().supersededLines, 3);
    QCOMPARE(db->stats().fileBytes, QFileInfo(_path).size());
}

// A function that throws leaves both file and memory as they were, and the exception reaches the
// caller.
void TestLocalDb::transactionIsAllOrNothing()
{
    auto db = LocalDb::openFile(_path);
    db->put("s", "a", 1);
    const QByteArray before = readBytes(_path);

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db->transaction([](LocalDb::Transaction &t) {
        t.put("s", "a", 2);
        t.put("s", "b", 3);
        t.remove("s", "a");
        throw std::runtime_error("changed my mind");
    }));
    // The bytes are compared as well as the records, since lines that cancel each other out would
    // not show in the content.
    QCOMPARE(readBytes(_path), before);
    QCOMPARE(db->get("s", "a"), Json(1));
    QVERIFY(!db->get("s", "b"));

    db->transaction([](LocalDb::Transaction &t) {
        t.put("s", "b", 3);
        t.remove("s", "a");
        t.put("s", "c", 4);
        t.put("s", "c", 5);   // the later write of one key wins
    });
    QVERIFY(!db->get("s", "a"));
    QCOMPARE(db->get("s", "c"), Json(5));
    // The journal exists only while the commit is under way; one left behind would be taken for an
    // interrupted commit on the next opening.
    QVERIFY(!QFile::exists(_path + "-journal"));

    // A write through the store inside a transaction would not be part of it.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             db->transaction([&](LocalDb::Transaction &) { db->put("s", "d", 6); }));
    // The refused put must leave nothing behind, neither in the transaction around it nor in the
    // store.
    QVERIFY(!db->get("s", "d"));

    db.reset();   // one writer at a time
    db = LocalDb::openFile(_path);
    QCOMPARE(content(*db), (QList<std::tuple<QString, QString, Json>>{{"s", "b", 3}, {"s", "c", 5}}));
}

// A deletion line is written only for a record that exists, so repeated removals do not make the
// file grow.
void TestLocalDb::removingAMissingRecordWritesNothing()
{
    auto db = LocalDb::openFile(_path);
    db->put("s", "a", 1);
    const QByteArray before = readBytes(_path);
    db->remove("s", "nothing");
    // Setting null is a removal, so for a missing key it writes nothing either.
    db->setMeta("nothing", nullptr);
    // Inside a transaction a removal looks at the writes made so far in it, not only at the
    // committed records.
    db->transaction([](LocalDb::Transaction &t) {
        t.put("s", "b", 1);
        t.remove("s", "b");   // exists by then: written
        t.remove("s", "b");   // gone by then: not written
    });
    // Two lines for three calls: the put of "b" and its first removal.
    QCOMPARE(readBytes(_path), before + R"({"key":"b","store":"s","value":1})" "\n"
                                        R"({"key":"b","deleted":true,"store":"s"})" "\n");
}

void TestLocalDb::exactLinesOnDisk()
{
    {
        auto db = LocalDb::openFile(_path);
        // The header is written when the file is created, before any record.
        QCOMPARE(readBytes(_path), header);
        db->setMeta("device_uuid", "9b1c");
        db->putRows(1, "items", {parse(R"({"id":2,"name":"Tea","price":"12.50"})"),
                                 parse(R"({"id":10,"name":"Çay \"özel\"","tags":["a"]})")});
        db->removeLocal(1, "items", "2");
        // Records of the default store have no "store" member in their line, as the last expected
        // line shows.
        db->put(LocalDb::defaultStore(), "k", true);
    }
    QCOMPARE(QString::fromUtf8(readBytes(_path)),
             QString::fromUtf8(header + R"({"key":"device_uuid","store":"meta","value":"9b1c"})" "\n"
                                        R"({"key":"2","store":"c1.items","value":{"id":2,"name":"Tea","price":"12.50"}})" "\n"
                                        R"({"key":"10","store":"c1.items","value":{"id":10,"name":"Çay \"özel\"","tags":["a"]}})" "\n"
                                        R"({"key":"2","deleted":true,"store":"c1.items"})" "\n"
                                        R"({"key":"k","value":true})" "\n"));
}

// The loader takes any valid JSON with the right members, whatever its spacing, member order or
// line ends.
void TestLocalDb::handWrittenFileLoads()
{
    writeBytes(_path, header +
               // spaces, another member order, CRLF, a blank line, the default store
               R"({ "key": "1", "store": "c1.items", "value": { "id": 1, "name": "old" } })" "\n"
               R"({"store":"c1.items","value":{"id":2},"key":"2"})" "\r\n"
               "\n"
               R"({"key":"1","store":"c1.items","value":{"id":1,"name":"new"}})" "\n"
               R"({"store":"c1.items","deleted":true,"key":"2"})" "\n"
               R"({"key":"x","value":[1, 2]})" "\n"
               R"({"key":"\u0061","store":"meta","value":"escaped key"})" "\n");
    auto db = LocalDb::openFile(_path);
    QCOMPARE(db->rows(1, "items"), (QList<Json>{parse(R"({"id":1,"name":"new","_key":"1"})")}));
    QCOMPARE(db->get(LocalDb::defaultStore(), "x"), parse("[1,2]"));
    QCOMPARE(db->getMeta("a"), Json("escaped key"));
    // Live are item 1, "x" in the default store and "a" in meta, whose key was written as an
    // escape.
    QCOMPARE(db->stats().liveRecords, 3);
    // The old line of item 1, the put of item 2 and its deletion. The blank line is not counted.
    QCOMPARE(db->stats().supersededLines, 3);

    // Untouched values keep their text through compaction.
    db->compact();
    // Values are copied as text, so [1, 2] keeps its space, while the line around them is written
    // anew: the escaped key becomes a plain "a". The default store comes first.
    QCOMPARE(QString::fromUtf8(readBytes(_path)),
             QString::fromUtf8(header + R"({"key":"x","value":[1, 2]})" "\n"
                                        R"({"key":"1","store":"c1.items","value":{"id":1,"name":"new"}})" "\n"
                                        R"({"key":"a","store":"meta","value":"escaped key"})" "\n"));
}

void TestLocalDb::incompleteLastLineIsIgnoredThenCutOff()
{
    // The part that was committed; in both cases it must come through unchanged, whatever follows
    // it.
    const QByteArray whole = header + R"({"key":"1","store":"s","value":1})" "\n";
    // Cut inside a line, and a line complete but for its newline: neither was committed.
    for (const QByteArray &tail : {QByteArray(R"({"key":"2","sto)"), QByteArray(R"({"key":"2","store":"s","value":2})")}) {
        writeBytes(_path, whole + tail);
        {
            auto db = LocalDb::openFile(_path);
            QCOMPARE(content(*db), (QList<std::tuple<QString, QString, Json>>{{"s", "1", 1}}));
            QCOMPARE(readBytes(_path), whole + tail);   // opening alone repairs nothing
            // The first write removes the tail before it appends. Otherwise the new line would be
            // joined to the incomplete one and become damage in the middle of the file.
            db->put("s", "3", 3);
        }
        QCOMPARE(readBytes(_path), whole + R"({"key":"3","store":"s","value":3})" "\n");
    }
}

// Ten bytes of the header are what a crash while creating the file can leave. No record can have
// been committed yet, so the file is started again.
void TestLocalDb::incompleteHeaderIsRewritten()
{
    writeBytes(_path, header.left(10));
    {
        auto db = LocalDb::openFile(_path);
        QCOMPARE(db->stats().liveRecords, 0);
    }
    // Nothing was put, so opening alone has completed the header, unlike an incomplete record
    // line, which waits for the first write.
    QCOMPARE(readBytes(_path), header);
}

void TestLocalDb::damageStopsOpeningAndTouchesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray good = R"({"key":"1","store":"s","value":{"a":1}})" "\n";
    // Follows the bad line in nearly all rows, so that the damage lies inside the file and can't
    // pass for an incomplete last line.
    const QByteArray last = R"({"key":"9","store":"s","value":9})" "\n";
    QTest::newRow("not JSON") << header + good + "{\"key\":\"2\",\"store\":\"s\",\"valu\n" + last << 3 << "not valid JSON";
    // The error is deep inside the value, so loading has to check whole values and not only the
    // members of the line.
    QTest::newRow("bad atom deep in the value") << header + good + good + R"({"key":"2","store":"s","value":{"a":[1,{"b":tru}]}})" "\n" + last << 4 << "not valid JSON";
    QTest::newRow("bad number") << header + R"({"key":"2","store":"s","value":[01]})" "\n" + last << 2 << "not valid JSON";
    // Well formed as a number but too large for a double, and refused instead of being read as
    // infinity.
    QTest::newRow("number overflows") << header + R"({"key":"2","store":"s","value":1e999})" "\n" + last << 2 << "not valid JSON";
    QTest::newRow("invalid UTF-8") << header + "{\"key\":\"\xff\",\"store\":\"s\",\"value\":1}\n" + last << 2 << "not valid JSON";
    QTest::newRow("zeros") << header + good + QByteArray(40, '\0') + "\n" + last << 3 << "not valid JSON";
    // Valid JSON, so the message differs from that of the rows above.
    QTest::newRow("not an object") << header + "[1,2]\n" + last << 2 << "not a JSON object";
    QTest::newRow("key not a text") << header + R"({"key":1,"store":"s","value":1})" "\n" + last << 2 << "\"key\" is not a text";
    QTest::newRow("no key") << header + R"({"store":"s","value":1})" "\n" + last << 2 << "no \"key\"";
    QTest::newRow("deleted false") << header + R"({"key":"1","deleted":false,"store":"s"})" "\n" + last << 2 << "\"deleted\" is not true";
    // With both members it would be unclear whether the record is to be kept or removed, so the
    // line is refused.
    QTest::newRow("deletion with value") << header + R"({"key":"1","deleted":true,"store":"s","value":1})" "\n" + last << 2 << "a deletion carries a \"value\"";
    QTest::newRow("no value") << header + R"({"key":"1","store":"s"})" "\n" + last << 2 << "no \"value\"";
    QTest::newRow("unknown member") << header + R"({"key":"1","store":"s","value":1,"extra":2})" "\n" + last << 2 << "unexpected member \"extra\"";
    QTest::newRow("store not a text") << header + R"({"key":"1","store":null,"value":1})" "\n" + last << 2 << "\"store\" is not a text";
    QTest::newRow("not a store") << QByteArray("hello\nworld\n") << 1 << "not a Quibelar store";
    QTest::newRow("no header") << good + last << 1 << "not a Quibelar store";
    QTest::newRow("encoded store") << QByteArray(R"({"version":1,"quibelar_store":1,"codec":"x"})" "\n") + last << 1 << "encoded";
    // A file of a later line format is refused by number before any of its records is read.
    QTest::newRow("newer format") << QByteArray(R"({"version":1,"quibelar_store":2})" "\n") + last << 1 << "unsupported line format 2";
    // Has no newline either, but it is not the beginning of a header, so it is refused and not
    // overwritten like the cut header in incompleteHeaderIsRewritten().
    QTest::newRow("text without newline") << QByteArray("just some text") << 1 << "not a Quibelar store";
    // Lines simdjson declines (an integer beyond 64 bits, nesting beyond 1,024)
    // are decided by a second parser, under the same rules.
    const QByteArray huge = "18446744073709551616";
    // 1,100 levels, just over the 1,024 at which the first parser gives up.
    const QByteArray deep = QByteArray(1100, '[') + QByteArray(1100, ']');
    QTest::newRow("value twice, beyond 64 bits") << header + R"({"key":"2","store":"s","value":)" + huge + R"(,"value":1})" "\n" + last << 2 << "\"value\" appears twice";
    QTest::newRow("key twice, beyond 64 bits") << header + R"({"key":"2","key":"3","store":"s","value":)" + huge + "}\n" + last << 2 << "\"key\" appears twice";
    QTest::newRow("store twice, deeply nested") << header + R"({"key":"2","store":"s","store":"t","value":)" + deep + "}\n" + last << 2 << "\"store\" appears twice";
    // The line also has the unknown member "x", but the repeated member is the one to be reported.
    QTest::newRow("deleted twice, deeply nested") << header + R"({"key":"2","deleted":true,"deleted":true,"store":"s","x":)" + deep + "}\n" + last << 2 << "\"deleted\" appears twice";
    QTest::newRow("key not a text, beyond 64 bits") << header + R"({"key":)" + huge + R"(,"store":"s","value":1})" "\n" + last << 2 << "\"key\" is not a text";
    QTest::newRow("byte order mark, beyond 64 bits") << header + "\xEF\xBB\xBF" R"({"key":"2","store":"s","value":)" + huge + "}\n" + last << 2 << "not valid JSON";
    // The value is 2^64 - 1, which fits an unsigned integer of 64 bits but not a signed one, whose
    // largest value is 9223372036854775807.
    QTest::newRow("header version beyond 64 bits") << QByteArray(R"({"version":18446744073709551615,"quibelar_store":1})" "\n") + last << 1 << "not an integer of 64 bits";
}

void TestLocalDb::damageStopsOpeningAndTouchesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, message);

    writeBytes(_path, bytes);
    // Opening for writing comes first and must leave the file as it was, so that the read-only
    // opening then meets the same damage.
    for (const bool readOnly : {false, true}) {
        try {
            LocalDb::openFile(_path, {.readOnly = readOnly});
            QFAIL("opened a damaged file");
        } catch (const LocalDbError &error) {
            QCOMPARE(error.file(), _path);
            // The line is carried in the error as a number as well as in its text, so both are
            // checked.
            QCOMPARE(error.line(), line);
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
            // what() has the form path:line: message.
            QVERIFY(QString::fromUtf8(error.what()).startsWith(_path + ":" + QString::number(line) + ": "));
        }
        QCOMPARE(readBytes(_path), bytes);
    }
    // A refused opening must not leave a journal or a compaction file beside the store.
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files), QStringList{"quibel.db"});
}

// Where opening stops at the first bad line, check() goes on and lists them all.
void TestLocalDb::checkReportsEveryProblem()
{
    writeBytes(_path, header + R"({"key":"1","store":"s","value":1})" "\n"
                               "garbage\n"
                               R"({"key":"2","store":"s","value":2})" "\n"
                               R"({"key":"3","store":"s"})" "\n"
                               R"({"key":"4","store":"s","val)");
    const QByteArray before = readBytes(_path);
    const LocalDb::Report report = LocalDb::check(_path);
    QCOMPARE(report.problems.size(), 3);
    QCOMPARE(report.problems[0].line, 3);
    QCOMPARE(report.problems[1].line, 5);
    QCOMPARE(report.problems[2].line, 6);
    // Only the cut last line is recoverable, because it was not committed and can be dropped
    // without loss.
    QVERIFY(!report.problems[0].recoverable && !report.problems[1].recoverable && report.problems[2].recoverable);
    // A single problem that can't be recovered is enough to make the file unopenable.
    QVERIFY(!report.openable);
    // Records 1 and 2 are counted although there is a bad line between them.
    QCOMPARE(report.stats.liveRecords, 2);
    QCOMPARE(readBytes(_path), before);

    writeBytes(_path, header + R"({"key":"1","store":"s","value":1})" "\n" R"({"key")");
    // With the cut last line as the only problem, the file opens.
    QVERIFY(LocalDb::check(_path).openable);
    QVERIFY_THROWS_EXCEPTION(LocalDbError, LocalDb::check(_dir->filePath("missing.db")));
}

// A commit of several lines writes them first to "quibel.db-journal":
// {"journal":1,"offset":<file length before>,"bytes":<n>,"lines":<count>,"sha256":<hex of the lines>}
// followed by the lines. Here journals are made by hand in the states a crash
// can leave.
void TestLocalDb::journal_data()
{
    QTest::addColumn<QByteArray>("tail");          // what reached the file after the committed part
    QTest::addColumn<QByteArray>("journalLines");
    QTest::addColumn<int>("cutJournal");           // bytes cut off the journal's end
    QTest::addColumn<bool>("replayed");            // the transaction is in the store afterwards

    // The transaction puts "b" and deletes "a", so the outcome is easy to tell: only "b" if it was
    // replayed, only "a" if it was not.
    const QByteArray lines = R"({"key":"b","store":"s","value":2})" "\n" R"({"key":"a","deleted":true,"store":"s"})" "\n";
    QTest::newRow("crash before the append") << QByteArray() << lines << 0 << true;
    QTest::newRow("crash inside the append") << lines.left(20) << lines << 0 << true;
    QTest::newRow("crash after one line of two") << lines.left(lines.indexOf('\n') + 1) << lines << 0 << true;
    // The file has grown but the bytes never arrived, so the tail can't be judged by its length;
    // the journal's lines have to replace it.
    QTest::newRow("torn append of garbage") << QByteArray(50, '\0') << lines << 0 << true;
    QTest::newRow("crash before removing the journal") << lines << lines << 0 << true;
    // The journal is written before the file is touched, so an unfinished one goes with a file
    // without a tail. Its lines are 10 bytes short of what its head says, and the transaction
    // counts as not committed.
    QTest::newRow("crash inside the journal") << QByteArray() << lines << 10 << false;
}

void TestLocalDb::journal()
{
    QFETCH(QByteArray, tail);
    QFETCH(QByteArray, journalLines);
    QFETCH(int, cutJournal);
    QFETCH(bool, replayed);

    // Its length is the offset in the journal's head: the place to which the file is cut back
    // before the lines are written again.
    const QByteArray committed = header + R"({"key":"a","store":"s","value":1})" "\n";
    const QByteArray journal = QByteArray::fromStdString(
        Json{{"journal", 1}, {"offset", committed.size()}, {"bytes", journalLines.size()}, {"lines", 2},
             {"sha256", QCryptographicHash::hash(journalLines, QCryptographicHash::Sha256).toHex().toStdString()}}
            .dump()) + "\n" + journalLines;
    const QString journalPath = _path + "-journal";
    writeBytes(_path, committed + tail);
    writeBytes(journalPath, journal.left(journal.size() - cutJournal));
    // The same outcome is expected from a read-only opening, from a writer and after reopening.
    const auto expected = replayed ? QList<std::tuple<QString, QString, Json>>{{"s", "b", 2}}
                                   : QList<std::tuple<QString, QString, Json>>{{"s", "a", 1}};

    // Read-only: the outcome in memory, nothing written.
    QCOMPARE(content(*LocalDb::openFile(_path, {.readOnly = true})), expected);
    const LocalDb::Report report = LocalDb::check(_path);
    QVERIFY(report.openable);
    // The journal is reported as a problem under its own path, yet the file remains openable.
    QVERIFY(!report.problems.isEmpty() && report.problems.first().file == journalPath);
    QCOMPARE(readBytes(_path), committed + tail);
    QVERIFY(QFile::exists(journalPath));

    {
        auto db = LocalDb::openFile(_path);
        QCOMPARE(content(*db), expected);
        // A writer removes the journal in both cases, whether it was replayed or discarded.
        QVERIFY(!QFile::exists(journalPath));
        // The lines replace the tail and are not added to it, so the row in which they had already
        // arrived does not get them twice.
        if (replayed)
            QCOMPARE(readBytes(_path), committed + journalLines);
        // A write after the recovery shows that appending goes on at the right place in the file.
        db->put("s", "c", 3);
    }
    auto db = LocalDb::openFile(_path);
    QCOMPARE(content(*db), (expected + QList<std::tuple<QString, QString, Json>>{{"s", "c", 3}}));
}

// Counts in a journal's head that are not integers of 64 bits (a float far
// out of range, a negative length) make it an unfinished journal: discarded,
// never converted into an offset.
void TestLocalDb::journalHeadWithBadCounts_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QByteArray>("value");

    // The values are put into the head as text, so a float like this one stands there just as
    // written.
    QTest::newRow("offset beyond range") << QByteArray("offset") << QByteArray("3.3e51");
    QTest::newRow("offset as a fraction") << QByteArray("offset") << QByteArray("52.5");
    // The largest unsigned value of 64 bits; as a signed offset it would turn into -1.
    QTest::newRow("offset beyond 64 bits") << QByteArray("offset") << QByteArray("18446744073709551615");
    QTest::newRow("negative length") << QByteArray("bytes") << QByteArray("-73");
    QTest::newRow("line count as text") << QByteArray("lines") << QByteArray("\"2\"");
}

// Builds a journal that would be replayed and then spoils one count in its head. Lines and hash
// remain right, so the count alone decides.
void TestLocalDb::journalHeadWithBadCounts()
{
    QFETCH(QByteArray, member);
    QFETCH(QByteArray, value);

    const QByteArray committed = header + R"({"key":"a","store":"s","value":1})" "\n";
    const QByteArray lines = R"({"key":"a","store":"s","value":2})" "\n";
    Json head = {{"journal", 1}, {"offset", committed.size()}, {"bytes", lines.size()}, {"lines", 1},
                 {"sha256", QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex().toStdString()}};
    QByteArray headText = QByteArray::fromStdString(head.dump());
    const QByteArray original = "\"" + member + "\":" + QByteArray::fromStdString(head[member.toStdString()].dump());
    // If the member were not found in this form, the replacement would do nothing and leave a
    // valid journal.
    QVERIFY(headText.contains(original));
    headText.replace(original, QByteArray("\"" + member + "\":" + value));
    const QString journalPath = _path + "-journal";
    writeBytes(_path, committed);
    writeBytes(journalPath, headText + "\n" + lines);

    auto db = LocalDb::openFile(_path);
    // A replay would have set "a" to 2.
    QCOMPARE(content(*db), (QList<std::tuple<QString, QString, Json>>{{"s", "a", 1}}));
    QVERIFY(!QFile::exists(journalPath));
    // The file is neither cut nor extended on account of the bad count.
    QCOMPARE(readBytes(_path), committed);
}

void TestLocalDb::strayJournalIsRefusedAndNothingChanges()
{
    // A whole journal whose offset falls on a line boundary inside the file,
    // with other complete lines after it: replaying it would cut them off.
    QByteArray bytes = header;
    for (int key = 0; key < 20; ++key)
        bytes += R"({"key":")" + QByteArray::number(key) + R"(","store":"s","value":1})" "\n";
    // Starts behind the header and moves on by one line ten times, so it ends at the start of the
    // record with key 10.
    qint64 offset = header.size();
    for (int line = 0; line < 10; ++line)
        offset = bytes.indexOf('\n', offset) + 1;
    const QByteArray lines = R"({"key":"x","store":"s","value":2})" "\n" R"({"key":"y","store":"s","value":3})" "\n";
    // Length, line count and hash are all right, so the journal can be refused only by comparing
    // it with the file.
    const QByteArray journal = QByteArray::fromStdString(
        Json{{"journal", 1}, {"offset", offset}, {"bytes", lines.size()}, {"lines", 2},
             {"sha256", QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex().toStdString()}}
            .dump()) + "\n" + lines;
    const QString journalPath = _path + "-journal";
    writeBytes(_path, bytes);
    writeBytes(journalPath, journal);

    for (const bool readOnly : {false, true}) {
        try {
            LocalDb::openFile(_path, {.readOnly = readOnly});
            QFAIL("replayed a journal that does not belong to the file");
        } catch (const LocalDbError &error) {
            // The error names the journal and not the store file, since that is the file which
            // does not fit.
            QCOMPARE(error.file(), journalPath);
            QVERIFY2(error.message().contains("does not match the file"), qPrintable(error.message()));
        }
        QCOMPARE(readBytes(_path), bytes);
        // The journal is kept as well, unlike an unfinished one, which a writer discards.
        QCOMPARE(readBytes(journalPath), journal);
    }
    const LocalDb::Report report = LocalDb::check(_path);
    QVERIFY(!report.openable);
    QCOMPARE(report.problems.size(), 1);
    QCOMPARE(report.problems.first().file, journalPath);
    // Nothing in the two files tells which of them holds the right records, so this is not
    // recoverable, in contrast to the journals in journal().
    QVERIFY(!report.problems.first().recoverable);
}

void TestLocalDb::compactionKeepsLiveRecordsInOrder()
{
    auto db = LocalDb::openFile(_path);
    // Writes each of the 12 items three times, so that two lines of each are superseded.
    for (int round = 0; round < 3; ++round) {
        QList<Json> rows;
        for (int id = 1; id <= 12; ++id)
            rows.append(Json{{"id", id}, {"round", round}});
        db->putRows(1, "items", rows);
    }
    db->remove(LocalDb::tableStore(1, "items"), "5");
    db->setMeta("device_uuid", "d");
    // Leaves a store without records, whose lines should disappear altogether.
    db->put("emptied", "x", 1);
    db->remove("emptied", "x");
    const auto before = content(*db);
    const qint64 sizeBefore = QFileInfo(_path).size();

    db->compact();
    QCOMPARE(content(*db), before);
    QCOMPARE(db->stats().supersededLines, 0);
    // 11 items are left after the removal of "5", and device_uuid makes 12.
    QCOMPARE(db->stats().liveRecords, 12);
    QCOMPARE(db->stats().stores, 2);
    QVERIFY(db->stats().fileBytes < sizeBefore);
    QCOMPARE(db->stats().fileBytes, QFileInfo(_path).size());

    // The whole file is predicted from the content: header, then one line per record by store and
    // key as text, so item 10 comes before item 2. The keys here need no escaping.
    QByteArray expected = header;
    for (const auto &[store, key, value] : before)
        expected += R"({"key":")" + key.toUtf8() + R"(","store":")" + store.toUtf8() + R"(","value":)"
            + QByteArray::fromStdString(value.dump()) + "}\n";
    QCOMPARE(QString::fromUtf8(readBytes(_path)), QString::fromUtf8(expected));

    db->put("s", "after", 1);   // the store goes on appending to the new file
    db.reset();   // one writer at a time
    db = LocalDb::openFile(_path);
    // The new record can be added at the end of the list because "s" sorts after "c1.items" and
    // "meta".
    QCOMPARE(content(*db), (before + QList<std::tuple<QString, QString, Json>>{{"s", "after", 1}}));
    // The new file is written under this name first and must have taken the place of the store
    // file.
    QVERIFY(!QFile::exists(_path + ".compact"));
}

// 100 writes go to 5 keys, which without compaction would leave 95 superseded lines.
void TestLocalDb::compactionRunsByItself()
{
    auto db = LocalDb::openFile(_path, {.compactFloor = 20});
    for (int i = 0; i < 100; ++i)
        db->put("s", QString::number(i % 5), i);
    // Never more superseded lines than max(live, floor) after a commit.
    QVERIFY(db->stats().supersededLines <= 20);
    QCOMPARE(db->stats().liveRecords, 5);
    // At most 25 lines of about 35 bytes and the header fit well below 1,600 bytes; all 100 lines
    // would take about 3,500.
    QVERIFY(QFileInfo(_path).size() < 40 * 40);
    // The last write to key "4" was i = 99, and the one to key "0" was i = 95.
    QCOMPARE(db->get("s", "4"), Json(99));
    db.reset();   // one writer at a time
    db = LocalDb::openFile(_path);
    QCOMPARE(db->get("s", "0"), Json(95));
}

void TestLocalDb::compactionRunsForLargeRewrittenRecords()
{
    // Few superseded lines, but many superseded bytes.
    auto db = LocalDb::openFile(_path, {.compactFloor = 1000});
    // 200 KiB for each version of the record. With a floor of 1000 lines, the count of lines could
    // not start a compaction here.
    const std::string big(200 * 1024, 'x');
    for (int i = 0; i < 12; ++i)
        db->put("s", "big", Json{{"round", i}, {"text", big}});
    // Twelve writes of one key supersede 11 lines; fewer than that means that at least one
    // compaction ran.
    QVERIFY(db->stats().supersededLines < 12 - 1);
    // Twelve versions would take about 2,400 KiB, and the limit is 1,600.
    QVERIFY(QFileInfo(_path).size() < 8 * qint64(big.size()));
    QCOMPARE(db->get("s", "big")->at("round"), Json(11));
}

void TestLocalDb::openUsesTheApplicationDataFolder()
{
    // Moves the standard paths to test locations, so the folder removed below is not the one that
    // holds the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // The name is part of the data folder's path, so it has to be set before the path is asked
    // for.
    QCoreApplication::setApplicationName("tst_local_db");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Clears what an interrupted earlier run may have left, since the bytes are compared exactly
    // below.
    QDir(folder).removeRecursively();
    {
        auto db = LocalDb::open();
        QCOMPARE(db->path(), folder + "/quibel.db");
        db->setMeta("device_uuid", "d");
    }
    QCOMPARE(readBytes(folder + "/quibel.db"), header + R"({"key":"device_uuid","store":"meta","value":"d"})" "\n");
    // This folder lies outside _dir, so cleanup() does not remove it.
    QDir(folder).removeRecursively();
}

// A store open for writing keeps other writers out until it is closed, but not readers.
void TestLocalDb::secondWriterIsRefused()
{
    auto db = LocalDb::openFile(_path);
    db->put("s", "a", 1);
    try {
        LocalDb::openFile(_path);
        QFAIL("two writers on one file");
    } catch (const LocalDbError &error) {
        QVERIFY2(error.message().contains("in use"), error.what());
    }
    // Opened while db still holds the file, and the record committed by the writer is visible.
    QCOMPARE(LocalDb::openFile(_path, {.readOnly = true})->get("s", "a"), Json(1));
    db.reset();
    // Closing the first store gives the file free again for a writer.
    QCOMPARE(LocalDb::openFile(_path)->get("s", "a"), Json(1));
}

// Read-only access must not create, repair or change a file, even where a writer would do so.
void TestLocalDb::readOnlyNeverWrites()
{
    // The file does not exist yet. An opening for writing would create it unless .create is false,
    // as in the next line.
    QVERIFY_THROWS_EXCEPTION(LocalDbError, LocalDb::openFile(_path, {.readOnly = true}));
    QVERIFY_THROWS_EXCEPTION(LocalDbError, LocalDb::openFile(_path, {.create = false}));
    QVERIFY(!QFile::exists(_path));

    // The temporary store is closed at the end of the statement, so the bytes can be read and
    // replaced afterwards.
    LocalDb::openFile(_path)->put("s", "a", 1);
    // Adds an incomplete last line, which a writer would cut off at its first write.
    const QByteArray before = readBytes(_path) + R"({"key":"b","sto)";
    writeBytes(_path, before);
    auto db = LocalDb::openFile(_path, {.readOnly = true});
    QVERIFY(db->isReadOnly());
    QVERIFY_THROWS_EXCEPTION(LocalDbError, db->put("s", "b", 2));
    QVERIFY_THROWS_EXCEPTION(LocalDbError, db->compact());
    // The refused put must not have removed the incomplete line either.
    QCOMPARE(readBytes(_path), before);
}

// Supplies main() with a QCoreApplication, which is enough for the file and path classes used
// here.
QTEST_GUILESS_MAIN(TestLocalDb)
#include "tst_local_db.moc"
