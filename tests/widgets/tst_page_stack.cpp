// The navigation primitives every screen builds on: pages pushed and awaited
// on the stack, dialogs and bottom sheets awaited the same way.

#include "components/bottom_sheet.h"
#include "components/dialogs.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/pending.h"
#include "l10n/language_catalog.h"
#include "support/await.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// A page as screens build them: a header with the back button, one field.
QWidget *page(const QString &title)
{
    // The field gives each page something that can take the focus. Its name is the title plus
    // "Field", and the page itself carries the title as its name, which is how the tests tell
    // pages apart.
    auto *field = new QLineEdit;
    field->setObjectName(title + u"Field"_qs);
    auto *result = new AppPage({.title = title, .children = {field}});
    result->setObjectName(title);
    return result;
}

// A window holding a stack with a root page.
struct Shell {
    // The layout makes the window the parent of the stack, so destroying the window destroys the
    // stack too. That is why the plain pointer is never deleted here.
    QWidget window;
    PageStack *stack = new PageStack;

    Shell()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        stack->setRoot(page(u"home"_qs));
        window.resize(900, 600);
        window.show();
    }
};

// Runs a task without waiting for it, keeping what it gives back.
template <typename T>
struct Outcome {
    // This stays empty until the task has finished, so tests wait for done before they read it.
    std::optional<T> value;
    bool done = false;
};

// Both arguments are taken by value and so live in the coroutine's frame. The shared outcome
// therefore stays valid even if the test has already let go of its own copy.
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    // The value is stored before done is set, so whoever sees done can read the value.
    outcome->value = co_await task;
    outcome->done = true;
}

template <typename T>
std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    // A QCoro task starts running at once, up to its first real wait, so the pushed page or opened
    // dialog is there when start returns. Dropping the returned task does not stop it, and the
    // outcome is filled in later.
    keep(std::move(task), outcome);
    return outcome;
}

QWidget *sheetContent(QList<QPushButton *> &buttons)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The order matters to the callers: buttons[1] is "card", and the Tab test counts through the
    // three in this order.
    for (const QString &name : {u"cash"_qs, u"card"_qs, u"transfer"_qs}) {
        auto *choice = new QPushButton(name);
        choice->setObjectName(name);
        // The sheet is looked up when the button is clicked, because at this point the content is
        // not in one yet.
        QObject::connect(choice, &QPushButton::clicked, choice,
                         [choice, name] { BottomSheet::of(choice)->finish(name); });
        column->addWidget(choice);
        buttons.append(choice);
    }
    return content;
}

// A form that opens a picker and awaits it.
QCoro::Task<QVariant> pickThenSave(PageStack *stack, QStringList *order)
{
    // Both pointers are used again after the wait, so the stack and the list must outlive this
    // coroutine.
    const QVariant picked = co_await stack->push(page(u"picker"_qs));
    order->append(u"picked "_qs + picked.toString());
    co_return QVariant(picked.toString() + u" saved"_qs);
}

// A screen that opens a form and awaits it; the form opens a picker.
QCoro::Task<QVariant> openFormThenPicker(PageStack *stack, QStringList *order)
{
    // The push runs right away and puts the form on the stack before the picker. Its task is only
    // kept here, and is awaited after the picker has closed and the form has been popped.
    QCoro::Task<QVariant> formClosed = stack->push(page(u"form"_qs));
    const QVariant picked = co_await pickThenSave(stack, order);
    // With "item 7" picked, the form is popped with "item 7 saved", and that is what the awaited
    // task below gives back.
    stack->pop(picked);
    const QVariant saved = co_await formClosed;
    order->append(u"form gave "_qs + saved.toString());
    co_return saved;
}

// A page holding unsaved work: it answers whether it may close when the test
// says so, and counts the questions.
class GuardedPage : public QWidget, public LeaveGuard {
public:
    explicit GuardedPage(const QString &name)
    {
        setObjectName(name);
        auto *column = new QVBoxLayout(this);
        // The guard sits on the outer widget that is pushed, while the ordinary page inside it is
        // named "formPage" for a guard called "form".
        column->addWidget(page(name + u"Page"_qs));
    }

