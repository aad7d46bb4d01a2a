// The invoice editor as a person uses it: choosing from the local records,
// saving through the outbox (never twice), the customer's credit limit and
// the keyboard.

#include "components/choice_box.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/repo.h"
#include "core/sync_engine.h"
#include "resources/session.h"
#include "screens/invoices/invoice_editor.h"
#include "support/await.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/json_compare.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Puts the records into the local store, where the editor's choice boxes find them. It has to run
// before the editor is built in these tests, and the tests then choose by position: index 1 is the
// first record offered.
void fillReferences(Session &session)
{
    session.putRows(QStringLiteral("contacts"),
                    {parse(R"({"id": 1, "name": {"en": "Nile Traders", "ar": "تجار النيل"}, "is_customer": true,
                               "currency": "EGP"})"),
                     parse(R"({"id": 2, "name": "Delta Mills", "is_supplier": true})")});
    // One sack costs 115 × 12 = 1380, since the unit has no price of its own.
    session.putRows(QStringLiteral("items"),
                    {parse(R"({"id": 10, "name": "Flour", "sale_price": 115, "sales_tax_id": 1,
                               "units": [{"id": 4, "name": "Sack", "factor": 12}]})")});
    // The price already includes this tax, so adding it to a line leaves the total alone and
    // lowers the subtotal: 115 is 100 plus 15.
    session.putRows(QStringLiteral("taxes"), {parse(R"({"id": 1, "name": "VAT", "rate": 15, "price_includes": true})")});
}

// The editor opened on a page stack in a window, as the invoice list opens it.
struct EditorWindow {
    QWidget frame;
    // The layout below makes the frame the parent of the stack, so the frame deletes it.
    PageStack *stack = new PageStack;
    // Becomes null by itself when the editor is destroyed. The tests wait for that as the sign
    // that saving has finished and the page has closed.
    QPointer<InvoiceEditor> editor;

    EditorWindow(AppState &state, const QString &kind, std::optional<Json> original = std::nullopt, int width = 1200)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        // A plain page lies beneath the editor, so the stack has something to return to when the
        // editor closes.
        stack->setRoot(new QWidget);
        editor = new InvoiceEditor(state, kind, std::move(original));
        // The result with which the page closes is of no interest here, hence the empty callback.
        QCoro::connect(stack->push(editor), stack, [](const QVariant &) {});
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, 800);
        frame.show();
        frame.activateWindow();
        // Keyboard focus is reported for the active window, so the focus checks in the keyboard
        // test depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
    }

    // Looks a widget up by object name and type. It gives null for a wrong type as well as a
    // missing name, and also once the editor has closed. Names of line fields end in the line's
    // index from zero, as in price.0.
    template <typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return editor ? editor->findChild<Widget *>(name) : nullptr;
    }

    void choose(const QString &box, int index) const { chooseIn(editor, box, index); }
    void type(const QString &box, const QString &text) const { typeIn(editor, box, text); }

    // Clicks directly, without the mouse. As click() does nothing on a disabled button, a press at
    // that moment has no effect, just as it would for a person.
    void press(const QString &button) const
    {
        auto *widget = find<QPushButton>(button);
        QVERIFY2(widget, qPrintable(button));
        widget->click();
    }
};

// Gives the queued operations of the current company, without their keys. The session must have a
// company, since its id is dereferenced unchecked.
QList<Json> outbox(Session &session)
{
    QList<Json> operations;
    for (const auto &[key, value] : session.db->records(LocalDb::outboxStore(*session.state->companyId())))
        operations << value;
    return operations;
}

// Gives an empty string when no message is shown, so a comparison fails with a readable difference
// instead of a null access.
QString messageShown(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? withoutIsolates(bar->text()) : QString();
}

// Gives null while no dialog is open, which lets the tests poll it until one appears. Hidden
// dialogs are passed over, as a closed one can still exist for a while.
QDialog *visibleDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestInvoiceEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedThroughTheOutbox();
    void requiredBeforeAnythingIsQueued();
    void secondPressWhileSavingDoesNothing();
    void creditLimit_data();
    void creditLimit();
    void keyboard();
    void returnAgainstAnInvoice();
    void screenshots();
};

