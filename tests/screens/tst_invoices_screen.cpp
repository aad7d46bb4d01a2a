// The invoice list of each family, read from the local store: its rules
// (filter, search, figures, pages), what it shows wide and narrow, opening
// and creating documents, following the store, the keyboard, and the CSV
// export.

#include "components/file_choice.h"
#include "components/column_grid.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/pager.h"
#include "components/stat_card.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/repo.h"
#include "resources/session.h"
#include "screen_fixture.h"
#include "screens/invoices/invoice_list.h"
#include "screens/invoices/invoice_row.h"
#include "screens/invoices/invoice_table.h"
#include "screens/invoices/invoices_screen.h"
#include "screens/invoices/segmented_choice.h"
#include "support/screenshots.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// A negative offset lies in the past: from 2025-03-14, -1 gives "2025-03-13". In this form, dates
// sort as text in the order of time.
QString day(const QDate &today, int offset)
{
    return today.addDays(offset).toString(Qt::ISODate);
}

// Sixty sales documents and a purchase bill, dated relative to `today`, newest first:
// a device row without number, O-1 (overdue), T-1 (due today), X-1 (overpaid),
// D-1 (a draft long past due), then P-01 … P-55 (small amounts, due later).
void fillBook(LocalDb &db, const QDate &today)
{
    // The three contacts have three kinds of name: a plain one, one per language, and one with a
    // comma and quotes that the CSV export has to escape.
    db.putRows(1, "contacts", {Json{{"id", 7}, {"name", "Nour Trading"}},
                               Json{{"id", 8}, {"name", Json{{"ar", "سمر للتجارة"}, {"en", "Samar"}}}},
                               Json{{"id", 9}, {"name", "Acme, \"Best\" Ltd"}}});
    // Amounts and ids come both as numbers and as text, such as total 100 with paid "40", or
    // contact_id "9", so the code under test must read either. T-1 has no "paid" at all, which
    // counts as nothing paid. B-1 is the only purchase, so the sales list must leave it out.
    QList<Json> rows{
        Json{{"id", 101}, {"number", "O-1"}, {"kind", "sales_invoice"}, {"date", day(today, -1)},
             {"due_date", day(today, -1)}, {"contact_id", 8}, {"total", 100}, {"paid", "40"}, {"currency", "SAR"},
             {"status", "posted"}},
        Json{{"id", 102}, {"number", "T-1"}, {"kind", "sales_return"}, {"date", day(today, -2)},
             {"due_date", day(today, 0)}, {"contact_id", "9"}, {"total", "1234.5"}, {"currency", "SAR"},
             {"status", "posted"}},
        Json{{"id", 103}, {"number", "X-1"}, {"kind", "sales_invoice"}, {"date", day(today, -3)},
             {"due_date", "2020-01-01"}, {"contact_id", 7}, {"total", 100}, {"paid", 150}, {"currency", "SAR"},
             {"status", "posted"}},
        Json{{"id", 104}, {"number", "D-1"}, {"kind", "sales_invoice"}, {"date", day(today, -4)},
             {"due_date", "2020-01-01"}, {"contact_id", 99}, {"contact_name", "Deniz"}, {"total", 100},
             {"currency", "USD"}, {"status", "draft"}},
        Json{{"id", 200}, {"number", "B-1"}, {"kind", "purchase_bill"}, {"date", day(today, 0)},
             {"contact_id", 7}, {"total", 70}, {"currency", "SAR"}, {"status", "posted"}},
    };
    // The number is padded to two digits, so 5 becomes "P-05". P-01 is dated 11 days back and P-55
    // 65 days back, so a rising number means an older document. "stale copy" must lose to the name
    // in the contacts table, and 55 times "0.1" must add up to exactly 5.50.
    for (int i = 1; i <= 55; ++i)
        rows.append(Json{{"id", i}, {"number", QStringLiteral("P-%1").arg(i, 2, 10, QChar(u'0'))},
                         {"kind", "sales_invoice"}, {"date", day(today, -10 - i)}, {"due_date", day(today, 5)},
                         {"contact_id", 7}, {"contact_name", "stale copy"}, {"total", "0.1"}, {"paid", 0},
                         {"currency", "SAR"}, {"status", "posted"}});
    db.putRows(1, "invoices", rows);
    // Kept under a "local:" key with a pending status and no number. Dated today, it comes first
    // in the list, and its contact is known only by the name in the row.
    db.putLocal(1, "invoices", "local:u1",
                Json{{"id", "local:u1"}, {"kind", "sales_invoice"}, {"date", day(today, 0)},
                     {"contact_name", "Yıldız Gıda"}, {"total", 5}, {"currency", "SAR"}, {"_status", "pending"}});
}

