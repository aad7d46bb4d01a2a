// The import sheet against a scripted service: the file goes up as a dry run
// at once, the report shows what would happen row by row, the real import
// follows on confirmation, and failures keep what the person had.

#include "components/badge.h"
#include "components/bottom_sheet.h"
#include "components/file_choice.h"
#include "components/message_bar.h"
#include "resources/session.h"
#include "screens/catalog/import_sheet.h"
#include "screens/screen_fixture.h"
#include "support/screenshots.h"
#include "support/typing.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The figures fit together: 3 created and 1 updated match the four preview rows and give the 4 in
// "Import 4 records". The two error entries hold three messages between them, so a badge that
// counted messages would read 3, not 2. Olive oil has a name per language and no price, and Sugar
// has neither code nor price, which covers the shorter detail lines.
Json dryRunReport()
{
    return Json::parse(R"({"created": 3, "updated": 1,
        "errors": [{"row": 4, "messages": ["Name is required."]},
                   {"row": 9, "messages": ["Sale price must be a number.", "Kind must be stock, service or bundle."]}],
        "preview": [{"row": 2, "action": "create", "name": "Basmati rice", "sku": "RC-1", "sale_price": 12.5},
                    {"row": 3, "action": "update", "name": {"en": "Olive oil", "ar": "زيت زيتون"}, "sku": "OL-2"},
                    {"row": 5, "action": "create", "name": "Tea", "sku": "TE-3"},
                    {"row": 6, "action": "create", "name": "Sugar"}]})");
}

// What the upload said in its `dry_run` field.
QString dryRunField(const RecordedRequest &request)
{
    // Reads the multipart body by hand: the value starts after the blank line that closes the
    // part's headers, hence the 4 bytes skipped, and runs to the next line break. A missing field
    // gives an empty string, which equals neither "0" nor "1" and so fails the caller's
    // comparison.
    const QByteArray body = request.body;
    const qsizetype field = body.indexOf("name=\"dry_run\"");
    if (field < 0)
        return {};
    const qsizetype value = body.indexOf("\r\n\r\n", field) + 4;
    return QString::fromLatin1(body.mid(value, body.indexOf("\r\n", value) - value));
}

// One signed-in session, its scripted routes and a window for the sheet to open in. Members are
// destroyed in reverse order, so the frame, with the sheet inside it, goes before the session
// whose state the sheet was given; keep the frame declared after the session.
struct Importing {
    Session session;
    Routes routes;
    QTemporaryDir folder;
    QWidget frame;
    // Empty until the sheet's task ends, which keeps "still open" apart from "closed with false".
    std::optional<bool> answer;
    QStringList offered;  // the extensions the last file choice offered

    explicit Importing(const QString &lang = QStringLiteral("en")) : session("owner", lang)
    {
        // Routes are consulted when a request arrives, so a test can script them after building
        // the fixture, as long as it does so before the click that uploads.
        session.script([this](const RecordedRequest &request) { return routes.answer(request); });
        chooseFile(QStringLiteral("items.csv"), "name,sku\nRice,RC-1\n");
        frame.resize(1000, 800);
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        // The isVisible() checks in the tests rely on this: a child widget counts as visible only
        // while its ancestors up to the window are shown.
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }
    // The handler is set on the class, not on a sheet, and captures this fixture. Left in place,
    // it would write to `offered` after the fixture is gone.
    ~Importing() { FileChoice::setOpenHandler({}); }

    // The file the next choice gives.
    void chooseFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The path is captured by value because `file` ends with this call; its destructor also
        // flushes the bytes to disk before a click can lead to reading them. A request for several
        // files records "many" in place of the extensions, so comparing with csv and xlsx also
        // proves that a single file was asked for.
        FileChoice::setOpenHandler([this, path = file.fileName()](QWidget *, const FileFilter &filter, bool many) -> QCoro::Task<QStringList> {
            offered = many ? QStringList{QStringLiteral("many")} : filter.extensions;
            co_return QStringList{path};
        });
    }

    QWidget *open()
    {
        // The task ends when the sheet closes, so it cannot be awaited here: the callback stores
        // the result later, while the test goes on to press the sheet's buttons.
        QCoro::connect(openImportSheet(&frame, *session.state, QStringLiteral("items")), &frame,
                       [this](bool done) { answer = done; });
        // On a timeout the pointer stays null and is returned as such, which is why the wait's own
        // result can be dropped.
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = frame.findChild<QWidget *>(QStringLiteral("importSheet"))) != nullptr; });
        return sheet;
    }

    // Dry runs and real imports go to the same route, so both are counted here; dryRunField()
    // tells them apart.
    QList<RecordedRequest> uploads() const { return routes.to(QStringLiteral("POST import/items")); }
};

