// Bank reconciliation against a scripted service: the statements list, the
// import sheet's upload, and the statement page whose every step replaces it
// with the service's answer; matching by hand, booking an entry for a line,
// closing only when the figures agree, and deleting.

#include "components/badge.h"
#include "components/bottom_sheet.h"
#include "components/file_choice.h"
#include "components/loader.h"
#include "components/page_stack.h"
#include "components/stat_card.h"
#include "components/ui.h"
#include "screens/bank/bank_reconciliation_screen.h"
#include "screens/bank/statement_page.h"
#include "screens/resources/field_input.h"
#include "screens/screen_fixture.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The signed-in profile, the rows Desk puts in the local store and the company it selects share
// this id; with different ids the stored cash boxes and accounts would belong to another company
// than the one selected.
constexpr qint64 companyId = 3;

Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// The text fields of a multipart upload by name; the file part as "file:NAME".
QMap<QString, QString> formFields(const RecordedRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    // The 9 skips "boundary=" itself, and quotes are dropped since a header may carry the value
    // quoted but the body does not: boundary="abc" gives --abc. The boundary has to be the last
    // parameter of the header.
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace("\"", "");
    // Capture 1 is the field name and capture 3 the file name, which is empty for plain text
    // fields.
    static const QRegularExpression named(QStringLiteral("name=\"([^\"]*)\"(; filename=\"([^\"]*)\")?"));
    QMap<QString, QString> fields;
    qsizetype at = request.body.indexOf(boundary);
    // Each pass takes the bytes between one boundary and the next. After the closing boundary
    // there is no next one, so the rest of the body is taken; it holds no blank line and is
    // skipped below.
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        const qsizetype next = request.body.indexOf(boundary, start);
        const QByteArray part = request.body.mid(start, next < 0 ? -1 : next - start);
        // Moved on before the checks, so that a part skipped by continue cannot be read again
        // without end.
        at = next;
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        // Without a blank line headEnd is -1; the max turns that into an empty head, in which the
        // pattern finds nothing.
        const QRegularExpressionMatch match = named.match(QString::fromUtf8(part.left(std::max<qsizetype>(headEnd, 0))));
        if (headEnd < 0 || !match.hasMatch())
            continue;
        // The 4 bytes skipped are the two line breaks that end the part's headers.
        QByteArray value = part.mid(headEnd + 4);
        value.chop(2);  // the line break before the next boundary
        // A second part of the same name would replace the first. The map keeps its keys sorted,
        // which callers comparing the fields as a list rely on.
        fields.insert(match.capturedLength(3) > 0 ? QStringLiteral("file:") + match.captured(3) : match.captured(1),
                      QString::fromUtf8(value));
    }
    return fields;
}

// Whether a themed label is drawn in `color` (its style sheet names it).
bool drawnIn(const QWidget *label, const QColor &color)
{
    // The pattern stops after the third comma, so any opacity matches: red 10, green 20, blue 30
    // looks for "rgba(10, 20, 30,".
    return label->styleSheet().contains(u"rgba(%1, %2, %3,"_qs.arg(color.red()).arg(color.green()).arg(color.blue()));
}

// A statement as the list shows it and as a statement page carries it in its head. Dates and
// closing balance are fixed; the counts are taken as given and are not checked against any lines.
Json summary(qint64 id, const char *name, const char *status, int matched, int lines)
{
    return Json{{"id", id}, {"name", name}, {"status", status}, {"start_date", "2026-11-01"},
                {"end_date", "2026-11-30"}, {"closing_balance", 18250.4}, {"matched_count", matched},
                {"lines_count", lines}};
}

// One bank line of a statement. Left without a match type it is open and both journal fields stay
// null; with a type but no number its journal line has an empty entry.
Json line(qint64 id, const char *description, const char *reference, double amount, Json matchType = nullptr,
          const char *number = nullptr)
{
    // The day is one digit from 1 to 9 after the fixed zero, so any positive id gives a valid
    // date: id 4 becomes 2026-11-05, id 9 becomes 2026-11-01.
    Json row{{"id", id}, {"date", "2026-11-0" + std::to_string(id % 9 + 1)}, {"description", description},
             {"reference", reference}, {"amount", amount}, {"journal_line_id", nullptr}, {"journal_line", nullptr},
             {"match_type", matchType}};
    if (!matchType.is_null()) {
        row["journal_line_id"] = 500 + id;
        row["journal_line"] = Json{{"id", 500 + id}, {"entry", number ? Json{{"number", number}} : Json::object()}};
    }
    return row;
}