// A signed-in installation with company 1 (base currency SAR) open.
struct Book {
    Session session;

    // The role is pasted into JSON text, so it must be a bare word such as "viewer". The order
    // matters: the company list is stored in the preferences and a reply is set before AppState is
    // made from them.
    explicit Book(const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"))
        : session(role, lang)
    {
        session.companies = R"([{"id":1,"name":"Nada","role":")" + role + R"(","base_currency":"SAR"}])";
        session.preferences.setValue(QStringLiteral("companies"), QString::fromUtf8(session.companies));
        session.reply(ScriptedReply::json("{}"));
        session.state = std::make_unique<AppState>(session.preferences, *session.db, session.tokens);
    }

    // Both accessors return references into the session. Tests declare the Book before the window,
    // so the state and store are still there when the window is destroyed.
    AppState &state() { return *session.state; }
    LocalDb &db() { return *session.db; }
};

// Reads the rows behind the current page, not the widgets, so at most 25 numbers come back. A
// device row gives an empty string.
QStringList numbersShown(const InvoicesScreen &screen)
{
    QStringList numbers;
    for (const InvoiceListRow *row : screen.view().pageRows())
        numbers << row->entry->number;
    return numbers;
}

// The cards come in the order number of documents, total, balance due, overdue, and the tests
// compare by that position.
QStringList figureValues(const InvoicesScreen &screen)
{
    QStringList values;
    for (const StatCard *card : screen.figures()->findChildren<StatCard *>())
        values << card->value();
    return values;
}

QString pagerSummary(const InvoicesScreen &screen)
{
    return screen.pager()->findChild<QLabel *>(QStringLiteral("pagerSummary"))->text();
}

// The widgets and the page's rows run in step, so the index of a matching row is also the index of
// its widget. Only the current page is searched: a number on another page gives null, and so does
// an index past the last widget, because value() returns a default.
QWidget *rowNumbered(const InvoicesScreen &screen, const QString &number)
{
    const QList<QWidget *> rows = screen.card()->rowWidgets();
    // A span copies nothing: it looks into the view's own storage, so it must not be kept past the
    // next change of the list.
    const std::span<const InvoiceListRow *const> shown = screen.view().pageRows();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->entry->number == number)
            return rows.value(qsizetype(i));
    return nullptr;
}

} // namespace

// listRules() checks the arithmetic of the list without any widget. The other tests drive the
// screen itself with keys, clicks and changes to the store, and read the result back through the
// helpers above.
class TestInvoicesScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listRules_data();
    void listRules();
    void showsTheFamily_data();
    void showsTheFamily();
    void newInvoiceOnlyForWriters();
    void opensSentDocumentsOnly();
    void searchAndFilterGoBackToTheFirstPage();
    void followsTheStore();
    void switchesFamilyKeepingTheQuery();
    void keepsTheQueryAcrossALanguageSwitch();
    void narrowWindowsShowCards();
    void rowsMirrorRightToLeft();
    void tabOrderFollowsTheLayout();
    void exportsTheFilteredRows();
    void exportFailureIsShown();
    void screenshots();
};

void TestInvoicesScreen::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    // A message normally stays longer than a test wants to wait. The time is set once for the
    // whole run.
    MessageBar::setDisplayTime(std::chrono::milliseconds(50));
}