// Follows one sale from the choices on screen to its two results: one operation in the outbox, and
// a row in the local invoices that can be listed before the server has answered.
void TestInvoiceEditor::savedThroughTheOutbox()
{
    Session session;
    // Every request gets this answer, and a null limit lets the posting go ahead without a dialog.
    session.script([](const RecordedRequest &) { return ScriptedReply::json(R"({"limit": null})"); });
    fillReferences(session);
    EditorWindow window(*session.state, QStringLiteral("sales_invoice"));
    window.choose(QStringLiteral("contact"), 1);
    window.choose(QStringLiteral("item.0"), 1);
    QCOMPARE(window.find<QLineEdit>(QStringLiteral("price.0"))->text(), QStringLiteral("115"));
    window.choose(QStringLiteral("unit.0"), 1);  // a sack of 12
    QCOMPARE(window.find<QLineEdit>(QStringLiteral("price.0"))->text(), QStringLiteral("1380"));
    // Two sacks come to 2 × 1380 = 2760. The tax is included, so the subtotal is 2760 / 1.15 =
    // 2400.
    window.type(QStringLiteral("qty.0"), QStringLiteral("2"));
    QCOMPARE(window.find<QLabel>(QStringLiteral("total"))->text().contains(u"2,760.00"), true);
    QVERIFY(window.find<QLabel>(QStringLiteral("subtotal"))->text().contains(u"2,400.00"));

    window.press(QStringLiteral("saveAndPost"));
    QVERIFY(QTest::qWaitFor([&] { return !window.editor; }, 5000));
    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    QCOMPARE(json::text(json::member(operations[0], "type")), QStringLiteral("invoice.create"));
    // The date is taken from today(), the day the editor fills in by itself. Neither the total nor
    // the customer's EGP is part of what is sent.
    QCOMPARE_JSON(json::member(operations[0], "data"), Json::parse(R"({"kind": "sales_invoice", "contact_id": 1,
        "date": ")" + today().toStdString() + R"(", "lines": [{"item_id": 10, "unit_id": 4, "qty": 2, "price": 1380,
        "tax_ids": [1]}], "post": true})"));
    // The local row does carry a total, worked out on the device, and is marked with _local.
    const QList<Json> rows = session.state->repo().all(QStringLiteral("invoices"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(json::text(json::member(rows[0], "total")), QStringLiteral("2760.00"));
    QCOMPARE(json::text(json::member(rows[0], "status")), QStringLiteral("posted"));
    QVERIFY(json::member(rows[0], "_local") == true);
    // The message is looked for from the frame because the editor no longer exists at this point.
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Saved"));
}

// Tries a save with a line but no supplier, then one with a supplier but a blank line. Both have
// to leave the editor open and the outbox empty.
void TestInvoiceEditor::requiredBeforeAnythingIsQueued()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    fillReferences(session);
    EditorWindow window(*session.state, QStringLiteral("purchase_bill"));
    window.type(QStringLiteral("description.0"), QStringLiteral("Freight"));
    window.press(QStringLiteral("saveAsDraft"));  // no supplier yet
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Required"));
    // Index 1 is Delta Mills here, whereas on a sales invoice it is Nile Traders: the box offers
    // the contacts that fit the kind of document. The last check of this test confirms it.
    window.choose(QStringLiteral("contact"), 1);
    window.type(QStringLiteral("description.0"), QStringLiteral("   "));
    window.press(QStringLiteral("saveAsDraft"));  // no usable line
    QVERIFY(window.editor);
    QVERIFY(outbox(session).isEmpty());
    QCOMPARE(window.find<ChoiceBox>(QStringLiteral("contact"))->itemText(1), QStringLiteral("Delta Mills"));
}

// Saving waits for the credit check, and in that gap a second press could queue the invoice again.
// The test presses the button twice and then uses the keyboard shortcut while the first save is
// still waiting.
void TestInvoiceEditor::secondPressWhileSavingDoesNothing()
{
    Session session;
    session.script([](const RecordedRequest &) {
        // The delay of 200 ms keeps the first save open during the further presses. The limit of
        // 100000 is far above the 115 of the invoice, so no dialog interferes.
        return ScriptedReply{.body = R"({"limit": 100000, "mode": "warn", "currency": "EGP", "exposure": 0})",
                             .delay = std::chrono::milliseconds(200)};
    });
    fillReferences(session);
    EditorWindow window(*session.state, QStringLiteral("sales_invoice"));
    window.choose(QStringLiteral("contact"), 1);
    window.choose(QStringLiteral("item.0"), 1);
    window.press(QStringLiteral("saveAndPost"));
    window.press(QStringLiteral("saveAndPost"));
    QTest::keySequence(window.editor, QKeySequence::Save);
    QVERIFY(QTest::qWaitFor([&] { return !window.editor; }, 5000));
    // One operation shows that nothing was saved twice, and the single credit request below shows
    // that the later presses did not even start a check.
    QCOMPARE(outbox(session).size(), 1);
    int creditChecks = 0;
    // Other requests may have reached the server too, so the credit checks are picked out by the
    // end of their path.
    for (const RecordedRequest &request : session.server.requests)
        creditChecks += request.url.path().endsWith(u"/credit") ? 1 : 0;
    QCOMPARE(creditChecks, 1);
}

// An empty dialogChoice means that no button is to be pressed, and an empty error that the message
// is not compared. The column queued says whether the invoice must reach the outbox.
void TestInvoiceEditor::creditLimit_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("dialogChoice");  // the button pressed when a dialog opens
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QString>("error");

    // The document is 115.00 EGP (the customer's currency); exposure 900.
    const QByteArray over = R"({"limit": 1000, "currency": "EGP", "exposure": 900, "mode": ")";
    // 900 outstanding plus 115 makes 1,015, which is over the limit of 1,000. In block mode there
    // is no dialog to answer, just the message.
    QTest::newRow("block stops the posting") << over + R"(block"})" << 200 << true << QString() << false
        << "This invoice takes the customer over their credit limit (1,000.00). Outstanding now 900.00; after this "
           "invoice 1,015.00.";
    // In warn mode the same figures open a dialog, and its answer alone decides whether the
    // invoice is queued.
    QTest::newRow("warn, post anyway") << over + R"(warn"})" << 200 << true << "Post anyway" << true << QString();
    QTest::newRow("warn, cancel") << over + R"(warn"})" << 200 << true << "Cancel" << false << QString();
    // The answer would block a posting, so the draft getting through shows that the limit does not
    // apply to it.
    QTest::newRow("a draft is never checked") << over + R"(block"})" << 200 << false << QString() << true << QString();
    QTest::newRow("off") << over + R"(off"})" << 200 << true << QString() << true << QString();
    // 900 USD and 115 EGP cannot be added up, so the limit is not applied even in block mode.
    QTest::newRow("another currency") << QByteArray(R"({"limit": 1000, "currency": "USD", "exposure": 900,
        "mode": "block"})") << 200 << true << QString() << true << QString();
    // 900 + 115 equals the limit of 1015, and that is still allowed: an invoice has to exceed the
    // limit to be stopped.
    QTest::newRow("exactly at the limit") << QByteArray(R"({"limit": 1015, "currency": "EGP", "exposure": 900,
        "mode": "block"})") << 200 << true << QString() << true << QString();
    QTest::newRow("no limit") << QByteArray(R"({"limit": null, "mode": "block"})") << 200 << true << QString() << true
                              << QString();
    // A failed check counts as no objection, so a server in trouble does not keep an invoice out
    // of the outbox.
    QTest::newRow("the check failing never blocks") << QByteArray(R"({"message": "down"})") << 500 << true << QString()
                                                    << true << QString();
}