    QCoro::Task<bool> confirmLeave() override
    {
        // The question is counted before the wait, so tests can see that it was asked while it is
        // still unanswered.
        ++asked;
        // Each question gets a fresh Pending, since the previous one has already been resolved.
        // The refused row needs this, as it asks the same page twice.
        _answer = Pending<bool>();
        co_return co_await *_answer;
    }

    // This may be called only after confirmLeave has run, because the optional is empty until then
    // and must not be dereferenced.
    void answer(bool agreed) { _answer->resolve(agreed); }

    int asked = 0;

private:
    std::optional<Pending<bool>> _answer;
};

} // namespace

class TestPageStack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pushedPageResolvesWithItsResult();
    void nestedPagesCloseInOrder();
    void destroyedPageResolvesEmpty_data();
    void destroyedPageResolvesEmpty();
    void stackDestroyedResolvesEveryPage();
    void backButtonFollowsTheStack();
    void goingBackGivesTheDeclaredResult();
    void newRootClosesEveryPage();
    void goingBackAsksAGuardedPage_data();
    void goingBackAsksAGuardedPage();
    void mayLeaveAsksFromTheTop();
    void focusReturnsWhereItWas();
    void dialogResolvesWithItsCode_data();
    void dialogResolvesWithItsCode();
    void bottomSheetGivesTheChoice();
    void bottomSheetDismissals_data();
    void bottomSheetDismissals();
    void bottomSheetKeepsTheFocus();
};

void TestPageStack::initTestCase()
{
    Fonts::load();
    LanguageCatalog::apply(LEn);
    QuibelTheme::apply(*qApp, Brightness::Light);
    // Without a slide the tests can check a sheet's position and focus right after it opens.
    BottomSheet::setSlideTime(0ms);
}

void TestPageStack::pushedPageResolvesWithItsResult()
{
    Shell shell;
    // The root counts towards the depth, so a depth of 1 means there is nothing to go back to.
    QCOMPARE(shell.stack->depth(), 1);
    QVERIFY(!shell.stack->canGoBack());

    // The QPointer makes it possible to see the page being deleted without touching it afterwards.
    QPointer<QWidget> form = page(u"form"_qs);
    const auto saved = start(shell.stack->push(form));
    QCOMPARE(shell.stack->currentPage(), form.data());
    QVERIFY(form->isVisible());
    QVERIFY(shell.stack->canGoBack());
    QVERIFY(!saved->done);

    shell.stack->pop(true);
    // The page is hidden by the time pop returns, but the awaiting side may resume later, so the
    // result is polled while visibility is checked directly.
    QVERIFY(!form->isVisible());
    QTRY_VERIFY(saved->done);
    QCOMPARE(saved->value->toBool(), true);
    QCOMPARE(shell.stack->currentPage()->objectName(), u"home"_qs);
    // The stack deletes what it closed.
    QTRY_VERIFY(form.isNull());

    // The root page stays whatever is asked.
    shell.stack->pop(false);
    QCOMPARE(shell.stack->depth(), 1);
}

void TestPageStack::nestedPagesCloseInOrder()
{
    Shell shell;
    QStringList order;
    const auto outcome = start(openFormThenPicker(shell.stack, &order));
    // Home, form and picker are all on the stack as soon as start returns, with no event loop
    // needed in between.
    QCOMPARE(shell.stack->depth(), 3);
    QCOMPARE(shell.stack->currentPage()->objectName(), u"picker"_qs);

    shell.stack->pop(u"item 7"_qs);
    QTRY_VERIFY(outcome->done);
    // The picker's waiter must resume first, since the form's result is made from what it gave.
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(order, (QStringList{u"picked item 7"_qs, u"form gave item 7 saved"_qs}));
    QCOMPARE(shell.stack->depth(), 1);
    QCOMPARE(shell.stack->currentPage()->objectName(), u"home"_qs);
}

void TestPageStack::destroyedPageResolvesEmpty_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::newRow("the top page") << true;
    QTest::newRow("a page under another") << false;
}