// Pages count from 0. All sales documents add up to 100 + 1234.50 + 100 + 100 + 5.50 + 5 =
// 1545.00. The balance is 60 + 1234.50 + 0 + 100 + 5.50 + 5 = 1405.00: the overpaid X-1 adds
// nothing, rather than taking 50 off.
void TestInvoicesScreen::listRules_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("firstNumber");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("balance");

    // The filter travels through the table as an int, and listRules() turns it back into an
    // InvoiceFilter.
    const int all = int(InvoiceFilter::All);
    // The overdue figure is 1 in every row: O-1, whatever is filtered or searched.
    QTest::newRow("all, newest first") << all << "" << 0 << 60 << 0 << 3 << "" << "1545.00" << "1405.00";
    // The device row waiting to sync is neither a draft nor posted, so it shows under "all" but
    // not under either of these two.
    QTest::newRow("drafts: pending is not draft") << int(InvoiceFilter::Draft) << "" << 0 << 1 << 0 << 1 << "D-1"
                                                  << "100.00" << "100.00";
    // The 60 documents less the draft and the device row leave 58, and 1545.00 - 100 - 5 gives
    // 1440.00.
    QTest::newRow("posted") << int(InvoiceFilter::Posted) << "" << 0 << 58 << 0 << 3 << "O-1" << "1440.00"
                            << "1300.00";
    // O-1 was due yesterday with 100 - 40 = 60 still open. T-1 is due today, X-1 has nothing left
    // to pay and D-1 is a draft, so none of these counts.
    QTest::newRow("overdue: not due today, not overpaid, not draft")
        << int(InvoiceFilter::Overdue) << "" << 0 << 1 << 0 << 1 << "O-1" << "100.00" << "60.00";
    QTest::newRow("contact name in the interface language") << all << "samar" << 0 << 1 << 0 << 1 << "O-1"
                                                            << "100.00" << "60.00";
    // The text is trimmed and case is ignored. Nour Trading has X-1 and the 55 P documents, 56 in
    // all, and 25 to a page makes three pages.
    QTest::newRow("trimmed, any case") << all << "  NOUR " << 0 << 56 << 0 << 3 << "X-1" << "105.50" << "5.50";
    QTest::newRow("no number, found by contact") << all << "yıldız" << 0 << 1 << 0 << 1 << "" << "5.00" << "5.00";
    // Finds P-50 to P-55. P-05 does not match, because the search wants "p-5" as one piece.
    QTest::newRow("by number") << all << "p-5" << 0 << 6 << 0 << 1 << "P-50" << "0.60" << "0.60";
    // Number and name are searched as one text with a space between them. "1 nour" finds X-1,
    // P-01, P-11, P-21, P-31, P-41 and P-51: seven rows, 100 + 6 × 0.10 = 100.60.
    QTest::newRow("number and name as one text") << all << "1 nour" << 0 << 7 << 0 << 1 << "X-1" << "100.60"
                                                 << "0.60";
    // With no match there are 0 pages, not one empty page, and the page shown is 0.
    QTest::newRow("the contacts table names, not the copy") << all << "stale" << 0 << 0 << 0 << 0 << "" << "0.00"
                                                            << "0.00";
    // Page 7 is pulled back to 2, the last. It starts at row 50 counting from 0, and with five
    // documents ahead of P-01 that row is P-46.
    QTest::newRow("a page beyond the last shows the last") << all << "" << 7 << 60 << 2 << 3 << "P-46" << "1545.00"
                                                           << "1405.00";
    // The overdue figure is counted before filter and search are applied. O-1 belongs to Samar, so
    // "nour" hides it and yet the figure stays 1.
    QTest::newRow("overdue hidden by the search still counts")
        << int(InvoiceFilter::Overdue) << "nour" << 2 << 0 << 0 << 0 << "" << "0.00" << "0.00";
}

void TestInvoicesScreen::listRules()
{
    QFETCH(int, filter);
    QFETCH(QString, search);
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(int, shownPage);
    QFETCH(int, pages);
    QFETCH(QString, firstNumber);
    QFETCH(QString, total);
    QFETCH(QString, balance);

    Book book;
    // A fixed day can be used here because the list code is handed its date. The tests of the
    // screen have to work from the current date instead.
    const QDate today(2025, 3, 14);
    fillBook(book.db(), today);
    const InvoiceIndex &index = book.state().repo().invoiceIndex();
    const ContactNames &contacts = book.state().repo().contactNames();
    // The two sales kinds are asked for by name, which leaves B-1 out. The rows stay in a variable
    // of their own because the view hands out pointers to rows.
    const std::vector<InvoiceListRow> rows =
        invoiceListRows(index.newestFirst({"sales_invoice", "sales_return"}), contacts,
                        [&book](const Json &text) { return book.state().t(text); }, today.toString(Qt::ISODate));
    const InvoiceListView view = invoiceListView(rows, InvoiceFilter(filter), search, page);

    QCOMPARE(int(view.matching.size()), count);
    QCOMPARE(view.page, shownPage);
    QCOMPARE(view.pages, pages);
    // front() on an empty span is undefined, so an empty page is read as an empty number.
    QCOMPARE(view.pageRows().empty() ? QString() : view.pageRows().front()->entry->number, firstNumber);
    // A full page has 25 rows and the last one the rest: 60 - 25 × 2 = 10 on page 2, and 0 when
    // nothing matches.
    QCOMPARE(int(view.pageRows().size()), std::min(25, count - 25 * shownPage));
    QCOMPARE(QString::fromStdString(view.total.fixed(2)), total);
    QCOMPARE(QString::fromStdString(view.balanceDue.fixed(2)), balance);
    QCOMPARE(view.overdue, 1);
}

