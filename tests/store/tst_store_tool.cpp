/*
 * Runs the store's command-line tool as a separate process on a small store file and compares its
 * exit status, both output streams and the bytes left in the file. init() writes the same
 * handWritten content before every test, so a test may damage or compact its file freely. The
 * expected line numbers and counts all derive from that content, so a change to it must be carried
 * through to them. Status 0 means success, 1 a file that can't be used as asked, and 2 a wrong
 * command line.
 */
#include "core/local_db.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "store_test_support.h"

using namespace store_test;

namespace {

struct Run {
    // Stays -1 when the tool doesn't start, crashes or runs too long, so such a run fails a
    // comparison with any status the tests expect.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 30 seconds for the tool to end. On a timeout the early return destroys the QProcess,
// which kills the tool, so no process outlives the test.
Run runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QUIBELAR_STORE_TOOL, arguments);
    Run run;
    if (!tool.waitForFinished(30'000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

// A small store as a person might write it: replaced and deleted records,
// spaces, another member order.
const QByteArray handWritten = header +
    R"({"key":"2","store":"c1.items","value":{"id":2,"name":"Tea"}})" "\n"
    R"({"key":"meta-key","store":"meta","value":"v"})" "\n"
    R"({ "key": "10", "store": "c1.items", "value": {"id": 10, "name": "Çay"} })" "\n"
    R"({"store":"c1.items","key":"2","value":{"id":2,"name":"Green tea"}})" "\n"
    R"({"key":"u1","store":"c1._outbox","value":{"uuid":"u1"}})" "\n"
    R"({"key":"u1","deleted":true,"store":"c1._outbox"})" "\n"
    R"({"key":"local:x","store":"c1.items","value":{"id":"local:x","_local":true}})" "\n";

} // namespace

class TestStoreTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void dumpPrintsTheLiveRecords();
    void dumpOneStore();
    void checkNamesEachDamagedLine();
    void checkCallsAnIncompleteLastLineRecoverable();
    void stats();
    void compact();
    void badInput_data();
    void badInput();
    void help();

private:
    std::unique_ptr<QTemporaryDir> _dir;
    QString _path;
};

void TestStoreTool::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    // Points into the current _dir; the next init() replaces that folder and sets the path anew.
    _path = _dir->filePath("quibel.db");
    writeBytes(_path, handWritten);
}

void TestStoreTool::dumpPrintsTheLiveRecords()
{
    const Run run = runTool({"dump", _path});
    QCOMPARE(run.status, 0);
    // Records come out by store, then by key as text, so "10" precedes "2". Store, key and value
    // are put in one order whatever the line had, but the value keeps its own spacing, as record
    // 10 shows. Record 2 appears once with its later value, and the deleted u1 not at all.
    QCOMPARE(QString::fromUtf8(run.out),
             QString::fromUtf8(R"({"store":"c1.items","key":"10","value":{"id": 10, "name": "Çay"}})" "\n"
                               R"({"store":"c1.items","key":"2","value":{"id":2,"name":"Green tea"}})" "\n"
                               R"({"store":"c1.items","key":"local:x","value":{"id":"local:x","_local":true}})" "\n"
                               R"({"store":"meta","key":"meta-key","value":"v"})" "\n"));
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readBytes(_path), handWritten);
}

void TestStoreTool::dumpOneStore()
{
    // The option may follow or precede the file, and its name may be a separate argument or joined
    // with "=".
    for (const QStringList &arguments : {QStringList{"dump", _path, "--store", "meta"},
                                         QStringList{"dump", "--store=meta", _path}}) {
        const Run run = runTool(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, R"({"store":"meta","key":"meta-key","value":"v"})" "\n");
    }
    const Run run = runTool({"dump", _path, "--store", "c1._outbox"});   // emptied: no such store
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.contains("no store named \"c1._outbox\""));
}

void TestStoreTool::checkNamesEachDamagedLine()
{
    QByteArray damaged = handWritten;
    // An extra closing brace breaks the JSON. The pattern matches only the first record 2, since
    // the later one is named "Green tea".
    damaged.replace(R"("name":"Tea"})", R"("name":"Tea"})" "}");   // line 2
    // This line stays valid JSON, but a "deleted" member must be true, so check has to look beyond
    // the syntax.
    damaged.replace(R"({"key":"u1","deleted":true,)", R"({"key":"u1","deleted":false,)");   // line 7
    writeBytes(_path, damaged);

    const Run run = runTool({"check", _path});
    QCOMPARE(run.status, 1);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // One line for each damaged line and a closing verdict: checking goes on after the first
    // fault. Without trimmed() the final newline would add an empty fourth element.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(QByteArray(_path.toUtf8() + ":2: damaged line: ")), lines[0]);
    QVERIFY2(lines[1].startsWith(QByteArray(_path.toUtf8() + ":7: damaged line: \"deleted\" is not true")), lines[1]);
    QVERIFY2(lines[2].contains("cannot be opened as it is"), lines[2]);
    QCOMPARE(readBytes(_path), damaged);

    // The other commands refuse it, naming the first damaged line.
    const Run dump = runTool({"dump", _path});
    QCOMPARE(dump.status, 1);
    QVERIFY2(dump.err.startsWith(QByteArray("quibelar-store: " + _path.toUtf8() + ":2: damaged line")), dump.err);
    // Nothing is printed, not even the undamaged records, so a partial dump can't be taken for a
    // whole one.
    QVERIFY(dump.out.isEmpty());
    QCOMPARE(runTool({"compact", _path}).status, 1);
    QCOMPARE(readBytes(_path), damaged);
}