void TestInvoiceEditor::creditLimit()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(bool, post);
    QFETCH(QString, dialogChoice);
    QFETCH(bool, queued);
    QFETCH(QString, error);
    Session session;
    // The reply refers to answer and status instead of copying them. Both are declared before the
    // session and so outlive it.
    session.script([&](const RecordedRequest &) { return ScriptedReply::json(answer, status); });
    fillReferences(session);
    EditorWindow window(*session.state, QStringLiteral("sales_invoice"));
    window.choose(QStringLiteral("contact"), 1);
    window.type(QStringLiteral("description.0"), QStringLiteral("Consulting"));
    window.type(QStringLiteral("price.0"), QStringLiteral("115"));
    window.find<QPushButton>(QStringLiteral("tax.0.1"))->click();  // included: the total stays 115
    window.press(post ? QStringLiteral("saveAndPost") : QStringLiteral("saveAsDraft"));

    // The dialog opens after the server's answer has arrived, so it is waited for, then checked
    // for the explanation and answered by the visible text of its button.
    if (!dialogChoice.isEmpty()) {
        QDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = visibleDialog()) != nullptr; }, 5000));
        bool explained = false;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            explained |= withoutIsolates(label->text()).contains(u"over their credit limit (1,000.00)");
        QVERIFY(explained);
        QPushButton *choice = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == dialogChoice)
                choice = button;
        QVERIFY2(choice, qPrintable(dialogChoice));
        choice->click();
    }
    // A queued invoice shows by the editor closing. A refused one leaves it open, so the wait is
    // for a request to have reached the server and for no dialog to be visible.
    if (queued)
        QVERIFY(QTest::qWaitFor([&] { return !window.editor; }, 5000));
    else
        QVERIFY(QTest::qWaitFor([&] { return session.server.requests.size() > 0 && !visibleDialog(); }, 5000));
    QTest::qWait(50);  // nothing more is on its way
    // Checked in both cases: a refusal must leave nothing behind, and an acceptance exactly one
    // operation.
    QCOMPARE(outbox(session).size(), queued ? 1 : 0);
    if (!error.isEmpty())
        QCOMPARE(messageShown(&window.frame), error);
}