// The purchase side has a single bill of 70, which also checks the singular "1 record". It has no
// due date and so cannot be overdue.
void TestInvoicesScreen::showsTheFamily_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("figures");

    QTest::newRow("sales") << true << "Sales invoices" << "60 records"
                           << QStringList{"60", "1,545.00 SAR", "1,405.00 SAR", "1"};
    QTest::newRow("purchases") << false << "Purchase bills" << "1 record"
                               << QStringList{"1", "70.00 SAR", "70.00 SAR", "0"};
}

void TestInvoicesScreen::showsTheFamily()
{
    QFETCH(bool, sales);
    QFETCH(QString, title);
    QFETCH(QString, summary);
    QFETCH(QStringList, figures);

    Book book;
    // The screen takes no date, so the book is dated from the current day to keep O-1 overdue and
    // T-1 due today.
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), sales);
    Window window(screen);

    QStringList texts;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(title));
    QVERIFY(texts.contains("Manage invoices, payments and balances."));
    QCOMPARE(pagerSummary(*screen), summary);
    QCOMPARE(figureValues(*screen), figures);
    QVERIFY(screen->card()->tableMode());
    if (!sales)
        return;

    // The first page: the device row first, without number, waiting to sync.
    // A row says all it shows: number, contact, kind, dates, total, status.
    QCOMPARE(screen->card()->rowWidgets().size(), 25);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(screen->card()->rowWidgets().first()->accessibleName(),
             "—, Yıldız Gıda, Sales invoice, " + today + ", —, 5.00 SAR, Waiting to sync");
    // Overdue only where it is: O-1, not T-1 (due today); the contacts table
    // names the contact, in the interface language.
    QCOMPARE(rowNumbered(*screen, "O-1")->accessibleName(),
             "O-1, Samar, Sales invoice, " + day(QDate::currentDate(), -1) + ", " + day(QDate::currentDate(), -1)
                 + ", Overdue, 100.00 SAR, Posted");
    // The due date is today and no "Overdue" follows it. The text groups thousands, while the CSV
    // export does not.
    QCOMPARE(rowNumbered(*screen, "T-1")->accessibleName(),
             "T-1, Acme, \"Best\" Ltd, Sales return, " + day(QDate::currentDate(), -2) + ", " + today
                 + ", 1,234.50 SAR, Posted");
}

void TestInvoicesScreen::newInvoiceOnlyForWriters()
{
    for (const bool sales : {true, false}) {
        Book owner;
        auto *screen = new InvoicesScreen(owner.state(), sales);
        Window window(screen);
        // A spy records only what is emitted after it is made, so it has to exist before the key
        // press.
        QSignalSpy created(screen, &InvoicesScreen::newInvoice);
        auto *button = shown<QPushButton>(screen, "newInvoice");
        QVERIFY(button);
        QCOMPARE(button->text(), "New invoice");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(created.size(), 1);
        // The signal carries the kind to create, so the receiver need not know which family the
        // screen shows.
        QCOMPARE(created.first().first().toString(), sales ? "sales_invoice" : "purchase_bill");
    }
    Book viewer("viewer");
    auto *screen = new InvoicesScreen(viewer.state(), true);
    Window window(screen);
    // findChild() also finds hidden widgets, so this proves that the button was not made at all,
    // not just that it is out of sight.
    QVERIFY(!screen->findChild<QPushButton *>("newInvoice"));
    QVERIFY(shown<QPushButton>(screen, "exportCsv"));   // reading is enough to export
}

void TestInvoicesScreen::opensSentDocumentsOnly()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QSignalSpy opened(screen, &InvoicesScreen::openInvoice);

    // The first row is the device row, which has no id from the server yet. Return, Space and a
    // click must all leave it closed.
    QWidget *pending = screen->card()->rowWidgets().first();
    pending->setFocus();
    QTest::keyClick(pending, Qt::Key_Return);
    QTest::keyClick(pending, Qt::Key_Space);
    QTest::mouseClick(pending, Qt::LeftButton);
    QCOMPARE(opened.size(), 0);

    QWidget *sent = rowNumbered(*screen, "T-1");
    sent->setFocus();
    // Each document is opened in a different way, and the ids 102, 101 and 103 show that every way
    // reaches its own row.
    QTest::keyClick(sent, Qt::Key_Return);
    QTest::keyClick(rowNumbered(*screen, "O-1"), Qt::Key_Space);
    QTest::mouseClick(rowNumbered(*screen, "X-1"), Qt::LeftButton);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.at(0).first().toLongLong(), 102);
    QCOMPARE(opened.at(1).first().toLongLong(), 101);
    QCOMPARE(opened.at(2).first().toLongLong(), 103);
}