void TestStoreTool::checkCallsAnIncompleteLastLineRecoverable()
{
    writeBytes(_path, handWritten + R"({"key":"3","store":"c1.it)");
    const Run run = runTool({"check", _path});
    // A last line that was cut off is no failure: the status stays 0, unlike the 1 for damage
    // further up. check only reports it and leaves the fragment in the file.
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith(QByteArray(_path.toUtf8() + ":9: incomplete last line")), run.out);
    QVERIFY(run.out.contains("[recoverable]"));
    QCOMPARE(readBytes(_path), handWritten + R"({"key":"3","store":"c1.it)");

    writeBytes(_path, handWritten);
    const Run clean = runTool({"check", _path});
    QCOMPARE(clean.status, 0);
    // Of the seven lines after the header, four are live: meta-key, 10, the second 2 and local:x.
    // The other three count as superseded: the first 2, u1 and the line that deletes u1.
    // c1._outbox is left empty and doesn't count as a store.
    QCOMPARE(clean.out, _path.toUtf8() + ": ok (2 stores, 4 live records, 3 superseded lines)\n");
}

void TestStoreTool::stats()
{
    const Run run = runTool({"stats", _path});
    QCOMPARE(run.status, 0);
    // The size is that of the whole file, header and superseded lines included.
    QCOMPARE(run.out, "stores: 2\nlive records: 4\nsuperseded lines: 3\nsize: " + QByteArray::number(handWritten.size())
                          + " bytes\n");
}

void TestStoreTool::compact()
{
    // Taken before compacting, to show that the file shrinks while its live records stay the same.
    const QByteArray dumpBefore = runTool({"dump", _path}).out;
    const Run run = runTool({"compact", _path});
    QCOMPARE(run.status, 0);
    QVERIFY(readBytes(_path).size() < handWritten.size());
    QCOMPARE(runTool({"dump", _path}).out, dumpBefore);
    QVERIFY(runTool({"stats", _path}).out.contains("superseded lines: 0\n"));

    // Not while the application has the store open.
    const auto db = LocalDb::openFile(_path);
    const Run refused = runTool({"compact", _path});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("in use"), refused.err);
}

// Runs once, before init() has made a folder for the first row, so file arguments are placeholders
// starting with "@" that badInput() turns into paths.
void TestStoreTool::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("nothing") << QStringList{} << 2 << QByteArray("missing COMMAND");
    QTest::newRow("unknown command") << QStringList{"frobnicate", "x"} << 2 << QByteArray("unknown command 'frobnicate'");
    QTest::newRow("missing file argument") << QStringList{"check"} << 2 << QByteArray("missing FILE");
    QTest::newRow("extra argument") << QStringList{"stats", "a", "b"} << 2 << QByteArray("unexpected argument 'b'");
    QTest::newRow("store without name") << QStringList{"dump", "a", "--store"} << 2 << QByteArray("--store needs a NAME");
    // Each command gets the same three unusable files, so all four must refuse them with the same
    // status and wording.
    for (const char *command : {"check", "dump", "stats", "compact"}) {
        QTest::addRow("%s of a missing file", command) << QStringList{command, "@missing"} << 1 << QByteArray("no such file");
        QTest::addRow("%s of a text file", command) << QStringList{command, "@text"} << 1 << QByteArray("not a Quibelar store");
        QTest::addRow("%s of a folder", command) << QStringList{command, "@folder"} << 1 << QByteArray("folder");
    }
}

void TestStoreTool::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, error);

    writeBytes(_dir->filePath("notes.txt"), "Shopping list\nmilk\n");
    // Only whole arguments that equal a placeholder are replaced; others, such as "a" or
    // "frobnicate", reach the tool unchanged.
    for (QString &argument : arguments) {
        if (argument == "@missing")
            argument = _dir->filePath("missing.db");
        else if (argument == "@text")
            argument = _dir->filePath("notes.txt");
        else if (argument == "@folder")
            argument = _dir->path();
    }
    const Run run = runTool(arguments);
    QCOMPARE(run.status, status);
    // The message may be on either stream, because check can report an unusable file as its result
    // on standard output.
    QVERIFY2(run.err.contains(error) || run.out.contains(error), QByteArray(run.err + run.out).constData());
    QVERIFY(run.err.startsWith("quibelar-store: ") || run.out.contains("cannot be opened"));
    // Opening a missing file must not create an empty store in its place.
    QVERIFY(!QFile::exists(_dir->filePath("missing.db")));
    QCOMPARE(readBytes(_dir->filePath("notes.txt")), "Shopping list\nmilk\n");
}

// Help that was asked for is a success: it goes to standard output with status 0, whereas a
// missing command gives status 2.
void TestStoreTool::help()
{
    const Run run = runTool({"--help"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith("Usage: quibelar-store COMMAND FILE"));
    for (const char *command : {"check FILE", "dump FILE [--store NAME]", "stats FILE", "compact FILE"})
        QVERIFY2(run.out.contains(command), command);
    QVERIFY(run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestStoreTool)
#include "tst_store_tool.moc"