// A statement half matched: a line matched automatically, one by a new
// entry, one by hand and one still open; one book item not on it.
Json halfMatched(const Json &difference = 300, const char *status = "open")
{
    // The default figures add up: the book balance 19450.40 with the outstanding -1500 gives the
    // adjusted 17950.40, which is 300 short of the bank's 18250.40. A caller passing another
    // difference changes that one field and leaves the balances alone.
    return Json{{"statement", summary(9, "November, Arab Bank", status, 3, 4)},
                {"currency", "USD"},
                {"lines", Json::array({line(1, "Transfer from Huda Stores", "RCPT-0012", 1250, "auto", "RCPT-0012"),
                                       line(2, "Bank charges", "", -12.5, "created", "JV-000031"),
                                       line(3, "Cheque 4471", "CHQ-4471", -870, "manual", "PAY-0007"),
                                       line(4, "Card settlement", "", -300)})},
                {"outstanding_book", Json::array({Json{{"id", 610}, {"date", "2026-11-28"}, {"number", "PAY-0010"},
                                                       {"memo", "Rent"}, {"amount", -1500}}})},
                {"bank_balance", 18250.4}, {"book_balance", 19450.4}, {"adjusted_book_balance", 17950.4},
                {"difference", difference}, {"matched", 3}, {"unmatched_bank", 1}};
}

// The same statement once every line is matched and the figures agree.
Json allMatched(const Json &difference = 0, int unmatched = 0, const char *status = "open")
{
    // Starts from the half matched page, so what is not overwritten stays, such as the currency
    // and the summary with its 3 of 4 matched.
    Json page = halfMatched(difference, status);
    page["lines"] = Json::array({line(1, "Transfer from Huda Stores", "RCPT-0012", 1250, "auto", "RCPT-0012"),
                                 line(5, "Card settlement", "", -300, "auto", "RCPT-0020")});
    page["outstanding_book"] = Json::array();
    page["bank_balance"] = 18250.4;
    page["book_balance"] = 18250.4;
    page["adjusted_book_balance"] = 18250.4;
    // Just the counts move: with one unmatched they read 1 and 1, while both lines still carry
    // their match. A page that then refuses to close is going by the counts.
    page["matched"] = 2 - unmatched;
    page["unmatched_bank"] = unmatched;
    return page;
}

// A signed-in installation with the company's cash boxes and accounts in the
// local store, and a page stack in a window.
struct Desk {
    // Declared first so that it is destroyed last: the window goes before the installation whose
    // state the pages were built with.
    Installation installation;
    PageStack *stack = new PageStack;
    std::unique_ptr<Window> window;
    QTemporaryDir folder;

    explicit Desk(const QString &lang = u"en"_qs) : installation(lang, owner())
    {
        // The sync requests get answers that change nothing: no push results, no pulled rows and
        // nothing more to fetch. They are scripted before the company is selected, so that a sync
        // started by then finds its replies.
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        // Tests rely on these ids: choosing Arab Bank must send cash box 2, and choosing Bank
        // charges must send account 51.
        LocalDb &db = *installation.db;
        db.putRows(companyId, u"cash_boxes"_qs,
                   {Json{{"id", 1}, {"name", "Main till"}, {"currency", "USD"}},
                    Json{{"id", 2}, {"name", "Arab Bank"}, {"currency", "USD"}}});
        // Account 50 is a group and must not be offered for postings. The flag is given once as a
        // number and once as a boolean, so both forms are read.
        db.putRows(companyId, u"accounts"_qs,
                   {Json{{"id", 50}, {"code", "5100"}, {"name", "Expenses"}, {"is_group", 1}},
                    Json{{"id", 51}, {"code", "5110"}, {"name", "Bank charges"}, {"is_group", false}}});
        installation.state->selectCompany(companyId);
        // A plain widget lies at the bottom so that a statement page is pushed over something;
        // tests of the list set the real screen as root instead.
        stack->setRoot(new QWidget);
        window = std::make_unique<Window>(stack, 1200, 860);
    }
    // The handler is shared by the whole program and names a file in this desk's folder, which is
    // removed with the desk. Left in place, it would hand a later test a path that no longer
    // exists.
    ~Desk() { FileChoice::setOpenHandler({}); }

    Routes &routes() { return installation.routes; }
    AppState &state() { return *installation.state; }

    // Opens the statement page over the root and waits for its data.
    StatementPage *openPage(const Json &data)
    {
        // Scripted before the page is built, as the page asks for statement 9 by itself.
        routes().on(u"GET bank-statements/9"_qs, data);
        auto *page = new StatementPage(state(), 9);
        // The result the page closes with is ignored here; deleteClosesThePage needs it and
        // therefore pushes its page itself. If the page is not ready in time the method returns
        // null, so callers verify the pointer before using it.
        QCoro::connect(stack->push(page), stack, [](const QVariant &) {});
        // Parts added to a shown page show from the next turn of the event loop.
        return QTest::qWaitFor([page] { return !page->data().is_null() && !page->busy() && shown(page, u"linesPanel"_qs); })
                   ? page
                   : nullptr;
    }

    // Shows the statements list and opens its import sheet.
    QWidget *openImportSheet()
    {
        // This makes a new screen the root, so a screen the caller had set there before is no
        // longer the one shown.
        auto *screen = new BankReconciliationScreen(state());
        stack->setRoot(screen);
        QPushButton *import = nullptr;
        // The assignment inside the condition keeps the button that ended the wait, which saves a
        // second lookup.
        if (!QTest::qWaitFor([&] { return (import = shown<QPushButton>(screen, u"importStatement"_qs)) != nullptr; }))
            return nullptr;
        import->click();
        // Searched from the top of the window, not from the screen. If the wait runs out the
        // pointer is still null, and the caller has to check for that.
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = shown(window->frame.window(), u"importStatementSheet"_qs)) != nullptr; });
        return sheet;
    }

    // The file the next file choice gives.
    void chooseFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        // A failed check here marks the test as failed but leaves just this helper; the test
        // itself runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The path is captured by value because the QFile ends with this method, which also closes
        // it and so writes its bytes out. The handler stays set until another replaces it or the
        // desk goes.
        FileChoice::setOpenHandler([path = file.fileName()](QWidget *, const FileFilter &, bool) -> QCoro::Task<QStringList> {
            co_return QStringList{path};
        });
    }
};