void TestInvoicesScreen::searchAndFilterGoBackToTheFirstPage()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    // Each part below starts from the last page, because a return to the first page can only be
    // seen from another one. Two presses lead from page 0 to page 2.
    const auto toPage3 = [&] {
        for (int press = 0; press < 2; ++press)
            QTest::mouseClick(shown<QToolButton>(screen->pager(), "nextPage"), Qt::LeftButton);
        QCOMPARE(screen->view().page, 2);
        QCOMPARE(numbersShown(*screen).first(), "P-46");
    };

    // Remembered to show later that the same widget is still in use after the rows have changed.
    QWidget *firstRow = screen->card()->rowWidgets().first();
    toPage3();
    // Among the sales documents, only the P numbers contain a "p" in number or contact name, which
    // gives the 55 records below.
    QTest::keyClicks(screen->searchField(), "p");   // every keystroke filters at once
    QCOMPARE(screen->view().page, 0);
    // The rows are given the new invoices, not built again.
    QCOMPARE(screen->card()->rowWidgets().first(), firstRow);
    QCOMPARE(screen->card()->rowWidgets().first()->accessibleName().left(5), "P-01,");
    QCOMPARE(pagerSummary(*screen), "55 records");
    QCOMPARE(numbersShown(*screen).first(), "P-01");

    screen->searchField()->clear();
    toPage3();
    QTest::mouseClick(screen->filterChoice()->button("posted"), Qt::LeftButton);
    QCOMPARE(screen->view().page, 0);
    QCOMPARE(numbersShown(*screen).first(), "O-1");
    QCOMPARE(figureValues(*screen), (QStringList{"58", "1,440.00 SAR", "1,300.00 SAR", "1"}));

    // The overdue figure counts what the search hides.
    QTest::mouseClick(screen->filterChoice()->button("overdue"), Qt::LeftButton);
    QTest::keyClicks(screen->searchField(), "nour");
    QCOMPARE(figureValues(*screen), (QStringList{"0", "0.00 SAR", "0.00 SAR", "1"}));
    QVERIFY(screen->card()->rowWidgets().isEmpty());
    QCOMPARE(pagerSummary(*screen), "0 records");
}

void TestInvoicesScreen::followsTheStore()
{
    Book book;
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QCOMPARE(pagerSummary(*screen), "0 records");
    QVERIFY(shown<EmptyState>(screen, {}));

    // A document saved offline shows at once when the engine tells.
    book.db().putLocal(1, "invoices", "local:a",
                       Json{{"id", "local:a"}, {"kind", "sales_invoice"}, {"date", "2025-01-01"}, {"total", "0.1"},
                            {"contact_name", "Nour"}, {"_status", "pending"}});
    // The test writes to the store directly, so it gives the engine's signal itself. The checks
    // follow with no wait, so the screen must have updated by the time the signal returns.
    Q_EMIT book.state().sync().changed();
    QCOMPARE(pagerSummary(*screen), "1 record");
    QVERIFY(screen->card()->rowWidgets().first()->accessibleName().endsWith(", Waiting to sync"));

    // The server refuses it: the row says why, in full on hovering.
    const QString refusal = "The fiscal period that holds 2025-01-01 is closed.";
    // Written under the same key, so it replaces the pending row and the list still has one entry.
    book.db().putLocal(1, "invoices", "local:a",
                       Json{{"id", "local:a"}, {"kind", "sales_invoice"}, {"date", "2025-01-01"}, {"total", "0.1"},
                            {"contact_name", "Nour"}, {"_status", "failed"}, {"_error", refusal}});
    Q_EMIT book.state().sync().changed();
    QWidget *refused = screen->card()->rowWidgets().first();
    QVERIFY(refused->accessibleName().endsWith(", Rejected, " + refusal));
    QCOMPARE(refused->toolTip(), refusal);

    // The sync replaces it with the server's row; two more arrive.
    book.db().transaction([](LocalDb::Transaction &t) {
        t.remove(LocalDb::tableStore(1, "invoices"), "local:a");
        for (const Json &row : {Json{{"id", 5}, {"number", "S-5"}, {"kind", "sales_invoice"}, {"date", "2025-01-01"},
                                     {"total", "0.1"}, {"status", "posted"}},
                                Json{{"id", 6}, {"number", "S-6"}, {"kind", "sales_invoice"}, {"date", "2025-01-02"},
                                     {"total", "0.2"}, {"status", "posted"}}})
            t.put(LocalDb::tableStore(1, "invoices"), json::text(row["id"]), row);
    });
    // The argument is the company that was pulled, here the open one. S-6 is dated a day later
    // than S-5 and so comes first.
    Q_EMIT book.state().sync().pulled(1);
    QCOMPARE(numbersShown(*screen), (QStringList{"S-6", "S-5"}));
    QCOMPARE(figureValues(*screen).at(1), "0.30 SAR");   // exact: not 0.30000000000000004
    QVERIFY(screen->card()->rowWidgets().last()->accessibleName().endsWith(", Posted"));

    // After the editor closes, the lead asks for a reload.
    book.db().remove(LocalDb::tableStore(1, "invoices"), "6");
    screen->reload();
    QCOMPARE(numbersShown(*screen), QStringList{"S-5"});

    // A keystroke also reads the latest entries, never stale ones.
    book.db().putRows(1, "invoices", {Json{{"id", 7}, {"number", "S-7"}, {"kind", "sales_invoice"}, {"date", "2024-12-31"}}});
    // No signal is given after the write above, so only the key press can bring S-7 in. It is
    // older than S-5 and comes second.
    QTest::keyClicks(screen->searchField(), "s");
    QCOMPARE(numbersShown(*screen), (QStringList{"S-5", "S-7"}));
}