QString badge(QWidget *sheet, const QString &name)
{
    auto *found = sheet->findChild<Badge *>(name);
    return found ? withoutIsolates(found->text()) : QString();
}

// The report's lines as "title|detail|…|Row N".
QStringList entries(QWidget *sheet)
{
    auto *list = sheet->findChild<QListView *>(QStringLiteral("reportLines"));
    QStringList texts;
    // A hidden list reads as no lines, whatever its model still holds.
    if (!list || !list->isVisible())
        return texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        QStringList parts{index.data().toString()};
        // The details are one newline-separated text. Skipping empty parts gives "Sugar|Row 6" for
        // a row without details, not "Sugar||Row 6".
        parts << index.data(Qt::UserRole).toString().split(u'\n', Qt::SkipEmptyParts);
        parts << QStringLiteral("Row ") + index.data(Qt::UserRole + 1).toString();
        texts << parts.join(u'|');
    }
    return texts;
}

} // namespace

class TestImportSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { BottomSheet::setSlideTime(std::chrono::milliseconds(0)); }
    void dryRunThenImport();
    void nothingToImport();
    void anotherFileStartsAgain();
    void failuresKeepWhatThereWas();
    void dismissingImportsNothing();
    void screenshots();
};

void TestImportSheet::dryRunThenImport()
{
    Importing importing;
    // The first reply answers the dry run, the second the import. The second has no preview and no
    // errors, which the checks after the second click depend on.
    importing.routes.on(QStringLiteral("POST import/items"),
                        QList<ScriptedReply>{jsonReply(dryRunReport()),
                                             jsonReply(Json{{"created", 3}, {"updated", 1}, {"errors", Json::array()}})});
    QWidget *sheet = importing.open();
    QVERIFY(sheet);
    QVERIFY(withoutIsolates(sheet->findChild<QLabel *>(QStringLiteral("layoutNote"))->text()).startsWith(u"First row holds headers: name, sku"));
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    QTRY_COMPARE(importing.uploads().size(), 1);
    QCOMPARE(importing.offered, (QStringList{"csv", "xlsx"}));
    const RecordedRequest dryRun = importing.uploads().first();
    QCOMPARE(dryRunField(dryRun), QStringLiteral("1"));
    QVERIFY(dryRun.body.contains("filename=\"items.csv\""));
    QVERIFY(dryRun.body.contains("Rice,RC-1"));
    auto *finish = sheet->findChild<QPushButton *>(QStringLiteral("finish"));
    // The button stays hidden until the report has arrived, so its appearance marks the point from
    // which badges and lines can be read.
    QTRY_VERIFY(finish->isVisible());
    QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->text(), QStringLiteral("items.csv"));
    QCOMPARE(badge(sheet, QStringLiteral("created")), QStringLiteral("New: 3"));
    QCOMPARE(badge(sheet, QStringLiteral("updated")), QStringLiteral("Update: 1"));
    QCOMPARE(badge(sheet, QStringLiteral("errors")), QStringLiteral("Errors: 2"));
    // The dry run's reply has no `opening_rows`, and then the badge is not created at all, rather
    // than shown with a zero.
    QVERIFY(!sheet->findChild<Badge *>(QStringLiteral("openingRows")));
    // Errors come first and the preview follows, so the row numbers do not ascend through the
    // list: 4, 9, then 2, 3, 5, 6.
    QCOMPARE(entries(sheet), (QStringList{
        "Name is required.|Row 4",
        "Sale price must be a number.|Kind must be stock, service or bundle.|Row 9",
        "Basmati rice|RC-1 · 12.5|Row 2",
        "Olive oil|OL-2|Row 3",
        "Tea|TE-3|Row 5",
        "Sugar|Row 6"}));
    QCOMPARE(finish->text(), QStringLiteral("Import 4 records"));
    QVERIFY(finish->isEnabled());

    finish->click();
    QTRY_COMPARE(importing.uploads().size(), 2);
    QCOMPARE(dryRunField(importing.uploads()[1]), QStringLiteral("0"));
    QTRY_COMPARE(finish->text(), QStringLiteral("Done."));
    QVERIFY(entries(sheet).isEmpty());  // the preview goes once imported
    QCOMPARE(badge(sheet, QStringLiteral("errors")), QStringLiteral("Errors: 0"));
    // The same button now closes the sheet; this click gives the answer true and uploads nothing.
    finish->click();
    QTRY_COMPARE(importing.answer, std::optional<bool>(true));
}

