// The custom roles of a company: the list with its permission badges, the
// editor that sends a complete permission record, and the service's refusals
// shown over the screen that asked, against a scripted server.

#include "components/badge.h"
#include "components/data_card.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/roles/role_editor.h"
#include "screens/roles/roles_screen.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// The reply for the signed-in account: one user who belongs to a single company and holds the role
// "owner" there.
Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", 4}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// Three modules, one of them a key this client has no label for; one role
// held by three members, one that the service lists without a count.
Json rolesReply()
{
    return Json::parse(R"({"modules":["sales","accounting","fleet"],"data":[
        {"id":7,"name":"Auditors","permissions":{"sales":"write","accounting":"read","fleet":"none"},"members":3},
        {"id":9,"name":"Drivers","permissions":{"fleet":"write","sales":"none"}}]})");
}

// One roles screen at the root of a page stack, in its own window and against its own scripted
// server. Members are destroyed in reverse order, so the window goes before the installation whose
// state the screen was built on; keep `installation` first and `window` last.
struct RolesPage {
    Installation installation{u"en"_qs, owner()};
    PageStack *stack = new PageStack;
    RolesScreen *screen = nullptr;
    std::unique_ptr<Window> window;

    // `lists` holds the replies to successive GET roles requests. The last one goes on answering
    // once the others are used up: with the default single reply, the reload after a delete still
    // gets a list.
    explicit RolesPage(QList<ScriptedReply> lists = {jsonReply(rolesReply())}, const QString &lang = u"en"_qs)
        : installation(lang, owner())
    {
        // The route has to be scripted before the screen exists, because the screen loads the list
        // without being told to.
        installation.routes.on(u"GET roles"_qs, std::move(lists));
        screen = new RolesScreen(*installation.state);
        stack->setRoot(screen);
        window = std::make_unique<Window>(stack);
        QTRY_VERIFY(!screen->loading());
    }

    Routes &routes() { return installation.routes; }
    // Null whenever the page on top of the stack is not a role editor, so the tests use it both to
    // wait for the editor to open and to wait for it to close.
    RoleEditor *editor() const { return qobject_cast<RoleEditor *>(stack->currentPage()); }

    // Opens a row the way a keyboard user does, with focus and Space. Gives null when there is no
    // row at `index` or no editor appears in time, so callers check the result before using it.
    RoleEditor *openRow(int index)
    {
        QWidget *row = screen->list()->rowWidgets().value(index);
        if (!row)
            return nullptr;
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
        // The QTRY macros leave the function with a bare return, which one that returns a pointer
        // cannot have; qWaitFor gives a bool instead and waits five seconds by default.
        return QTest::qWaitFor([this] { return editor() != nullptr; }) ? editor() : nullptr;
    }
};

// The texts keep the order in which the badges are found, so comparing the whole list checks their
// order and that there is no extra badge.
QStringList badgeTexts(QWidget *row)
{
    QStringList texts;
    for (const Badge *badge : row->findChildren<Badge *>())
        texts << badge->text();
    return texts;
}

// Matches the whole text of a label, not a part of it, and finds hidden labels too.
bool labelled(const QWidget *root, const QString &text)
{
    const QList<ThemedLabel *> labels = root->findChildren<ThemedLabel *>();
    return std::any_of(labels.begin(), labels.end(), [&](const ThemedLabel *label) { return label->text() == text; });
}

} // namespace

// Lets deleting_data() hold a ScriptedReply in a table column. The macro must stand outside every
// namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(ScriptedReply)

class TestRolesScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. A minute is far longer than the five
    // seconds a QTRY check waits, so a message cannot vanish before it is compared.
    void init() { MessageBar::setDisplayTime(std::chrono::seconds(60)); }
    void listShowsGrantsAndTeam();
    void newRoleSendsEveryModule();
    void editedRoleSendsTheChosenLevels();
    void refusedSaveStaysWithWhatWasChosen();
    void leavingTheEditorDoesNotReload();
    void deleting_data();
    void deleting();
    void failedLoadKeepsTheList();
    void screenshots();
};