void TestInvoicesScreen::switchesFamilyKeepingTheQuery()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QTest::mouseClick(screen->filterChoice()->button("posted"), Qt::LeftButton);
    // Typed to match in both families: B-1 among the purchases, and O-1, T-1, X-1 and P-10 to P-19
    // among the sales.
    QTest::keyClicks(screen->searchField(), "-1");

    screen->setSales(false);
    QCOMPARE(numbersShown(*screen), QStringList{"B-1"});
    QCOMPARE(screen->searchField()->text(), "-1");
    QCOMPARE(screen->filterChoice()->current(), "posted");
    QStringList texts;
    // Only the labels of the page header are read, so the title cannot be mistaken for text
    // elsewhere on the screen.
    for (const QLabel *label : screen->findChild<PageHeader *>()->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains("Purchase bills"));

    screen->setSales(true);
    // D-1 also contains "-1", but the "posted" filter, kept through both switches, holds it back.
    QCOMPARE(numbersShown(*screen), (QStringList{"O-1", "T-1", "X-1", "P-10", "P-11", "P-12", "P-13", "P-14", "P-15",
                                                 "P-16", "P-17", "P-18", "P-19"}));
}

void TestInvoicesScreen::keepsTheQueryAcrossALanguageSwitch()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QTest::mouseClick(screen->filterChoice()->button("posted"), Qt::LeftButton);
    QTest::keyClicks(screen->searchField(), "p-");
    QTest::mouseClick(shown<QToolButton>(screen->pager(), "nextPage"), Qt::LeftButton);

    // renewed() hands over a new screen that belongs to the caller, hence the unique_ptr. It
    // returns a more general type, so the cast is needed to ask for the list.
    std::unique_ptr<InvoicesScreen> fresh(static_cast<InvoicesScreen *>(screen->renewed()));
    QCOMPARE(fresh->searchField()->text(), "p-");
    QCOMPARE(fresh->filterChoice()->current(), "posted");
    QVERIFY(fresh->filterChoice()->button("posted")->isChecked());
    QCOMPARE(fresh->view().page, 1);
    // The 55 matches run from P-01 at 25 to a page, so the second page begins with P-26.
    QCOMPARE(numbersShown(*fresh).first(), "P-26");
}

void TestInvoicesScreen::narrowWindowsShowCards()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    // At 700 wide the rows take the card form. The column labels still exist but are hidden, as
    // there are no columns to name.
    Window window(screen, 700);
    QVERIFY(!screen->card()->tableMode());
    auto *card = static_cast<InvoiceRow *>(rowNumbered(*screen, "O-1"));
    QVERIFY(!card->tableForm());
    QVERIFY(card->accessibleName().startsWith("O-1, Samar, Sales invoice, "));
    QVERIFY(!screen->findChild<QWidget *>("columnLabels")->isVisible());
    QSignalSpy opened(screen, &InvoicesScreen::openInvoice);
    QTest::mouseClick(card, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);

    window.frame.resize(1100, 760);
    QTRY_VERIFY(screen->card()->tableMode());
    // The pointer was taken while the window was narrow. That it now reports the table form shows
    // that the row changes shape in place and is not built anew.
    QVERIFY(card->tableForm());
    QVERIFY(screen->findChild<QWidget *>("columnLabels")->isVisible());
}

