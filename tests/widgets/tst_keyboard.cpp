// The keyboard as a person uses it: Enter on buttons, Enter in a prompt,
// Escape with and without typed text, and lists crossed with the arrows.

#include "components/bottom_sheet.h"
#include "components/data_card.h"
#include "components/dialogs.h"
#include "components/search_box.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "l10n/language_catalog.h"
#include "support/await.h"
#include "theme/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace std::chrono_literals;

namespace {

// The shown question that asks before typed text is thrown away.
QMessageBox *shownQuestion()
{
    // The list also holds hidden top-level windows, so a box that was answered but not yet deleted
    // must be skipped by the visibility test. The null return lets callers poll with QTRY_VERIFY
    // and also check that no question came up.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// A prompt as the record actions show one: some fields and a main button that
// sends what was typed.
QWidget *prompt(int fields)
{
    // The content is returned without a parent. Each caller passes it straight to
    // BottomSheet::open, and only after that can BottomSheet::of find a sheet from it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (int i = 0; i < fields; ++i) {
        auto *box = new QLineEdit;
        // Names count from zero, so the second of two fields is field1, the name the "first of two
        // moves on" row expects to have the focus.
        box->setObjectName(u"field%1"_qs.arg(i));
        column->addWidget(box);
    }
    auto *send = new QPushButton(u"Send"_qs);
    send->setProperty("kind", "primary");
    column->addWidget(send);
    // Using content as the context object ends the connection when content is destroyed, so the
    // captured pointer is not used after that. The fields are looked up at click time instead of
    // being captured one by one.
    QObject::connect(send, &QPushButton::clicked, content, [content] {
        QStringList typed;
        for (QLineEdit *box : content->findChildren<QLineEdit *>())
            typed << box->text();
        // The texts are joined with a bar, so one field gives "typed" and two give "typed|typed".
        // No test clicks the button itself, so a result with this text shows that Enter in the
        // last field set off its clicked signal.
        BottomSheet::of(content)->finish(typed.join(u'|'));
    });
    return content;
}

Json rowOf(int id)
{
    // rowOf(2) gives id 2 with the name "Customer 2". The id is what the list test reads back to
    // tell which row was opened.
    return Json{{"id", id}, {"name", "Customer " + std::to_string(id)}};
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. Every test builds its own window, so rows share only the application-wide setup below.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate test folders, so a run does not touch the
        // settings and data of the person running it.
        QStandardPaths::setTestModeEnabled(true);
        Fonts::load();
        // With no slide time the tests can look at focus right after a sheet opens and can use
        // waits as short as 20 ms.
        BottomSheet::setSlideTime(0ms);
    }
    // Qt Test calls this before every data row, not just once per slot, so no row depends on the
    // language an earlier one left behind.
    void init() { LanguageCatalog::apply(LEn); }