QString statusText(QWidget *page, int lineId)
{
    QWidget *cell = shown(page, u"status_%1"_qs.arg(lineId));
    if (!cell)
        return u"<none>"_qs;
    QStringList parts;
    if (auto *badge = shown<Badge>(cell, u"matchBadge"_qs))
        parts << withoutIsolates(badge->text());
    // Buttons come in the order they were added to the cell, so the expected texts fix that order
    // too. A button without text is named by its tool tip.
    for (QAbstractButton *button : cell->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(cell->window()))
            parts << (button->text().isEmpty() ? button->toolTip() : button->text());
    return parts.join(u" | "_qs);
}

// Gives null when no such card is shown, and the callers read from it directly.
StatCard *card(QWidget *page, const QString &name)
{
    return shown<StatCard>(page, name);
}

// Chooses an entry as a user would. The entries arrive after the picker is created, so it first
// waits for loading to end.
void pick(QWidget *root, const QString &name, const QString &label)
{
    auto *picker = root->findChild<RefPicker *>(name);
    QVERIFY2(picker, qPrintable(name));
    QTRY_VERIFY(!picker->loading());
    // Part of the text is enough, so a label may carry more than the name passed here.
    const int index = picker->findText(label, Qt::MatchContains);
    // Above 0, not just found: the first entry is the empty choice, and -1 means no entry matched.
    QVERIFY2(index > 0, qPrintable(label));
    picker->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which a combo box sends for a user's
    // choice, so it is sent by hand for whatever listens to it.
    Q_EMIT picker->activated(index);
}

} // namespace

// The data tables carry Json and Tone columns, and Qt Test can store them only as known meta
// types. The macros must stand outside any namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(Tone)

class TestBankReconciliation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without a slide the sheets are in place at once, and a message kept for a minute cannot
        // vanish before a test reads it.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
    }
    // Qt Test runs these slots in the order declared; a slot ending in _data fills the table for
    // the test of that name, which then runs once per row.
    void listShowsStatements();
    void uploadSendsOnlyFilledFields_data();
    void uploadSendsOnlyFilledFields();
    void importOpensTheNewStatement();
    void refusedUploadKeepsTheSheet();
    void matchCellsByHowLinesWereMatched();
    void everyStepReplacesThePageWhole();
    void failedStepKeepsThePage();
    void closeEnabledOnlyWhenTheFiguresAgree_data();
    void closeEnabledOnlyWhenTheFiguresAgree();
    void closeDisabledWhileAStepRuns();
    void matchByHandFromTheCandidates();
    void noCandidatesSendsNothing();
    void createEntrySendsTheChosenAccount();
    void createEntryCancelledOrWithoutAccountSendsNothing();
    void deleteClosesThePage();
    void screenshots();
};

void TestBankReconciliation::listShowsStatements()
{
    Desk desk;
    // The replies' order matters: the names and badges below are read by position, with statement
    // 9 first.
    desk.routes().on(u"GET bank-statements"_qs,
                     Json{{"data", Json::array({summary(9, "November, Arab Bank", "reconciled", 40, 40),
                                                summary(8, "", "open", 3, 12)})}});
    auto *screen = new BankReconciliationScreen(desk.state());
    desk.stack->setRoot(screen);
    QTRY_VERIFY(shown(screen, u"statementList"_qs));
    const QList<ThemedLabel *> names = screen->findChildren<ThemedLabel *>(u"name"_qs);
    QCOMPARE(names.size(), 2);
    QCOMPARE(withoutIsolates(names[0]->text()), u"November, Arab Bank"_qs);
    QCOMPARE(withoutIsolates(names[1]->text()), u"#8"_qs);  // a statement without a name
    const QList<Badge *> statuses = screen->findChildren<Badge *>(u"status"_qs);
    QCOMPARE(statuses[0]->text(), u"Reconciled"_qs);
    QCOMPARE(statuses[0]->icon(), u"check"_qs);
    QCOMPARE(statuses[1]->text(), u"Open"_qs);

    // Scripting the same route again replaces its answer, so the reload finds an empty list.
    desk.routes().on(u"GET bank-statements"_qs, Json{{"data", Json::array()}});
    screen->loader()->reload();
    // The first half keeps the second from reading through a null pointer while the empty state is
    // not there yet.
    QTRY_VERIFY(shown<EmptyState>(screen, QString()) && shown<EmptyState>(screen, QString())->text() == u"No statements yet");
}

