// Items and contacts against the sandbox as a process, through the screens:
// an item with two units written while the service is stopped and synced
// when it is back; a CSV of 1,000 items with five bad rows (the dry run
// names exactly those rows, the real run creates the rest, the list shows
// them); a workbook of contacts made by a spreadsheet program; and the item
// list exported and imported back, which changes nothing.

#include "components/badge.h"
#include "components/bottom_sheet.h"
#include "components/file_choice.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/format.h"
#include "sandbox_client.h"
#include "screens/catalog/catalog_list.h"
#include "screens/catalog/catalog_screen.h"
#include "support/dialogs.h"
#include "support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// What an import may not change: the members the import reads and writes.
QStringList itemFacts(const QList<Json> &items)
{
    QStringList facts;
    for (const Json &item : items) {
        QStringList parts;
        // Values are compared in their encoded form, so a member that comes back as another JSON
        // type counts as a change too.
        for (const char *key : {"id", "name", "sku", "barcode", "kind", "unit", "sale_price", "purchase_price"})
            parts << QString::fromUtf8(json::encode(json::member(item, key)));
        facts << parts.join(u'|');
    }
    // Sorted so that two lists compare equal in whatever order the repository hands out the items.
    facts.sort();
    return facts;
}

// 1,000 data rows; rows 7, 120, 480, 777 and 1001 of the file (counting the
// header as row 1) are ones the service refuses.
QByteArray thousandItems()
{
    QByteArray csv = "name,sku,barcode,kind,unit,sale price,purchase price\r\n";
    // `row` is the line of the file with the header as 1, so 2 to 1001 gives 1,000 data rows and
    // each name and code carries the number the report should show.
    for (int row = 2; row <= 1001; ++row) {
        const QByteArray number = QByteArray::number(row);
        QByteArray name = "Bulk item " + number;
        QByteArray kind = "stock";
        // Prices run from 1.50 to 90.50; row 100 gives 100 % 90 + 1 = 11, so 11.50.
        QByteArray price = QByteArray::number(row % 90 + 1) + ".50";
        QByteArray sku = "BULK-" + number;
        if (row == 7)
            name.clear();             // no name
        if (row == 120)
            price = "twelve";         // not a number
        if (row == 480)
            kind = "gadget";          // no such kind
        // Row 100 comes earlier in the file and stays good, so only the second use of its code
        // counts as an error.
        if (row == 777)
            sku = "BULK-100";         // the code of row 100 again
        if (row == 1001)
            name = QByteArray(10'001, 'x');  // longer than a name may be
        // The fields follow the header's order; the barcode is left empty, so items can be told
        // apart by code only.
        csv += "\"" + name + "\"," + sku + ",," + kind + ",Piece," + price + ",1.00\r\n";
    }
    return csv;
}

} // namespace