void TestPageStack::destroyedPageResolvesEmpty()
{
    QFETCH(bool, onTop);
    Shell shell;
    QWidget *lower = page(u"lower"_qs);
    const auto lowerResult = start(shell.stack->push(lower));
    QWidget *upper = page(u"upper"_qs);
    const auto upperResult = start(shell.stack->push(upper));

    // The spy is made after both pushes, so the single signal expected below belongs to the
    // deletion alone.
    QSignalSpy changed(shell.stack, &PageStack::changed);
    // The page is deleted behind the stack's back, not popped. The stack must drop it from three
    // pages to two and resolve its task with an invalid value, so that nobody waits for ever.
    delete (onTop ? upper : lower);
    QTRY_VERIFY(onTop ? upperResult->done : lowerResult->done);
    QVERIFY(!(onTop ? upperResult : lowerResult)->value->isValid());
    QCOMPARE(shell.stack->depth(), 2);
    QCOMPARE(changed.size(), 1);
    // Losing the top page brings the one beneath into view, while losing a covered page leaves the
    // top one where it was.
    QCOMPARE(shell.stack->currentPage(), onTop ? lower : upper);
    QVERIFY(shell.stack->currentPage()->isVisible());
    QVERIFY(!(onTop ? lowerResult : upperResult)->done);

    // The argument is the result for the closed page, not a number of pages. Only one page besides
    // the root is left, and closing it finishes the other task.
    shell.stack->pop(1);
    QTRY_VERIFY(lowerResult->done && upperResult->done);
}

void TestPageStack::stackDestroyedResolvesEveryPage()
{
    // The shell is held by pointer so it can be destroyed in mid-test. The outcomes are separate
    // shared objects and can still be read afterwards.
    auto shell = std::make_unique<Shell>();
    const auto first = start(shell->stack->push(page(u"a"_qs)));
    const auto second = start(shell->stack->push(page(u"b"_qs)));
    shell.reset();
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(!first->value->isValid() && !second->value->isValid());
}

void TestPageStack::backButtonFollowsTheStack()
{
    Shell shell;
    auto *home = qobject_cast<AppPage *>(shell.stack->currentPage());
    // The root has nowhere to go back to, so its button stays hidden, and the check is repeated
    // after the form has closed.
    QVERIFY(!home->header()->backButton()->isVisible());

    auto *form = qobject_cast<AppPage *>(page(u"form"_qs));
    const auto closed = start(shell.stack->push(form));
    BackButton *back = form->header()->backButton();
    QTRY_VERIFY(back->isVisible());
    // The toolkit's own word for the Back key, in the current language.
    QCOMPARE(back->text(), QKeySequence(Qt::Key_Back).toString(QKeySequence::NativeText));
    QCOMPARE(back->accessibleName(), back->text());
    QCOMPARE(back->objectName(), u"back"_qs);

    back->setFocus();
    QTest::keyClick(back, Qt::Key_Space);
    QTRY_VERIFY(closed->done);
    // No back result was declared for this page, so going back gives an invalid value.
    QVERIFY(!closed->value->isValid());
    QCOMPARE(shell.stack->depth(), 1);
    QVERIFY(!home->header()->backButton()->isVisible());

    // A bar has the same button.
    auto *barPage = new QWidget;
    auto *column = new QVBoxLayout(barPage);
    auto *bar = new PageBar(u"Point of sale"_qs);
    column->addWidget(bar);
    const auto barClosed = start(shell.stack->push(barPage));
    QTRY_VERIFY(bar->backButton()->isVisible());
    QCOMPARE(bar->height(), 76);
    bar->backButton()->click();
    QTRY_VERIFY(barClosed->done);
}

void TestPageStack::goingBackGivesTheDeclaredResult()
{
    Shell shell;
    QWidget *detail = page(u"detail"_qs);
    const auto closed = start(shell.stack->push(detail));
    // The detail screen changed its record: going back says so.
    shell.stack->setBackResult(detail, true);
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    detail->findChild<QLineEdit *>()->setFocus();
    // The keys are the platform's own sequence for Back and are sent to the focused field, so the
    // window has to be active first.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Back);
    QTRY_VERIFY(closed->done);
    QCOMPARE(closed->value->toBool(), true);

    // At the root the same keys do nothing.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Back);
    QCOMPARE(shell.stack->depth(), 1);
}

void TestPageStack::newRootClosesEveryPage()
{
    Shell shell;
    QPointer<QWidget> oldRoot = shell.stack->currentPage();
    const auto open = start(shell.stack->push(page(u"form"_qs)));
    shell.stack->setRoot(page(u"reports"_qs));
    QTRY_VERIFY(open->done);
    // Replacing the root closes the open form with no result, just as if it had been destroyed.
    QVERIFY(!open->value->isValid());
    QCOMPARE(shell.stack->depth(), 1);
    QCOMPARE(shell.stack->currentPage()->objectName(), u"reports"_qs);
    // The old root goes too: setRoot replaces the whole stack, not just what was above the root.
    QTRY_VERIFY(oldRoot.isNull());
}