void TestBankReconciliation::uploadSendsOnlyFilledFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("sent");  // "field=value", the box and the file always

    QTest::newRow("only the box and the file") << QString() << QString() << QString() << QStringList{};
    // Spaces and tabs count as nothing typed, so these fields must be missing from the upload and
    // not sent empty.
    QTest::newRow("blank texts are not sent") << u"   "_qs << u" "_qs << u"\t"_qs << QStringList{};
    // Expected entries stand in the order of their keys, since they are compared with a sorted
    // map. The amount keeps its last zero: it goes as trimmed text, not as a number read and
    // written again.
    QTest::newRow("typed values go trimmed")
        << u"  November  "_qs << u" 10000.50 "_qs << u"-250"_qs
        << QStringList{u"closing_balance=-250"_qs, u"name=November"_qs, u"opening_balance=10000.50"_qs};
    QTest::newRow("a closing balance alone") << QString() << QString() << u"18250.40"_qs
                                             << QStringList{u"closing_balance=18250.40"_qs};
}

void TestBankReconciliation::uploadSendsOnlyFilledFields()
{
    QFETCH(QString, name);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QStringList, sent);

    Desk desk;
    desk.routes().on(u"GET bank-statements"_qs, Json{{"data", Json::array()}});
    // A refusal is enough here, as just the recorded request is examined; it also keeps a
    // statement page from opening.
    desk.routes().on(u"POST bank-statements"_qs, failureReply("Row 4: \"31/02/2026\" is not a date."));
    desk.chooseFile(u"november.csv"_qs, "date,description,amount\n2026-11-02,Fee,-5\n");
    QWidget *sheet = desk.openImportSheet();
    QVERIFY(sheet);
    // The button on the list and the one in the sheet share this name, so it is looked up under
    // the sheet.
    auto *import = sheet->findChild<QPushButton *>(u"importStatement"_qs);
    QVERIFY(!import->isEnabled());  // neither a cash box nor a file yet
    pick(sheet, u"cashBox"_qs, u"Arab Bank"_qs);
    QVERIFY(!import->isEnabled());
    sheet->findChild<QPushButton *>(u"chooseFile"_qs)->click();
    // The choice is answered by a coroutine, so the button's text is waited for; the file's name
    // on it shows that the choice has arrived.
    QTRY_COMPARE(sheet->findChild<QPushButton *>(u"chooseFile"_qs)->text(), u"november.csv"_qs);
    QVERIFY(import->isEnabled());
    typeIn(sheet, u"name"_qs, name);
    typeIn(sheet, u"openingBalance"_qs, opening);
    typeIn(sheet, u"closingBalance"_qs, closing);
    import->click();
    QTRY_COMPARE(desk.routes().count(u"POST bank-statements"_qs), 1);

    // The two fields sent in each row are taken out of the map first. What is left must equal the
    // expected list exactly, so a blank field sent by mistake would show up as "name=".
    QMap<QString, QString> fields = formFields(desk.routes().to(u"POST bank-statements"_qs).first());
    QCOMPARE(fields.take(u"cash_box_id"_qs), u"2"_qs);
    QCOMPARE(fields.take(u"file:november.csv"_qs), u"date,description,amount\n2026-11-02,Fee,-5\n"_qs);
    QStringList others;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        others << field.key() + u'=' + field.value();
    QCOMPARE(others, sent);
}

void TestBankReconciliation::importOpensTheNewStatement()
{
    Desk desk;
    // Served in turn: the first read finds no statements, the one after the import finds the new
    // one.
    desk.routes().on(u"GET bank-statements"_qs,
                     QList<ScriptedReply>{jsonReply(Json{{"data", Json::array()}}),
                                          jsonReply(Json{{"data", Json::array({summary(9, "November, Arab Bank", "open", 3, 4)})}})});
    desk.routes().on(u"POST bank-statements"_qs, jsonReply(halfMatched(), 201));
    // The page reads the statement itself although the upload's answer already holds it, which is
    // why one such request is counted below.
    desk.routes().on(u"GET bank-statements/9"_qs, halfMatched());
    // The scripted service does not read the workbook, so any bytes do. The space after \x04 ends
    // the escape; a hex digit there would be taken into it.
    desk.chooseFile(u"november.xlsx"_qs, "PK\x03\x04 not really a workbook");
    auto *screen = new BankReconciliationScreen(desk.state());
    desk.stack->setRoot(screen);
    // Waits for the first read before going on, so that the later counts of 2 and 3 stand for the
    // reload after the import and the one on coming back.
    QTRY_COMPARE(desk.routes().count(u"GET bank-statements"_qs), 1);
    shown<QPushButton>(screen, u"importStatement"_qs)->click();
    QWidget *sheet = nullptr;
    QTRY_VERIFY((sheet = shown(desk.window->frame.window(), u"importStatementSheet"_qs)));
    pick(sheet, u"cashBox"_qs, u"Arab Bank"_qs);
    sheet->findChild<QPushButton *>(u"chooseFile"_qs)->click();
    QTRY_VERIFY(sheet->findChild<QPushButton *>(u"importStatement"_qs)->isEnabled());
    sheet->findChild<QPushButton *>(u"importStatement"_qs)->click();

    // The sheet closes, the list reloads and the new statement's page opens.
    StatementPage *page = nullptr;
    // The cast gives null as long as the list is still the current page, so this waits for the new
    // page to be on top.
    QTRY_VERIFY((page = qobject_cast<StatementPage *>(desk.stack->currentPage())));
    QTRY_VERIFY(!page->data().is_null());
    QCOMPARE(desk.routes().count(u"GET bank-statements"_qs), 2);
    QCOMPARE(desk.routes().count(u"GET bank-statements/9"_qs), 1);

    // Back on the list, it is read again and shows the statement.
    desk.stack->goBack();
    QTRY_COMPARE(desk.routes().count(u"GET bank-statements"_qs), 3);
    QTRY_VERIFY(shown<ThemedLabel>(screen, u"name"_qs));
    QCOMPARE(withoutIsolates(shown<ThemedLabel>(screen, u"name"_qs)->text()), u"November, Arab Bank"_qs);
}