// Covers working without a mouse: Enter at the end of a line starts the next, Tab and Shift+Tab
// follow the fields, and Escape does not throw away typed text unasked.
void TestInvoiceEditor::keyboard()
{
    Session session;
    fillReferences(session);
    EditorWindow window(*session.state, QStringLiteral("sales_invoice"));
    auto *discount = window.find<QLineEdit>(QStringLiteral("discount.0"));
    discount->setFocus();
    QTest::keyClick(discount, Qt::Key_Return);
    // Both checks are retried, since the new line and the move of the focus into it need not be
    // done when the key event returns.
    QTRY_VERIFY(window.find<ChoiceBox>(QStringLiteral("item.1")));
    QTRY_COMPARE(QApplication::focusWidget(), window.find<ChoiceBox>(QStringLiteral("item.1")));

    // Tab goes through a line as it is drawn, and on to the next line.
    auto *qty = window.find<QLineEdit>(QStringLiteral("qty.0"));
    qty->setFocus();
    QTest::keyClick(qty, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.find<QLineEdit>(QStringLiteral("price.0")));
    // Two steps lead from the price to the tax button, because the discount field lies between
    // them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.find<QPushButton>(QStringLiteral("tax.0.1")));
    // The tax button is the last stop of the first line, so Tab has to cross into the line that
    // Enter added above. Shift+Tab then has to cross back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.find<ChoiceBox>(QStringLiteral("item.1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window.find<QPushButton>(QStringLiteral("tax.0.1")));

    // Something was typed: Escape asks before leaving.
    window.type(QStringLiteral("description.1"), QStringLiteral("Note"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QDialog *question = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (question = visibleDialog()) != nullptr; }, 5000));
    // Rejecting the question means staying. The short wait lets the event loop run, so an editor
    // that closed by mistake would be gone before the check.
    question->reject();
    QTest::qWait(20);
    QVERIFY(window.editor);
}