void TestPageStack::goingBackAsksAGuardedPage_data()
{
    QTest::addColumn<bool>("agreed");
    QTest::newRow("agreed: closes with its back result") << true;
    QTest::newRow("refused: stays open") << false;
}

void TestPageStack::goingBackAsksAGuardedPage()
{
    QFETCH(bool, agreed);
    Shell shell;
    auto *form = new GuardedPage(u"form"_qs);
    // The refused row checks that the page still exists, which a plain pointer could not tell.
    const QPointer<GuardedPage> alive(form);
    const auto closed = start(shell.stack->push(form));
    shell.stack->setBackResult(form, u"back"_qs);
    shell.stack->goBack();
    // The question is asked inside goBack itself, so no waiting is needed before the count is
    // read.
    QCOMPARE(form->asked, 1);
    // A second Back while the question is open asks nothing more.
    shell.stack->goBack();
    QCOMPARE(form->asked, 1);
    QCOMPARE(shell.stack->depth(), 2);
    // Agreeing closes the page with the value declared by setBackResult. Refusing must leave both
    // the page and its waiting task as they were.
    form->answer(agreed);
    if (agreed) {
        QTRY_VERIFY(closed->done);
        QCOMPARE(closed->value->toString(), u"back"_qs);
        QCOMPARE(shell.stack->depth(), 1);
        return;
    }
    QTest::qWait(20);
    QVERIFY(!closed->done);
    QVERIFY(alive);
    QCOMPARE(shell.stack->currentPage(), form);
    shell.stack->goBack();  // and it asks again next time
    QCOMPARE(form->asked, 2);
    // The last agreement closes the page, so the task does not stay pending when the test ends.
    form->answer(true);
    QTRY_VERIFY(closed->done);
}

// The menu asks every open page before it replaces them, the top one first,
// and stops at the first that refuses.
void TestPageStack::mayLeaveAsksFromTheTop()
{
    Shell shell;
    auto *lower = new GuardedPage(u"lower"_qs);
    auto *upper = new GuardedPage(u"upper"_qs);
    start(shell.stack->push(lower));
    // This page has no guard, so it must be passed over without stopping the walk down to the
    // lower one.
    start(shell.stack->push(page(u"plain"_qs)));
    start(shell.stack->push(upper));
    auto refused = start(shell.stack->mayLeave());
    QCOMPARE(upper->asked, 1);
    QCOMPARE(lower->asked, 0);
    upper->answer(false);
    QTRY_VERIFY(refused->done);
    QCOMPARE(*refused->value, false);
    // The refusal ends the walk, so the lower page is still not asked once the task has finished.
    QCOMPARE(lower->asked, 0);

    auto agreed = start(shell.stack->mayLeave());
    upper->answer(true);
    // The upper page's answer has to resume the task before the lower page is asked. Waiting for
    // the count also makes sure there is a question open when lower is answered below.
    QTRY_COMPARE(lower->asked, 1);
    QVERIFY(!agreed->done);
    lower->answer(true);
    QTRY_VERIFY(agreed->done);
    QCOMPARE(*agreed->value, true);
    // Asking closes nothing: the menu replaces the pages itself.
    QCOMPARE(shell.stack->depth(), 4);
}

void TestPageStack::focusReturnsWhereItWas()
{
    Shell shell;
    // QApplication::focusWidget gives null while no window of the application is active.
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    auto *homeField = shell.stack->currentPage()->findChild<QLineEdit *>();
    homeField->setFocus();
    QWidget *form = page(u"form"_qs);
    const auto closed = start(shell.stack->push(form));
    // Keyboard users start inside the page that opened.
    QVERIFY(form->isAncestorOf(QApplication::focusWidget()));
    shell.stack->pop();
    QCOMPARE(QApplication::focusWidget(), homeField);
}

void TestPageStack::dialogResolvesWithItsCode_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    QTest::newRow("accepted") << "accept" << int(QDialog::Accepted);
    QTest::newRow("rejected with Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("own code") << "done" << 7;
    // Destroying an open dialog counts as Rejected, so the caller resumes with an ordinary code
    // and is not left waiting.
    QTest::newRow("destroyed while open") << "delete" << int(QDialog::Rejected);
}