void TestInvoicesScreen::rowsMirrorRightToLeft()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen, 1100);
    QWidget *row = rowNumbered(*screen, "O-1");
    // A point inside the contact's initials badge (beside its letters), and
    // the same point seen from the other edge.
    const QRect contact = InvoiceRowGeometry::columns(row->rect().marginsRemoved({16, 10, 16, 10})).at(1);
    const QPoint badge(contact.left() + 5, row->height() / 2);
    // Pixels run from 0 to width - 1, so in a row 1000 wide a point at x 205 mirrors to 794.
    const QPoint mirrored(row->width() - 1 - badge.x(), badge.y());
    // The background is sampled in the same column, 3 pixels above the bottom edge, so the check
    // needs no colour from the theme. A point is tinted when it differs from that sample.
    const auto tinted = [row](const QImage &image, const QPoint &point) {
        return image.pixelColor(point) != image.pixelColor(point.x(), row->height() - 3);
    };

    const QImage leftToRight = row->grab().toImage();
    QVERIFY(tinted(leftToRight, badge));
    QVERIFY(!tinted(leftToRight, mirrored));

    // Set on the frame, the direction passes down to the widgets inside that have none of their
    // own. The badge must then show at the mirrored point and be gone from the old one.
    window.frame.setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = row->grab().toImage();
    QVERIFY(tinted(rightToLeft, mirrored));
    QVERIFY(!tinted(rightToLeft, badge));
}