void TestBankReconciliation::refusedUploadKeepsTheSheet()
{
    Desk desk;
    desk.routes().on(u"GET bank-statements"_qs, Json{{"data", Json::array()}});
    desk.routes().on(u"POST bank-statements"_qs, failureReply("Row 4: \"31/02/2026\" is not a date."));
    desk.chooseFile(u"november.csv"_qs, "date,amount\n31/02/2026,5\n");
    QWidget *sheet = desk.openImportSheet();
    QVERIFY(sheet);
    pick(sheet, u"cashBox"_qs, u"Arab Bank"_qs);
    sheet->findChild<QPushButton *>(u"chooseFile"_qs)->click();
    typeIn(sheet, u"name"_qs, u"November"_qs);
    QTRY_VERIFY(sheet->findChild<QPushButton *>(u"importStatement"_qs)->isEnabled());
    sheet->findChild<QPushButton *>(u"importStatement"_qs)->click();

    // The service's own words are shown, and on the sheet itself, where the user can mend the
    // input.
    QTRY_COMPARE(messageShown(sheet), u"Row 4: \"31/02/2026\" is not a date."_qs);
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->findChild<QPushButton *>(u"chooseFile"_qs)->text(), u"november.csv"_qs);
    // The first line edit in the sheet is the name field. What was typed and the chosen file both
    // survive the refusal, so the upload can be tried again.
    QCOMPARE(sheet->findChild<QLineEdit *>()->text(), u"November"_qs);
    QTRY_VERIFY(sheet->findChild<QPushButton *>(u"importStatement"_qs)->isEnabled());
    QVERIFY(sheet->findChild<QPushButton *>(u"chooseFile"_qs)->isEnabled());
    QVERIFY(qobject_cast<BankReconciliationScreen *>(desk.stack->currentPage()));
}

void TestBankReconciliation::matchCellsByHowLinesWereMatched()
{
    Desk desk;
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    QCOMPARE(statusText(page, 1), u"Auto RCPT-0012 | Unmatch"_qs);
    QCOMPARE(statusText(page, 2), u"New entry JV-000031"_qs);  // no undoing a booked entry here
    QCOMPARE(statusText(page, 3), u"Matched PAY-0007 | Unmatch"_qs);
    QCOMPARE(statusText(page, 4), u"Match | Create entry"_qs);
    QVERIFY(shown(page, u"outstandingPanel"_qs));

    // Once reconciled only the badges of matched lines are left.
    Desk reconciled;
    page = reconciled.openPage(halfMatched(0, "reconciled"));
    QVERIFY(page);
    QCOMPARE(statusText(page, 1), u"Auto RCPT-0012"_qs);
    QCOMPARE(statusText(page, 3), u"Matched PAY-0007"_qs);
    QCOMPARE(statusText(page, 4), QString());
    QVERIFY(!shown(page, u"autoMatch"_qs));
    QVERIFY(!shown(page, u"closeReconciliation"_qs));
    QVERIFY(shown(page, u"reconciledBadge"_qs));
    // Deleting stays possible on a reconciled statement, unlike matching and closing.
    QVERIFY(shown<QToolButton>(page, u"deleteStatement"_qs)->isEnabled());
}

void TestBankReconciliation::everyStepReplacesThePageWhole()
{
    Desk desk;
    desk.routes().on(u"POST bank-statements/9/auto-match"_qs, allMatched());
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    QCOMPARE(withoutIsolates(card(page, u"difference"_qs)->value()), u"300.00 USD"_qs);
    shown<QPushButton>(page, u"autoMatch"_qs)->click();
    // The whole data is compared, not single fields, so anything kept from the old page would fail
    // here.
    QTRY_COMPARE(json::encode(page->data()), json::encode(allMatched()));

    // Lines the answer no longer holds are gone, those it brings are shown,
    // and so are its figures; the book items panel goes with its items.
    QTRY_COMPARE(statusText(page, 4), u"<none>"_qs);
    QCOMPARE(statusText(page, 2), u"<none>"_qs);
    QTRY_COMPARE(statusText(page, 5), u"Auto RCPT-0020 | Unmatch"_qs);
    QCOMPARE(withoutIsolates(card(page, u"difference"_qs)->value()), u"0.00 USD"_qs);
    QCOMPARE(withoutIsolates(card(page, u"bookBalance"_qs)->value()), u"18,250.40 USD"_qs);
    QVERIFY(!shown(page, u"outstandingPanel"_qs));
    QVERIFY(shown<QPushButton>(page, u"closeReconciliation"_qs)->isEnabled());
    QCOMPARE(desk.routes().to(u"POST bank-statements/9/auto-match"_qs).size(), 1);
}