// The tests share one sandbox process, one company and one local copy. Qt Test runs the slots in
// the order they are declared, so the export at the end also covers the items the earlier tests
// created.
class TestItemsContactsE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    // Borrowed from `_client`, which has to stay declared above it, because members are
    // initialised in the order of their declaration.
    AppState *_state = _client.state.get();
    // Declared after `_client` so that it is destroyed first: the screens inside it hold a
    // reference to the state.
    QWidget _window;
    PageStack *_stack = nullptr;
    QTemporaryDir _files;

    // Gives a test a fresh screen as the stack's root, with no search text left over; the tests
    // use tab 0 for items and tab 1 for contacts.
    CatalogScreen *_open(int tab)
    {
        auto *screen = new CatalogScreen(*_state, tab);
        _stack->setRoot(screen);
        return screen;
    }

    // Chooses `path` in the import sheet the screen opens, runs the dry run,
    // checks it, imports and closes with "Done.".
    void _import(CatalogScreen *screen, const QString &path, const std::function<void(QWidget *sheet)> &checkDryRun)
    {
        // Answers the file dialog with `path`, so no native dialog opens that the test could not
        // operate.
        FileChoice::setOpenHandler([path](QWidget *, const FileFilter &, bool) -> QCoro::Task<QStringList> {
            co_return QStringList{path};
        });
        // The QTRY and QVERIFY macros return from the function on failure, so the handler is reset
        // by a guard and not by a last line that might be skipped.
        const auto restore = qScopeGuard([] { FileChoice::setOpenHandler({}); });
        screen->findChild<QPushButton *>(QStringLiteral("import"))->click();
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = _window.findChild<QWidget *>(QStringLiteral("importSheet"))));
        sheet->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
        auto *finish = sheet->findChild<QPushButton *>(QStringLiteral("finish"));
        // The button becomes usable once the dry run has its result; 30 seconds leave room for the
        // file of 1,000 rows.
        QTRY_VERIFY_WITH_TIMEOUT(finish->isVisible() && finish->isEnabled(), 30000);
        checkDryRun(sheet);
        // One button does both steps: this click starts the real import, and the click after
        // "Done." closes the sheet.
        finish->click();
        QTRY_COMPARE_WITH_TIMEOUT(finish->text(), QStringLiteral("Done."), 30000);
        // click() does nothing on a disabled button, so the closing click has to wait until it is
        // enabled again.
        QTRY_VERIFY(finish->isEnabled());
        finish->click();
        QTRY_VERIFY(!_window.findChild<QWidget *>(QStringLiteral("importSheet")));
    }

    // The report's lines of one sign ("error", "sync", "add_circle"), as
    // "title · details · row"; every sign when none is given.
    static QStringList reportLines(QWidget *sheet, const QString &icon = {})
    {
        QStringList lines;
        // The model keeps the title in the display role, the details in UserRole, the row in
        // UserRole + 1 and the sign in UserRole + 2.
        const QAbstractItemModel *model = sheet->findChild<QListView *>(QStringLiteral("reportLines"))->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (icon.isEmpty() || index.data(Qt::UserRole + 2).toString() == icon)
                lines << index.data().toString() + QStringLiteral(" · ") + index.data(Qt::UserRole).toString()
                             + QStringLiteral(" · ") + index.data(Qt::UserRole + 1).toString();
        }
        return lines;
    }

    // Goes into failure messages: the first six lines are enough to see what went wrong, and mid()
    // copes with a shorter report.
    static QString reportStart(QWidget *sheet) { return reportLines(sheet).mid(0, 6).join(QStringLiteral(" | ")); }

    static QString badgeText(QWidget *sheet, const QString &name)
    {
        // A missing badge gives an empty string, so the caller's comparison fails with a readable
        // message instead of reading through null.
        auto *badge = sheet->findChild<Badge *>(name);
        return badge ? withoutIsolates(badge->text()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the slide, a sheet needs no animation time to open or close, and messages clear
        // after 50 ms.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        _client.openCompany(QStringLiteral("demo@quibelar.test"), QStringLiteral("items"));
        _window.resize(1280, 900);
        _stack = new PageStack(&_window);
        // No layout manages the stack, so it is given the window's size by hand.
        _stack->resize(_window.size());
        _window.show();
    }

    // Follows one item through its two identities: saved with the service down it has a "local:"
    // id, and after the sync the same single record carries the service's integer id.
    void itemWithTwoUnitsWrittenOffline()
    {
        CatalogScreen *screen = _open(0);
        // The screen is opened first, then the service goes away; exit code 0 shows that it shut
        // down by itself and did not crash.
        QCOMPARE(_client.sandbox->stop(), std::optional<int>(0));
        screen->findChild<QPushButton *>(QStringLiteral("new"))->click();
        QWidget *form = nullptr;
        QTRY_VERIFY((form = _window.findChild<QWidget *>(QStringLiteral("itemForm"))));
        typeIn(form, QStringLiteral("name"), QStringLiteral("Offline olive oil"));
        // The import matches items by code: one without a code could not round-trip.
        typeIn(form, QStringLiteral("sku"), QStringLiteral("OFF-1"));
        // Only the first pair spells out its type; the list takes its element type from it, and
        // "Carton" is converted to match.
        for (const auto &[name, factor] : {std::pair{"Box", "12"}, {"Carton", "48"}}) {
            form->findChild<QPushButton *>(QStringLiteral("addUnit"))->click();
            // The string_view makes this a comparison of characters; two `const char *` would be
            // compared by address.
            const int row = name == std::string_view("Box") ? 0 : 1;
            // The row's inputs have to exist before anything can be typed into them.
            QTRY_VERIFY(form->findChild<QLineEdit *>(QStringLiteral("unitName.%1").arg(row)));
            typeIn(form, QStringLiteral("unitName.%1").arg(row), QString::fromLatin1(name));
            typeIn(form, QStringLiteral("unitFactor.%1").arg(row), QString::fromLatin1(factor));
        }
        form->window()->findChild<QPushButton *>(QStringLiteral("save"))->click();
        QTRY_VERIFY(!_window.findChild<QWidget *>(QStringLiteral("itemForm")));
        // Asks the repository anew on each call and goes by name, since the id changes with the
        // sync.
        const auto offline = [this] {
            return _state->repo().all(QStringLiteral("items"), [this](const Json &item) {
                return _state->t(json::member(item, "name")) == u"Offline olive oil";
            });
        };
        QCOMPARE(offline().size(), 1);
        QVERIFY(json::text(offline().first()["id"]).startsWith(u"local:"));

        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        await(_state->sync().sync());
        QVERIFY(_state->sync().failedOps().isEmpty());
        // Still one: the synced record took the place of the local one instead of joining it.
        QCOMPARE(offline().size(), 1);
        const Json synced = offline().first();
        QVERIFY(synced["id"].is_number_integer());
        // Read from the service itself, so the units are shown to have arrived there and not just
        // to be in the local copy.
        const Json server = await(_state->api().get(QStringLiteral("items/%1").arg(synced["id"].get<qint64>())));
        QCOMPARE(json::member(server, "units").size(), std::size_t(2));
        // Index 1 is the Carton, so the order in which the units were typed is checked as well.
        QCOMPARE(toDecimal(json::member(server, "units")[1]["factor"]), Decimal(48));
    }

    void thousandItemsFromCsv()
    {
        const QString path = _files.filePath(QStringLiteral("bulk.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(thousandItems());
        // Closing writes out what is still buffered, before the import reads the file.
        file.close();
        CatalogScreen *screen = _open(0);
        _import(screen, path, [](QWidget *sheet) {
            QCOMPARE(badgeText(sheet, QStringLiteral("created")), QStringLiteral("New: 995"));
            QCOMPARE(badgeText(sheet, QStringLiteral("errors")), QStringLiteral("Errors: 5"));
            QStringList rows;
            for (const QString &line : reportLines(sheet, QStringLiteral("error")))
                rows << line.section(QStringLiteral(" · "), -1);
            // The rows are compared in the order of the report, which is that of the file; sorted
            // as text, "1001" would come first.
            QCOMPARE(rows, (QStringList{"7", "120", "480", "777", "1001"}));
            QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("finish"))->text(), QStringLiteral("Import 995 records"));
        });
        QTest::keyClicks(screen->searchField(), QStringLiteral("Bulk item"));
        // The 1,000 rows less the five refused ones, counted in the list through the search.
        QTRY_COMPARE(screen->view().matching.size(), std::size_t(995));
    }

    // The number of contacts in the workbook is not written here: the dry run's count is kept and
    // compared with the contacts whose code starts with "XL-" after the import.
    void contactsFromAWorkbook()
    {
        CatalogScreen *screen = _open(1);
        int created = 0;
        _import(screen, QStringLiteral(QUIBELAR_FIXTURES_DIR "/contacts.xlsx"), [&created](QWidget *sheet) {
            QVERIFY2(badgeText(sheet, QStringLiteral("errors")) == u"Errors: 0", qPrintable(reportStart(sheet)));
            // Takes the number after the space, so "New: 12" gives 12; text that is no number
            // gives 0 and fails the next check.
            created = badgeText(sheet, QStringLiteral("created")).section(u' ', 1).toInt();
            QVERIFY(created > 0);
        });
        QTest::keyClicks(screen->searchField(), QStringLiteral("Gulf Office Supplies"));
        QTRY_COMPARE(screen->view().matching.size(), std::size_t(1));
        const QList<Json> imported = _state->repo().all(QStringLiteral("contacts"), [](const Json &contact) {
            return json::text(json::member(contact, "code")).startsWith(u"XL-");
        });
        QCOMPARE(int(imported.size()), created);
    }

    // The dry run has to match each exported item to an existing one: nothing new, no errors, and
    // as many updates as there were items. The facts are then compared after a sync, once the
    // changes have been exchanged with the service.
    void exportedItemsImportBackUnchanged()
    {
        const QStringList before = itemFacts(_state->repo().all(QStringLiteral("items")));
        CatalogScreen *screen = _open(0);
        const QString path = _files.filePath(QStringLiteral("items-export.csv"));
        FileChoice::setSaveHandler([path](QWidget *, const QString &) -> QCoro::Task<QString> { co_return path; });
        const auto restore = qScopeGuard([] { FileChoice::setSaveHandler({}); });
        screen->findChild<QPushButton *>(QStringLiteral("exportCsv"))->click();
        // The export runs on after the click, so the import waits for its file.
        QTRY_VERIFY(QFile::exists(path));
        _import(screen, path, [&before](QWidget *sheet) {
            QVERIFY2(badgeText(sheet, QStringLiteral("created")) == u"New: 0", qPrintable(reportStart(sheet)));
            QVERIFY2(badgeText(sheet, QStringLiteral("errors")) == u"Errors: 0", qPrintable(reportStart(sheet)));
            QCOMPARE(badgeText(sheet, QStringLiteral("updated")), QStringLiteral("Update: %1").arg(before.size()));
        });
        await(_state->sync().sync());
        QCOMPARE(itemFacts(_state->repo().all(QStringLiteral("items"))), before);
    }

    void cleanupTestCase()
    {
        // Takes the last screen off the stack before the service it works with is stopped.
        _stack->setRoot(new QWidget);
        if (_client.sandbox)
            _client.sandbox->stop();
    }
};

QTEST_MAIN(TestItemsContactsE2e)
#include "tst_items_contacts_e2e.moc"