// Opens the editor with an original, reduces the quantity and checks that the link to the original
// survives into the queued operation.
void TestInvoiceEditor::returnAgainstAnInvoice()
{
    Session session;
    fillReferences(session);
    const Json original = parse(R"({"id": 41, "number": "INV-000041", "kind": "sales_invoice", "contact_id": 1,
        "lines": [{"item_id": 10, "qty": 3, "price": 115, "tax_ids": [1]}]})");
    EditorWindow window(*session.state, QStringLiteral("sales_return"), original);
    // The kind is fixed by the original, so there is no button to switch it, and a reason can be
    // entered instead.
    QVERIFY(!window.find<QPushButton>(QStringLiteral("kind_sales_invoice")));
    QVERIFY(window.find<QWidget>(QStringLiteral("reason")));
    QCOMPARE(window.find<ChoiceBox>(QStringLiteral("item.0"))->currentText(), QStringLiteral("Flour"));
    // The three pieces come to 3 × 115 = 345, with the tax already included in the price.
    QVERIFY(window.find<QLabel>(QStringLiteral("total"))->text().contains(u"345.00"));
    window.type(QStringLiteral("qty.0"), QStringLiteral("1"));
    window.press(QStringLiteral("saveAsDraft"));
    QVERIFY(QTest::qWaitFor([&] { return !window.editor; }, 5000));
    // value(0) gives a default element if the outbox is empty, where operator[] would go out of
    // range.
    const Json data = json::member(outbox(session).value(0), "data");
    QCOMPARE(json::text(json::member(data, "original_invoice_id")), QStringLiteral("41"));
    QCOMPARE(json::text(json::member(data, "kind")), QStringLiteral("sales_return"));
}

// Skipped unless asked for. It draws the same invoice in each look and at two widths: a sack of
// flour, a discounted free-text line and a phone with serials.
void TestInvoiceEditor::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        for (const int width : {1280, 720}) {
            // A new session for each picture keeps the records and language of one from reaching
            // the next.
            Session session("owner", lang);
            fillReferences(session);
            // The phone is added beside the flour, which makes it index 2 of the item box on the
            // third line.
            session.putRows(QStringLiteral("items"),
                            {parse(R"({"id": 11, "name": {"en": "Phone", "ar": "هاتف"}, "sale_price": 900,
                                       "track_serials": true})")});
            session.putRows(QStringLiteral("branches"), {parse(R"({"id": 1, "name": {"en": "Downtown", "ar": "وسط البلد"}})")});
            EditorWindow window(*session.state, QStringLiteral("sales_invoice"), std::nullopt, width);
            window.choose(QStringLiteral("contact"), 1);
            window.choose(QStringLiteral("item.0"), 1);
            window.choose(QStringLiteral("unit.0"), 1);
            window.type(QStringLiteral("qty.0"), QStringLiteral("2"));
            window.find<QPushButton>(QStringLiteral("addLine"))->click();
            window.type(QStringLiteral("description.1"), lang == u"ar" ? QStringLiteral("توصيل") : QStringLiteral("Delivery"));
            window.type(QStringLiteral("price.1"), QStringLiteral("40"));
            window.type(QStringLiteral("discount.1"), QStringLiteral("12.5"));
            window.find<QPushButton>(QStringLiteral("addLine"))->click();
            window.choose(QStringLiteral("item.2"), 2);
            // The serials field is looked up after the phone has been chosen, because it belongs
            // to an item that tracks serials.
            auto *serials = window.find<QPlainTextEdit>(QStringLiteral("serials.2"));
            QVERIFY(serials);
            serials->setPlainText(QStringLiteral("SN-1001\nSN-1002"));
            QTest::qWait(50);
            // The window grows from 800 to 1500 in height for the three lines, and the wait after
            // it lets the layout settle before the picture is taken.
            window.frame.resize(width, 1500);
            QTest::qWait(50);
            saveScreenshot(window.frame, QStringLiteral("invoice_editor_%1_%2_%3").arg(lang, theme).arg(width));
        }
    });
    // The theme applies to the whole application, so the light one is put back after the last
    // look.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// Creates a full QApplication, which the widgets need, before the tests run.
QTEST_MAIN(TestInvoiceEditor)
#include "tst_invoice_editor.moc"