void TestBankReconciliation::failedStepKeepsThePage()
{
    Desk desk;
    desk.routes().on(u"POST bank-statement-lines/1/unmatch"_qs, failureReply("This statement is reconciled and can no longer change."));
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    shown<QToolButton>(page, u"unmatch_1"_qs)->click();
    QTRY_COMPARE(messageShown(page), u"This statement is reconciled and can no longer change."_qs);
    QTRY_VERIFY(!page->busy());
    QCOMPARE_JSON(page->data(), halfMatched());
    QCOMPARE(statusText(page, 1), u"Auto RCPT-0012 | Unmatch"_qs);
    QVERIFY(shown<QToolButton>(page, u"unmatch_1"_qs)->isEnabled());
}

void TestBankReconciliation::closeEnabledOnlyWhenTheFiguresAgree_data()
{
    QTest::addColumn<Json>("data");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Tone>("tone");

    // The rows fix the limit at half a cent, in either direction: 0.003 and -0.004 count as
    // agreeing, while -0.005 already blocks closing.
    QTest::newRow("0.003 off, all matched") << allMatched(0.003) << true << Tone::Emerald;
    QTest::newRow("0.004 short, all matched") << allMatched(-0.004) << true << Tone::Emerald;
    QTest::newRow("0.01 off") << allMatched(0.01) << false << Tone::Rose;
    QTest::newRow("0.005 off shows, and blocks") << allMatched(-0.005) << false << Tone::Rose;
    // The card's colour goes by the difference alone, the button by the difference and the
    // unmatched count; here the two part ways.
    QTest::newRow("agreeing but one line unmatched") << allMatched(0, 1) << false << Tone::Emerald;
    // Numbers may come as text and are read as such. Text that is no number must count as
    // disagreeing, not as zero, or a statement could be closed on figures nobody can read.
    QTest::newRow("a difference given as text") << allMatched(Json("0.002")) << true << Tone::Emerald;
    QTest::newRow("a difference that is no number") << allMatched(Json("n/a")) << false << Tone::Rose;
}

void TestBankReconciliation::closeEnabledOnlyWhenTheFiguresAgree()
{
    QFETCH(Json, data);
    QFETCH(bool, enabled);
    QFETCH(Tone, tone);

    Desk desk;
    desk.routes().on(u"POST bank-statements/9/close"_qs, allMatched(0, 0, "reconciled"));
    StatementPage *page = desk.openPage(data);
    QVERIFY(page);
    auto *close = shown<QPushButton>(page, u"closeReconciliation"_qs);
    QCOMPARE(close->isEnabled(), enabled);
    QCOMPARE(card(page, u"difference"_qs)->tone(), tone);
    // Rows with a disabled button end here; the rest go on to close the statement.
    if (!enabled)
        return;
    close->click();
    QTRY_VERIFY(shown(page, u"reconciledBadge"_qs));
    QCOMPARE(messageShown(page), u"Reconciled"_qs);
    QVERIFY(!shown(page, u"closeReconciliation"_qs));
}

void TestBankReconciliation::closeDisabledWhileAStepRuns()
{
    Desk desk;
    ScriptedReply slow = jsonReply(allMatched());
    // The delay leaves time to look at the page while the step is still under way.
    slow.delay = std::chrono::milliseconds(400);
    desk.routes().on(u"POST bank-statements/9/auto-match"_qs, slow);
    // The figures agree from the start, so the close button is enabled first and its being
    // disabled later can come only from the running step.
    StatementPage *page = desk.openPage(allMatched());
    QVERIFY(page);
    QVERIFY(shown<QPushButton>(page, u"closeReconciliation"_qs)->isEnabled());
    shown<QPushButton>(page, u"autoMatch"_qs)->click();
    // Checked without waiting: the page must be busy by the time the click returns, or a second
    // click could start another step.
    QVERIFY(page->busy());
    QVERIFY(shown(page, u"working"_qs));
    for (const QString &name : {u"closeReconciliation"_qs, u"autoMatch"_qs})
        QVERIFY2(!shown<QPushButton>(page, name)->isEnabled(), qPrintable(name));
    QVERIFY(!shown<QToolButton>(page, u"deleteStatement"_qs)->isEnabled());
    QVERIFY(!shown<QToolButton>(page, u"unmatch_5"_qs)->isEnabled());
    QTRY_VERIFY(!page->busy());
    // The answer replaces the page's parts, so the button is looked up afresh and waited for
    // instead of keeping the earlier pointer.
    QTRY_VERIFY(shown<QPushButton>(page, u"closeReconciliation"_qs));
    QVERIFY(shown<QPushButton>(page, u"closeReconciliation"_qs)->isEnabled());
    QVERIFY(!shown(page, u"working"_qs));
}