void TestPageStack::dialogResolvesWithItsCode()
{
    QFETCH(QString, how);
    QFETCH(int, code);
    QWidget window;
    window.resize(400, 300);
    window.show();
    auto *dialog = new QDialog(&window);
    auto *field = new QLineEdit(dialog);
    const auto outcome = start(openDialog(dialog));
    QVERIFY(dialog->isVisible());
    // The test never sets the modality, so openDialog must have done it.
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(!outcome->done);

    if (how == u"accept") {
        field->setText(u"kept"_qs);
        dialog->accept();
    } else if (how == u"escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == u"done") {
        // Seven is neither Accepted nor Rejected, so it shows that the exit code is passed on
        // unchanged and not reduced to yes or no.
        dialog->done(7);
    } else {
        delete dialog;
    }
    QTRY_VERIFY(outcome->done);
    QCOMPARE(*outcome->value, code);
    // The caller still owns the dialog and reads what was typed.
    if (how == u"accept")
        QCOMPARE(field->text(), u"kept"_qs);
}

void TestPageStack::bottomSheetGivesTheChoice()
{
    Shell shell;
    QList<QPushButton *> buttons;
    const auto chosen = start(BottomSheet::open(shell.stack, sheetContent(buttons)));
    auto *sheet = shell.window.findChild<BottomSheet *>();
    QVERIFY(sheet);
    // The sheet is opened from the stack but covers the whole window, so its veil lies over
    // everything in it.
    QCOMPARE(sheet->geometry(), shell.window.rect());
    // The panel rests at the bottom of the window.
    auto *panel = sheet->findChild<QWidget *>(u"bottomSheetPanel"_qs);
    // QRect's bottom is top + height - 1, so in a window 600 high a panel that touches the lower
    // edge ends at 599.
    QCOMPARE(panel->geometry().bottom(), shell.window.height() - 1);
    QVERIFY(panel->height() < shell.window.height());

    QPointer<BottomSheet> watched = sheet;
    buttons[1]->click();
    QTRY_VERIFY(chosen->done);
    QCOMPARE(chosen->value->toString(), u"card"_qs);
    QTRY_VERIFY(watched.isNull());
}

void TestPageStack::bottomSheetDismissals_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("a click on the veil") << "veil";
    QTest::newRow("destroyed") << "delete";
}

void TestPageStack::bottomSheetDismissals()
{
    QFETCH(QString, how);
    Shell shell;
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    QList<QPushButton *> buttons;
    const auto chosen = start(BottomSheet::open(shell.stack, sheetContent(buttons)));
    auto *sheet = shell.window.findChild<BottomSheet *>();
    // Only these three ways of closing are tried, and none gives a value. The veil is clicked near
    // its top left corner, away from the panel at the bottom.
    if (how == u"escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == u"veil")
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    else
        delete sheet;
    QTRY_VERIFY(chosen->done);
    QVERIFY(!chosen->value->isValid());
    QTRY_VERIFY(!shell.window.findChild<BottomSheet *>());
}

void TestPageStack::bottomSheetKeepsTheFocus()
{
    Shell shell;
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    auto *homeField = shell.stack->currentPage()->findChild<QLineEdit *>();
    homeField->setFocus();
    QList<QPushButton *> buttons;
    const auto chosen = start(BottomSheet::open(shell.stack, sheetContent(buttons)));
    // The first button has the focus right after opening, which is the starting point for the
    // counting below.
    QCOMPARE(QApplication::focusWidget(), buttons[0]);
    // Tab goes round the sheet and never reaches the page beneath.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Five Tabs over three buttons go 1, 2, 0, 1, 2 and end on index 2. One step back then gives
    // index 1, "card", which Space presses.
    QCOMPARE(QApplication::focusWidget(), buttons[(0 + 5) % 3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), buttons[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(chosen->done);
    QCOMPARE(chosen->value->toString(), u"card"_qs);
    // When the sheet has closed, the focus is back on the field that had it before.
    QCOMPARE(QApplication::focusWidget(), homeField);
}

QTEST_MAIN(TestPageStack)
#include "tst_page_stack.moc"