void TestInvoicesScreen::tabOrderFollowsTheLayout()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    // This is page 1 of 0 to 2, where a page exists on both sides. Tab skips a disabled button, so
    // the first or last page would be one stop short.
    QTest::mouseClick(shown<QToolButton>(screen->pager(), "nextPage"), Qt::LeftButton);   // both pager buttons on
    QApplication::processEvents();   // the new page's rows are shown

    // The rows form a single stop, so only the first appears here. The list is both the order to
    // check and the count of stops.
    const QList<QWidget *> expected{
        shown(screen, "exportCsv"),
        shown(screen, "newInvoice"),
        shown(screen, "pageScroll"),   // the page's scrolling column, for the arrow keys
        screen->searchField(),
        screen->filterChoice()->button("all"),
        screen->filterChoice()->button("draft"),
        screen->filterChoice()->button("posted"),
        screen->filterChoice()->button("overdue"),
        screen->card()->rowWidgets().first(),
        shown(screen->pager(), "previousPage"),
        shown(screen->pager(), "nextPage"),
    };
    // The lookups may come back empty, and a null entry would spoil the loops below.
    for (QWidget *widget : expected)
        QVERIFY(widget);
    expected.first()->setFocus();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
    // Backwards the rows are entered at their last one: still one stop.
    for (qsizetype i = expected.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        if (expected[i] == screen->card()->rowWidgets().first())
            QCOMPARE(QApplication::focusWidget(), screen->card()->rowWidgets().last());
        else
            QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void TestInvoicesScreen::exportsTheFilteredRows()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    // An awkward row for the export: a line break inside the name, no due date and a fractional
    // total. Its early date puts it at the end of the list.
    book.db().putRows(1, "invoices", {Json{{"id", 300}, {"number", "Q-1"}, {"kind", "sales_invoice"},
                                           {"date", "2000-01-01"}, {"contact_name", "مؤسسة النور\nفرع 2"},
                                           {"total", 98765.4}, {"paid", "1000"}, {"currency", "SAR"},
                                           {"status", "posted"}}});
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QTemporaryDir folder;
    const QString path = folder.filePath("list.csv");
    QString suggested;
    // Stands in for the file dialog and answers at once. It keeps the suggested name by reference,
    // so the variables it uses must live as long as the handler is set.
    FileChoice::setSaveHandler([&](QWidget *, const QString &name) -> QCoro::Task<QString> {
        suggested = name;
        co_return path;
    });
    // A failed check returns early, and this still removes the handler, before the variables it
    // refers to are gone.
    const auto restore = qScopeGuard([] { FileChoice::setSaveHandler({}); });

    QTest::keyClicks(screen->searchField(), "-1");   // posted: O-1, T-1, X-1, P-10 … P-19, Q-1
    QTest::mouseClick(screen->filterChoice()->button("posted"), Qt::LeftButton);
    QTest::mouseClick(shown<QPushButton>(screen, "exportCsv"), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY(suggested.startsWith("sales-invoices-") && suggested.endsWith(".csv"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The file opens with the three bytes of the UTF-8 byte order mark, and its lines end in CR
    // LF. The mark is cut off with mid(3) before the lines are counted.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF" "Number,Kind,Contact,Date,Due date,Total,Paid,Currency,Status\r\n"));
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    // The header, 14 rows (one line holds a line break inside its quotes), and the end.
    QCOMPARE(lines.size(), 1 + 14 + 1 + 1);
    // A field with a comma or quotes is put in quotes, and quotes inside it are doubled. Amounts
    // have two decimals and no thousands separator, and a missing "paid" is written as 0.00.
    const QByteArray returned = "T-1,Sales return,\"Acme, \"\"Best\"\" Ltd\"," + day(QDate::currentDate(), -2).toUtf8()
                                + "," + day(QDate::currentDate(), 0).toUtf8() + ",1234.50,0.00,SAR,Posted\r\n";
    QVERIFY(csv.contains(returned));
    // The line break inside the name stays a bare LF within quotes, and the missing due date
    // leaves an empty field between two commas.
    QVERIFY(csv.contains("Q-1,Sales invoice,\"مؤسسة النور\nفرع 2\",2000-01-01,,98765.40,1000.00,SAR,Posted\r\n"));
    QVERIFY(csv.contains("\r\nP-19,Sales invoice,Nour Trading,"));
    QVERIFY(!csv.contains("D-1"));   // a draft: filtered out
    QVERIFY(!csv.contains("P-20"));
    QTRY_COMPARE(messageShown(screen), "Saved");

    // Cancelled: nothing written, nothing said.
    QVERIFY(QFile::remove(path));
    bool asked = false;
    FileChoice::setSaveHandler([&](QWidget *, const QString &) -> QCoro::Task<QString> {
        asked = true;
        // An empty path is how the handler says that the person cancelled.
        co_return QString();
    });
    QTest::mouseClick(shown<QPushButton>(screen, "exportCsv"), Qt::LeftButton);
    QTRY_VERIFY(asked);
    QVERIFY(!QFile::exists(path));
}

void TestInvoicesScreen::exportFailureIsShown()
{
    Book book;
    fillBook(book.db(), QDate::currentDate());
    auto *screen = new InvoicesScreen(book.state(), true);
    Window window(screen);
    QTemporaryDir folder;
    // The folders in this path do not exist and the export does not create them, so opening the
    // file must fail.
    const QString path = folder.filePath("missing/folder/list.csv");
    FileChoice::setSaveHandler([&](QWidget *, const QString &) -> QCoro::Task<QString> { co_return path; });
    const auto restore = qScopeGuard([] { FileChoice::setSaveHandler({}); });
    QTest::mouseClick(shown<QPushButton>(screen, "exportCsv"), Qt::LeftButton);
    // The path is wrapped by ltr() in the message, so the expected text wraps it too. Only the
    // beginning is compared, which leaves room for a reason after it.
    QTRY_VERIFY(messageShown(screen).startsWith("The file could not be saved to " + ltr(path)));
    QVERIFY(!QFile::exists(path));
}

void TestInvoicesScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        Book book("owner", lang);
        fillBook(book.db(), QDate::currentDate());
        // Set for the whole application before the screens are built, so that Arabic pictures run
        // from right to left. It is put back after each look.
        QGuiApplication::setLayoutDirection(lang == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        for (const int width : {1280, 600}) {
            auto *screen = new InvoicesScreen(book.state(), true);
            // The narrow picture is taller, 1100 against 900, since cards take more height than
            // table rows.
            Window window(screen, width, width > 1000 ? 900 : 1100);
            QTest::qWait(50);
            saveScreenshot(window.frame, QStringLiteral("invoices-%1-%2-%3").arg(width > 1000 ? "wide" : "narrow",
                                                                                lang, theme));
        }
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    });
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// This source is a program of its own with its own main(), so what it sets for the application
// does not reach the company tests.
QTEST_MAIN(TestInvoicesScreen)
#include "tst_invoices_screen.moc"