void TestBankReconciliation::matchByHandFromTheCandidates()
{
    Desk desk;
    // One amount is a number and negative, the other is text and positive, which covers both forms
    // and both colours: "450.5" must read 450.50 USD.
    desk.routes().on(u"GET bank-statement-lines/4/candidates"_qs,
                     Json::array({Json{{"id", 611}, {"date", "2026-11-06"}, {"number", "PAY-0011"},
                                       {"memo", "Card terminal fees"}, {"amount", -300}},
                                  Json{{"id", 612}, {"date", "2026-11-19"}, {"number", "RCPT-0031"},
                                       {"memo", "Huda Stores"}, {"amount", "450.5"}}}));
    Json after = halfMatched();
    after["lines"][3] = line(4, "Card settlement", "", -300, "manual", "PAY-0011");
    desk.routes().on(u"POST bank-statement-lines/4/match"_qs, after);
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    shown<QPushButton>(page, u"match_4"_qs)->click();
    QDialog *dialog = waitForDialog(u"chooseBookEntry"_qs);
    QVERIFY(dialog);

    // One choice per book line: date and number, the note under them, the
    // amount at the end in the colour of its sign.
    auto *first = dialog->findChild<QAbstractButton *>(u"candidate_611"_qs);
    auto *second = dialog->findChild<QAbstractButton *>(u"candidate_612"_qs);
    QVERIFY(first && second);
    QCOMPARE(withoutIsolates(first->text()), u"2026-11-06 · PAY-0011"_qs);
    QCOMPARE(withoutIsolates(first->findChild<Sub *>(u"memo"_qs)->text()), u"Card terminal fees"_qs);
    auto *outAmount = first->findChild<Amount *>(u"amount"_qs);
    auto *inAmount = second->findChild<Amount *>(u"amount"_qs);
    QCOMPARE(withoutIsolates(outAmount->text()), u"-300.00 USD"_qs);
    QCOMPARE(withoutIsolates(inAmount->text()), u"450.50 USD"_qs);
    QVERIFY(drawnIn(outAmount, QuibelTheme::current().colors.error));
    QVERIFY(drawnIn(inAmount, ColorRef(Tone::Emerald).resolve()));

    // Chosen from the keyboard, so this also checks that Return on a focused choice takes it.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_COMPARE(desk.routes().count(u"POST bank-statement-lines/4/match"_qs), 1);
    // The choice's own id is sent and nothing else; the bank line is named by the address of the
    // request.
    QCOMPARE_JSON(bodyOf(desk.routes().to(u"POST bank-statement-lines/4/match"_qs).first()), (Json{{"journal_line_id", 611}}));
    QTRY_COMPARE(statusText(page, 4), u"Matched PAY-0011 | Unmatch"_qs);
}

void TestBankReconciliation::noCandidatesSendsNothing()
{
    Desk desk;
    desk.routes().on(u"GET bank-statement-lines/4/candidates"_qs, Json::array());
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    shown<QPushButton>(page, u"match_4"_qs)->click();
    QDialog *dialog = waitForDialog(u"chooseBookEntry"_qs);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<EmptyState *>(u"noCandidates"_qs)->text(), u"No nearby unmatched entries"_qs);
    // With nothing to choose, the dialog is left by Escape, and the page must be neither waiting
    // nor sending afterwards.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!openDialogNamed(u"chooseBookEntry"_qs));
    QCOMPARE(desk.routes().count(u"POST bank-statement-lines/4/match"_qs), 0);
    QVERIFY(!page->busy());
}

void TestBankReconciliation::createEntrySendsTheChosenAccount()
{
    Desk desk;
    Json after = halfMatched();
    after["lines"][3] = line(4, "Card settlement", "", -300, "created", "JV-000032");
    desk.routes().on(u"POST bank-statement-lines/4/create-entry"_qs, after);
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    shown<QPushButton>(page, u"createEntry_4"_qs)->click();
    QDialog *dialog = waitForDialog(u"createEntry"_qs);
    QVERIFY(dialog);
    QCOMPARE(withoutIsolates(dialog->findChild<Amount *>(u"amount"_qs)->text()), u"-300.00 USD"_qs);
    auto *picker = dialog->findChild<RefPicker *>(u"counterAccount"_qs);
    QTRY_VERIFY(!picker->loading());
    QCOMPARE(picker->count(), 2);  // "—" and the one account that takes postings
    // The first line edit in the dialog is the note, filled in beforehand with the bank line's
    // description.
    auto *note = dialog->findChild<QLineEdit *>();
    QCOMPARE(note->text(), u"Card settlement"_qs);
    pick(dialog, u"counterAccount"_qs, u"Bank charges"_qs);
    // The space at the end is on purpose: the note is sent as typed, unlike the import sheet's
    // name, which goes trimmed.
    note->setText(u"Terminal fees, November "_qs);
    dialog->findChild<QPushButton *>(u"save"_qs)->click();

    QTRY_COMPARE(desk.routes().count(u"POST bank-statement-lines/4/create-entry"_qs), 1);
    QCOMPARE_JSON(bodyOf(desk.routes().to(u"POST bank-statement-lines/4/create-entry"_qs).first()),
                  (Json{{"account_id", 51}, {"memo", "Terminal fees, November "}}));
    QTRY_COMPARE(statusText(page, 4), u"New entry JV-000032"_qs);
}