void TestRolesScreen::listShowsGrantsAndTeam()
{
    RolesPage page;
    const QList<QWidget *> rows = page.screen->list()->rowWidgets();
    QCOMPARE(rows.size(), 2);
    // Read only is said; full access is the label alone; no access is no badge.
    QCOMPARE(badgeTexts(rows[0]), (QStringList{u"Sales invoices"_qs, u"Chart of accounts · Read only"_qs}));
    // Drivers has "sales" as none and no entry at all for "accounting"; neither gives a badge, so
    // only the fleet grant is left, shown by its key.
    QCOMPARE(badgeTexts(rows[1]), QStringList{u"fleet"_qs});
    QCOMPARE(withoutIsolates(rows[0]->findChild<Amount *>()->text()), u"3"_qs);
    // Drivers came without "members", which reads as zero.
    QCOMPARE(withoutIsolates(rows[1]->findChild<Amount *>()->text()), u"0"_qs);
    QVERIFY(rows[0]->accessibleName().contains(u"Auditors"_qs));
}

// Saves a new role with no level touched. The body must still name all three modules, each as
// "none", because the service is sent a complete record and not just the changes.
void TestRolesScreen::newRoleSendsEveryModule()
{
    RolesPage page;
    page.routes().on(u"POST roles"_qs, jsonReply(Json{{"id", 10}}, 201));
    shown<QPushButton>(page.screen, u"newRole"_qs)->click();
    QTRY_VERIFY(page.editor());
    RoleEditor *editor = page.editor();
    // The unknown module is offered under its key.
    QVERIFY(labelled(editor, u"fleet"_qs));
    QVERIFY(labelled(editor, u"Chart of accounts"_qs));
    // The outer spaces are trimmed before sending and the inner one stays: "Cashiers plus".
    typeIn(editor, u"name"_qs, u"  Cashiers plus "_qs);
    shown<QPushButton>(editor, u"save"_qs)->click();

    QTRY_VERIFY(!page.editor());
    QCOMPARE(page.routes().count(u"POST roles"_qs), 1);
    QCOMPARE_JSON(bodyOf(page.routes().to(u"POST roles"_qs).first()),
                  Json::parse(R"({"name":"Cashiers plus","permissions":{"sales":"none","accounting":"none","fleet":"none"}})"));
    // One load from opening the screen and one after the save. The second may start after the
    // editor has closed, so the count is polled.
    QTRY_COMPARE(page.routes().count(u"GET roles"_qs), 2);
}

// Changes two of the three levels: sales goes from write to read and fleet from none to write.
// Accounting is left alone and must still be sent as "read".
void TestRolesScreen::editedRoleSendsTheChosenLevels()
{
    RolesPage page;
    page.routes().on(u"PATCH roles/7"_qs, Json{{"id", 7}});
    RoleEditor *editor = page.openRow(0);
    QVERIFY(editor);
    QCOMPARE(editor->findChild<QLineEdit *>(u"name"_qs)->text(), u"Auditors"_qs);
    QCOMPARE(editor->levelChoice(u"accounting"_qs)->current(), u"read"_qs);
    editor->levelChoice(u"sales"_qs)->button(u"read"_qs)->click();
    editor->levelChoice(u"fleet"_qs)->button(u"write"_qs)->click();
    // Return in the name field saves, just as the save button does.
    QTest::keyClick(editor->findChild<QLineEdit *>(u"name"_qs), Qt::Key_Return);

    QTRY_VERIFY(!page.editor());
    QCOMPARE_JSON(bodyOf(page.routes().to(u"PATCH roles/7"_qs).first()),
                  Json::parse(R"({"name":"Auditors","permissions":{"sales":"read","accounting":"read","fleet":"write"}})"));
    QTRY_COMPARE(page.routes().count(u"GET roles"_qs), 2);
}

void TestRolesScreen::refusedSaveStaysWithWhatWasChosen()
{
    RolesPage page;
    page.routes().on(u"POST roles"_qs, failureReply("The name field is required."));
    shown<QPushButton>(page.screen, u"newRole"_qs)->click();
    QTRY_VERIFY(page.editor());
    RoleEditor *editor = page.editor();
    editor->levelChoice(u"sales"_qs)->button(u"write"_qs)->click();
    // No check of its own: the blank name goes to the service, which words the refusal.
    shown<QPushButton>(editor, u"save"_qs)->click();

    QTRY_COMPARE(messageShown(editor), u"The name field is required."_qs);
    QTRY_VERIFY(!editor->busy());
    // The same editor object is still on top, not a new one opened in its place, so what was
    // chosen is still there for another try.
    QCOMPARE(page.editor(), editor);
    QCOMPARE(editor->levelChoice(u"sales"_qs)->current(), u"write"_qs);
    QVERIFY(shown<QPushButton>(editor, u"save"_qs)->isEnabled());
    QCOMPARE(page.routes().count(u"GET roles"_qs), 1);
}