    // Enter presses the focused button of any kind, once per press, and
    // leaves check boxes alone.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::newRow("push button") << "push" << int(Qt::Key_Return) << 1;
        QTest::newRow("push button, keypad Enter") << "push" << int(Qt::Key_Enter) << 1;
        QTest::newRow("icon button") << "icon" << int(Qt::Key_Return) << 1;
        QTest::newRow("card") << "card" << int(Qt::Key_Return) << 1;
        // Zero clicks are expected here: Enter must not toggle a check box, while the button kinds
        // above each expect one click.
        QTest::newRow("check box") << "check" << int(Qt::Key_Return) << 0;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, presses);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // QAbstractButton is the common base of all four kinds, so one clicked spy serves every
        // row. The kind "card" has no test of its own and falls into the last branch.
        QAbstractButton *button = nullptr;
        if (kind == u"push")
            button = new QPushButton(u"Issue now"_qs);
        else if (kind == u"icon")
            button = iconButton(u"print"_qs, u"Print"_qs);
        else if (kind == u"check")
            button = new QCheckBox(u"Urgent"_qs);
        else {
            auto *card = new Tappable;
            (new QVBoxLayout(card))->addWidget(new QLabel(u"Sales"_qs));
            button = card;
        }
        column->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy must exist before the key is sent, since it records only the signals emitted
        // after it was made.
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        button->setFocus();
        // keyClick sends a press and a release, so the button has finished one full press before
        // the repeated event below arrives.
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(pressed.size(), presses);

        // A held key repeats its event; the action still runs once.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
        QCOMPARE(pressed.size(), presses);
    }

    // In a dialog Enter presses the button that has the focus, not the
    // default one.
    void enterInADialogPressesTheFocusedButton()
    {
        QWidget window;
        window.show();
        auto *dialog = new QDialog(&window);
        // QDialogButtonBox makes its first accepting button the default when the dialog shows,
        // which is Ok here. If Enter went to the default button, the dialog would end as Accepted
        // and the last comparison would fail.
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        (new QVBoxLayout(dialog))->addWidget(buttons);
        // The button box only emits accepted and rejected. These two connections are what turn its
        // buttons into the dialog's exit codes.
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // The task gives the exit code once the dialog closes. It is kept in a variable so that
        // its state can be polled before the value is taken.
        auto result = openDialog(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QTRY_VERIFY(result.isReady());
        // A QCoro task can be moved but not copied, so result is given up here and must not be
        // read afterwards.
        QCOMPARE(await(std::move(result)), int(QDialog::Rejected));
    }

    // Enter in a prompt moves to its next field, and in its last one sends it.
    void enterInAPromptMovesOnThenSends_data()
    {
        QTest::addColumn<int>("fields");
        // The number of rounds, each of which types "typed" into the focused field and then
        // presses Enter.
        QTest::addColumn<int>("enters");
        QTest::addColumn<QString>("sent");  // empty: still open
        QTest::addColumn<QString>("focused");
        QTest::newRow("one field sends") << 1 << 1 << "typed" << "";
        QTest::newRow("first of two moves on") << 2 << 1 << "" << "field1";
        // The first round fills field0 and Enter moves on to field1. The second round fills field1
        // and Enter sends, which gives "typed|typed".
        QTest::newRow("last of two sends") << 2 << 2 << "typed|typed" << "";
    }
    void enterInAPromptMovesOnThenSends()
    {
        QFETCH(int, fields);
        QFETCH(int, enters);
        QFETCH(QString, sent);
        QFETCH(QString, focused);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *content = prompt(fields);
        // Nothing here sets the focus by hand, so the loop below also relies on the sheet focusing
        // its first field as it opens.
        auto result = BottomSheet::open(&window, content);
        for (int i = 0; i < enters; ++i) {
            // The focus is read again in each round, so the typing follows wherever the last Enter
            // put it. If that is not a line edit the cast gives null and the check stops the test.
            auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(box);
            QTest::keyClicks(box, u"typed"_qs);
            QTest::keyClick(box, Qt::Key_Return);
        }
        if (sent.isEmpty()) {
            // The short wait runs the event loop, so a result that arrives late is noticed.
            // Checking at once could pass before the sheet had its chance to close.
            QTest::qWait(20);
            QVERIFY(!result.isReady());
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
            return;
        }
        QTRY_VERIFY(result.isReady());
        QCOMPARE(await(std::move(result)).toString(), sent);
    }

    // Escape and the veil close a sheet or dialog at once when nothing was
    // typed; with typed text they ask first, and keeping it keeps everything.
    void escapeAsksBeforeDroppingTypedText_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<bool>("typed");
        // The answer is the object name of a button, "cancel" to keep the text or "proceed" to
        // drop it. An empty answer means that no question may appear at all.
        QTest::addColumn<QString>("answer");  // the question's button, when asked
        QTest::addColumn<bool>("closed");
        QTest::newRow("sheet, nothing typed") << "sheet" << "escape" << false << "" << true;
        QTest::newRow("sheet, typed, kept") << "sheet" << "escape" << true << "cancel" << false;
        QTest::newRow("sheet, typed, discarded") << "sheet" << "escape" << true << "proceed" << true;
        QTest::newRow("sheet veil, typed, kept") << "sheet" << "veil" << true << "cancel" << false;
        QTest::newRow("sheet veil, nothing typed") << "sheet" << "veil" << false << "" << true;
        QTest::newRow("dialog, nothing typed") << "dialog" << "escape" << false << "" << true;
        QTest::newRow("dialog, typed, kept") << "dialog" << "escape" << true << "cancel" << false;
        QTest::newRow("dialog, typed, discarded") << "dialog" << "escape" << true << "proceed" << true;
    }
    void escapeAsksBeforeDroppingTypedText()
    {
        QFETCH(QString, holder);
        QFETCH(QString, closeBy);
        QFETCH(bool, typed);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Sheet and dialog give different results, so both are reduced to one bool: true if
        // something was sent or accepted. The optional starts empty because each branch fills it
        // with its own coroutine.
        std::optional<QCoro::Task<bool>> outcome;
        // The pointer turns null if the sheet or dialog is deleted, so the check at the end fails
        // cleanly instead of touching freed memory.
        QPointer<QWidget> shell;
        if (holder == u"sheet") {
            QWidget *content = prompt(1);
            // The task comes in as a parameter and not as a capture. Parameters live in the
            // coroutine's own frame, whereas captures live in the temporary lambda, which is gone
            // while the coroutine is still waiting.
            outcome = [](QCoro::Task<QVariant> sheet) -> QCoro::Task<bool> {
                co_return (co_await std::move(sheet)).isValid();
            }(BottomSheet::open(&window, content));
            // This lookup has to come after open, because the content is inside no sheet before
            // that.
            shell = BottomSheet::of(content->findChild<QLineEdit *>());
        } else {
            auto *dialog = new QDialog(&window);
            (new QVBoxLayout(dialog))->addWidget(new QLineEdit);
            // As above, the task is a parameter so that it outlives the lambda. co_await binds
            // tighter than the comparison, so it is the awaited exit code that is compared with
            // Accepted.
            outcome = [](QCoro::Task<int> code) -> QCoro::Task<bool> {
                co_return co_await std::move(code) == QDialog::Accepted;
            }(openDialog(dialog));
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->findChild<QLineEdit *>()->setFocus();
            shell = dialog;
        }
        auto *box = shell->findChild<QLineEdit *>();
        // The text goes in as key events because setText would reset the line edit's modified
        // flag, which typing sets.
        if (typed)
            QTest::keyClicks(box, u"half a sentence"_qs);

        // The veil rows all use a sheet. Its panel rests at the bottom of the window, so a point
        // five pixels from the top left corner lands on the veil.
        if (closeBy == u"escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(shell, Qt::LeftButton, {}, QPoint(5, 5));

        if (!answer.isEmpty()) {
            QTRY_VERIFY(shownQuestion());
            QMessageBox *question = shownQuestion();
            // Keeping the text is the default, so a hasty Enter on the question loses nothing.
            QCOMPARE(question->defaultButton()->objectName(), u"cancel"_qs);
            question->findChild<QPushButton *>(answer)->click();
        } else {
            // The wait gives an unwanted question time to appear before its absence is checked.
            QTest::qWait(20);
            QVERIFY(!shownQuestion());
        }
        if (closed) {
            QTRY_VERIFY(outcome->isReady());
            // Closing this way must count as not sent: a sheet gives an invalid variant and a
            // dialog gives Rejected, and both become false.
            QVERIFY(!await(std::move(*outcome)));
            return;
        }
        QTest::qWait(20);
        QVERIFY(!outcome->isReady());
        QVERIFY(shell && shell->isVisible());
        // Every row that stays open has typed text, so the field must still hold the whole of it
        // after the question was answered with "cancel".
        QCOMPARE(box->text(), u"half a sentence"_qs);
    }

    // A closed sheet gives the focus back to what had it, or, when that went
    // away meanwhile, to the first control of the screen that opened it.
    void focusReturnsWhenASheetCloses_data()
    {
        QTest::addColumn<bool>("openerRemoved");
        QTest::addColumn<QString>("focused");
        QTest::newRow("opener still there") << false << "opener";
        // With the opener gone, the search field is the first control left in the screen, though
        // the sidebar button comes before it in the window.
        QTest::newRow("opener removed meanwhile") << true << "search";
    }
    void focusReturnsWhenASheetCloses()
    {
        QFETCH(bool, openerRemoved);
        QFETCH(QString, focused);
        QWidget window;
        // The sidebar is outside the opening screen and has no object name. If the focus fell back
        // to the first control of the whole window it would land here, and the name comparison
        // would fail.
        auto *sidebar = new QPushButton(u"Sales"_qs);
        auto *screen = new QWidget;
        auto *search = new QLineEdit(screen);
        search->setObjectName(u"search"_qs);
        auto *opener = new QPushButton(u"Record payment"_qs, screen);
        opener->setObjectName(u"opener"_qs);
        auto *screenColumn = new QVBoxLayout(screen);
        screenColumn->addWidget(search);
        screenColumn->addWidget(opener);
        auto *row = new QHBoxLayout(&window);
        row->addWidget(sidebar);
        row->addWidget(screen);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        // Active is needed, not just exposed, since hasFocus is true only for a widget in the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus();

        QWidget *content = prompt(1);
        // The sheet is opened from screen and not from window, because that is the part searched
        // for a control if the opener disappears.
        auto result = BottomSheet::open(screen, content);
        QVERIFY(content->findChild<QLineEdit *>()->hasFocus());
        if (openerRemoved)
            delete opener;
        // The field is still empty, so the dismissal closes the sheet without a question.
        BottomSheet::of(content->findChild<QLineEdit *>())->dismiss();
        QTRY_VERIFY(result.isReady());
        // This asks the window for its own focus widget, which stays known even if the window is
        // not the active one at that moment.
        QVERIFY(window.focusWidget());
        QCOMPARE(window.focusWidget()->objectName(), focused);
    }

    // A long list is one stop for Tab: the arrows move between its rows,
    // scrolling them into view, and Enter opens the focused one.
    void listRowsAreOneTabStop()
    {
        QList<Json> rows;
        // Forty rows are meant to overflow a window 400 pixels high, so reaching the last one
        // needs scrolling. Ids start at 1, so the row at index i has id i + 1.
        for (int id = 1; id <= 40; ++id)
            rows << rowOf(id);
        // The card's tap handler holds a reference to this list. It is declared before the window
        // that ends up owning the card, so it is destroyed after it.
        QList<int> opened;
        auto *search = new SearchBox(u"Search..."_qs, [](const QString &) {});
        auto *more = new QPushButton(u"More"_qs);
        auto *card = new DataCard({.rows = rows,
                                   .columns = {{.label = u"Name"_qs,
                                                .cell = [](const Json &row) -> QWidget * {
                                                    return new QLabel(QString::fromStdString(row["name"]));
                                                }}},
                                   .header = search,
                                   .onRowTap = [&opened](const Json &row) { opened << row["id"].get<int>(); },
                                   .footer = more});
        QWidget window;
        auto *scroll = columnScroll();
        scroll->setWidget(card);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.resize(1000, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QWidget *> shown = card->rowWidgets();

        // The Tab order is search field, rows, footer button. Going forward enters the list at its
        // first row and going back enters it at its last, and one more Tab either way leaves it.
        search->field()->setFocus();
        QTest::keyClick(search->field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shown.first());
        QTest::keyClick(shown.first(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), more);
        QTest::keyClick(more, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), shown.last());
        QTest::keyClick(shown.last(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), search->field());

        shown.first()->setFocus();
        // Three presses from index 0 land on index 3, and the Up that follows gives index 2. Each
        // key goes to whichever row has the focus by then.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), shown[3]);
        QTest::keyClick(shown[3], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), shown[2]);
        QTest::keyClick(shown[2], Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), shown.last());
        // The visible region is empty for a row that is scrolled out of sight, so this shows that
        // End scrolled as well as moved the focus.
        QVERIFY(!shown.last()->visibleRegion().isEmpty());
        // Down on the last row must stay there. It neither wraps to the first row nor steps out to
        // the footer button.
        QTest::keyClick(shown.last(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), shown.last());
        QTest::keyClick(shown.last(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), shown.first());
        QVERIFY(!shown.first()->visibleRegion().isEmpty());
        QTest::keyClick(shown.first(), Qt::Key_Down);
        QTest::keyClick(shown[1], Qt::Key_Return);
        // Home and one Down put the focus on index 1, whose id is 2. The list holds that id alone,
        // so none of the earlier arrow or Tab moves opened a row.
        QTRY_COMPARE(opened, QList<int>{2});
    }
};

// This creates a full QApplication, which widgets need. The .moc include follows because a
// Q_OBJECT class declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