void TestBankReconciliation::createEntryCancelledOrWithoutAccountSendsNothing()
{
    Desk desk;
    // No answer is scripted for create-entry, as no such request may be made.
    StatementPage *page = desk.openPage(halfMatched());
    QVERIFY(page);
    shown<QPushButton>(page, u"createEntry_4"_qs)->click();
    QDialog *dialog = waitForDialog(u"createEntry"_qs);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->findChild<RefPicker *>(u"counterAccount"_qs)->loading());
    dialog->findChild<QPushButton *>(u"save"_qs)->click();
    QVERIFY(dialog->isVisible());  // without an account it stays, saying so
    QVERIFY(dialog->findChild<QWidget *>(u"accountMissing"_qs)->isVisible());
    dialog->findChild<QPushButton *>(u"cancel"_qs)->click();
    QTRY_VERIFY(!openDialogNamed(u"createEntry"_qs));
    // A request sent late would otherwise be missed, so it gets a moment to arrive before the
    // count.
    QTest::qWait(50);
    QCOMPARE(desk.routes().count(u"POST bank-statement-lines/4/create-entry"_qs), 0);
}

void TestBankReconciliation::deleteClosesThePage()
{
    Desk desk;
    // The first attempt fails on the server and the second succeeds with an empty answer, so one
    // page goes through both outcomes.
    desk.routes().on(u"DELETE bank-statements/9"_qs,
                     QList<ScriptedReply>{failureReply("Something went wrong on the server.", 500), jsonReply(nullptr, 204)});
    // Empty until the page closes, which tells a page still open from one closed with a false or
    // empty result.
    std::optional<QVariant> closedWith;
    desk.routes().on(u"GET bank-statements/9"_qs, halfMatched());
    auto *page = new StatementPage(desk.state(), 9);
    QCoro::connect(desk.stack->push(page), desk.stack, [&closedWith](const QVariant &result) { closedWith = result; });
    QTRY_VERIFY(shown(page, u"deleteStatement"_qs));

    // Used for both attempts. A failed check in here leaves just the lambda, not the test.
    const auto deleteAndConfirm = [&] {
        shown<QToolButton>(page, u"deleteStatement"_qs)->click();
        auto *box = waitForDialog<QMessageBox>(u"confirmAction"_qs);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Delete this statement? Entries created from it stay in the books."_qs);
        // The button is found by its English text, which fits because the desk runs in English
        // unless told otherwise.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == u"Delete")
                button->click();
    };
    deleteAndConfirm();
    QTRY_COMPARE(messageShown(page), u"Something went wrong on the server."_qs);
    QTRY_VERIFY(!page->busy());
    // After the failure the page is still on top and no longer busy, so the deletion can be
    // repeated from it.
    QCOMPARE(desk.stack->currentPage(), page);

    deleteAndConfirm();
    QTRY_VERIFY(closedWith.has_value());
    // The page closes with true, by which whoever opened it can tell that the statement was
    // deleted.
    QCOMPARE(closedWith->toBool(), true);
    QCOMPARE(desk.routes().count(u"DELETE bank-statements/9"_qs), 2);
}

void TestBankReconciliation::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    // Each look gets desks of its own, built in its language, so nothing carries over from the
    // look before.
    forEachLook([](const QString &lang, const QString &theme) {
        Desk desk(lang);
        desk.routes().on(u"GET bank-statements"_qs,
                         Json{{"data", Json::array({summary(9, "November, Arab Bank", "open", 3, 4),
                                                    summary(8, "October, Arab Bank", "reconciled", 41, 41),
                                                    summary(7, "", "reconciled", 38, 38)})}});
        auto *screen = new BankReconciliationScreen(desk.state());
        desk.stack->setRoot(screen);
        QTRY_VERIFY(shown(screen, u"statementList"_qs));
        saveScreenshot(desk.window->frame, u"bank-list-%1-%2"_qs.arg(lang, theme));

        // This puts a fresh list screen under the sheet, so the list is waited for again before
        // the picture is taken.
        QWidget *sheet = desk.openImportSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(shown(desk.window->frame.window(), u"statementList"_qs));
        pick(sheet, u"cashBox"_qs, u"Arab Bank"_qs);
        typeIn(sheet, u"name"_qs, lang == u"ar" ? u"كشف تشرين الثاني"_qs : u"November"_qs);
        typeIn(sheet, u"openingBalance"_qs, u"10000.00"_qs);
        // A short turn of the event loop lets the typed values and the layout settle before the
        // picture.
        QTest::qWait(50);
        saveScreenshot(desk.window->frame, u"bank-import-%1-%2"_qs.arg(lang, theme));
        // Hidden before the second desk opens its own window, as the first desk lives to the end
        // of the lambda.
        desk.window->frame.hide();

        Desk pageDesk(lang);
        StatementPage *page = pageDesk.openPage(halfMatched());
        QVERIFY(page);
        QTest::qWait(50);
        saveScreenshot(pageDesk.window->frame, u"bank-statement-%1-%2"_qs.arg(lang, theme));
    });
}

// Supplies a main with a widget application. The moc file is included after it because the test
// class is declared in this source file and not in a header.
QTEST_MAIN(TestBankReconciliation)
#include "tst_bank_reconciliation.moc"