void TestImportSheet::nothingToImport()
{
    Importing importing;
    // Opening rows have their own badge but do not add to the records: 0 created and 0 updated
    // keep the button at 0 and disabled, despite the 2 opening rows.
    importing.routes.on(QStringLiteral("POST import/items"), Json::parse(R"({"created": 0, "updated": 0, "opening_rows": 2,
        "errors": [{"row": 2, "messages": ["Name is required."]}], "preview": []})"));
    QWidget *sheet = importing.open();
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    auto *finish = sheet->findChild<QPushButton *>(QStringLiteral("finish"));
    QTRY_VERIFY(finish->isVisible());
    QCOMPARE(finish->text(), QStringLiteral("Import 0 records"));
    QVERIFY(!finish->isEnabled());
    QCOMPARE(badge(sheet, QStringLiteral("openingRows")), QStringLiteral("Opening balances: 2"));
}

void TestImportSheet::anotherFileStartsAgain()
{
    Importing importing;
    importing.routes.on(QStringLiteral("POST import/items"),
                        QList<ScriptedReply>{jsonReply(dryRunReport()),
                                             jsonReply(Json{{"created", 1}, {"updated", 0}, {"errors", Json::array()},
                                                            {"preview", Json::array({Json{{"row", 2}, {"name", "Salt"}}})}})});
    QWidget *sheet = importing.open();
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    QTRY_COMPARE(entries(sheet).size(), 6);
    // Replaces the handler, so the next click on the same button gives the new file.
    importing.chooseFile(QStringLiteral("more.csv"), "name\nSalt\n");
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    QTRY_COMPARE(importing.uploads().size(), 2);
    QCOMPARE(dryRunField(importing.uploads()[1]), QStringLiteral("1"));
    // The upload is recorded before its reply has been shown, so the list is waited for. One line
    // in place of six proves that the second report replaces the first and is not appended to it.
    QTRY_COMPARE(entries(sheet), QStringList{QStringLiteral("Salt|Row 2")});
    QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("finish"))->text(), QStringLiteral("Import 1 records"));
}

void TestImportSheet::failuresKeepWhatThereWas()
{
    Importing importing;
    // Three uploads are expected in this order: a refused dry run, an accepted one, and an import
    // that fails.
    importing.routes.on(QStringLiteral("POST import/items"),
                        QList<ScriptedReply>{failureReply("This file is not a CSV or XLSX spreadsheet."),
                                             jsonReply(dryRunReport()), failureReply("Server error", 500)});
    QWidget *sheet = importing.open();
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    QTRY_COMPARE(withoutIsolates(messageShown(sheet)), QStringLiteral("This file is not a CSV or XLSX spreadsheet."));
    QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("finish"))->isVisible());
    QVERIFY(sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->isEnabled());

    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();  // chosen again: a new dry run
    auto *finish = sheet->findChild<QPushButton *>(QStringLiteral("finish"));
    QTRY_VERIFY(finish->isVisible());
    finish->click();
    QTRY_COMPARE(withoutIsolates(messageShown(sheet)), QStringLiteral("Server error"));
    // Waited for separately, as the message may show before the button is enabled again. Once it
    // is, the person can retry without choosing the file anew.
    QTRY_VERIFY(finish->isEnabled());
    QCOMPARE(finish->text(), QStringLiteral("Import 4 records"));  // the dry run's report stays
    QCOMPARE(entries(sheet).size(), 6);
}

void TestImportSheet::dismissingImportsNothing()
{
    Importing importing;
    importing.routes.on(QStringLiteral("POST import/items"), dryRunReport());
    QWidget *sheet = importing.open();
    sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    QTRY_VERIFY(sheet->findChild<QPushButton *>(QStringLiteral("finish"))->isVisible());
    BottomSheet::of(sheet)->dismiss();
    QTRY_COMPARE(importing.answer, std::optional<bool>(false));
    // The one upload is the dry run, so dismissing sent no import.
    QCOMPARE(importing.uploads().size(), 1);
}

void TestImportSheet::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        // Built anew for each look, since the session takes its language when it is constructed.
        Importing importing(lang);
        importing.routes.on(QStringLiteral("POST import/items"), dryRunReport());
        QWidget *sheet = importing.open();
        sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
        QTRY_VERIFY(sheet->findChild<QPushButton *>(QStringLiteral("finish"))->isVisible());
        QTest::qWait(50);
        saveScreenshot(importing.frame, u"import-sheet-" + lang + u'-' + theme);
    });
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestImportSheet)
#include "tst_import_sheet.moc"