void TestRolesScreen::leavingTheEditorDoesNotReload()
{
    RolesPage page;
    RoleEditor *editor = page.openRow(1);
    QVERIFY(editor);
    editor->levelChoice(u"fleet"_qs)->button(u"read"_qs)->click();
    // The key press has to return while the question is still open, or the test could never reach
    // the lines that answer it.
    QTest::keyClick(editor->levelChoice(u"fleet"_qs)->button(u"read"_qs), Qt::Key_Escape);
    // A changed level is not dropped without asking.
    QMessageBox *question = nullptr;
    // The condition is evaluated again on each poll, so `question` ends up holding the box once it
    // appears. The extra parentheses mark the assignment as intended.
    QTRY_VERIFY((question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
    question->findChild<QPushButton *>(u"proceed"_qs)->click();
    QTRY_VERIFY(!page.editor());
    // A request that must not happen cannot be waited for, so a stray reload gets 50 ms to show up
    // before the counts are read.
    QTest::qWait(50);
    QCOMPARE(page.routes().count(u"GET roles"_qs), 1);
    QCOMPARE(page.routes().total(), 2);  // the list and the start's refresh of the account
}

// `loads` is the total of GET roles requests expected, the opening one included: 2 when the delete
// leads to a reload, 1 when it is refused. An empty `message` means that nothing is shown.
void TestRolesScreen::deleting_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("loads");

    QTest::newRow("deleted at once, the list reloads") << ScriptedReply{.status = 204, .body = {}} << QString() << 2;
    QTest::newRow("a role in use is refused with the service's words")
        << failureReply("Members still hold this role; give them another role first.")
        << u"Members still hold this role; give them another role first."_qs << 1;
}

void TestRolesScreen::deleting()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(int, loads);

    RolesPage page;
    page.routes().on(u"DELETE roles/7"_qs, reply);
    auto *remove = shown<QToolButton>(page.screen, u"delete_7"_qs);
    QCOMPARE(remove->toolTip(), u"Delete"_qs);
    // The request follows the click directly; there is no question to answer first.
    remove->click();
    QTRY_COMPARE(page.routes().count(u"DELETE roles/7"_qs), 1);
    QTRY_COMPARE(page.routes().count(u"GET roles"_qs), loads);
    QTRY_VERIFY(!page.screen->loading());
    QTRY_COMPARE(messageShown(page.screen), message);
    QVERIFY(!page.editor());  // the button deletes; it does not open the row
    // Both cases end with two rows: a refusal leaves the list alone, and the reload after a delete
    // is answered with the same scripted list.
    QCOMPARE(page.screen->list()->rows().size(), 2);
}

void TestRolesScreen::failedLoadKeepsTheList()
{
    // The first reply fills the list; the second, a 503, answers the reload below.
    RolesPage page({jsonReply(rolesReply()), failureReply("The service is down for maintenance.", 503)});
    // Runs the reload to its end, so the checks after it need no polling.
    await(page.screen->reload());
    QCOMPARE(messageShown(page.screen), u"The service is down for maintenance."_qs);
    QCOMPARE(page.screen->list()->rows().size(), 2);
    QVERIFY(page.screen->list()->isVisible());
    QVERIFY(shown<QPushButton>(page.screen, u"newRole"_qs)->isEnabled());
}

void TestRolesScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        RolesPage page({jsonReply(rolesReply())}, lang);
        saveScreenshot(page.window->frame, u"roles_%1_%2"_qs.arg(lang, theme));
        // A failed check here returns from the lambda only, not from the test function.
        QVERIFY(page.openRow(0));
        QTest::qWait(50);
        saveScreenshot(page.window->frame, u"role_editor_%1_%2"_qs.arg(lang, theme));
    });
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRolesScreen)
#include "tst_roles_screen.moc"
