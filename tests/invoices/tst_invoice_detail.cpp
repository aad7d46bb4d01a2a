// The invoice detail as a person uses it against a scripted service: what it
// shows of each kind of document, its printing, sending, XML, advance and
// return actions, and the receipt and payment-link sheets opened from it.

#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/format.h"
#include "core/local_db.h"
#include "resources/session.h"
#include "screens/invoices/cash_box_picker.h"
#include "screens/invoices/collect_sheet.h"
#include "screens/invoices/invoice_detail.h"
#include "screens/invoices/invoice_editor.h"
#include "screens/invoices/payment_link_sheet.h"
#include "screens/screen_fixture.h"
#include "support/dialogs.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/url_catcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// An unpaid invoice whose figures agree: 104.35 plus 15.65 gives 120.00, and with nothing paid the
// balance is the same. Many tests rely on that 120, on contact 7 and on the USD currency. The
// contact's name is an object with one text per language, and the icv and the single return feed
// the XML button and the return chip.
Json salesInvoice()
{
    return Json::parse(R"({
        "id": 41, "number": "INV-00041", "kind": "sales_invoice", "status": "posted",
        "date": "2026-10-02", "due_date": "2026-11-01", "contact_id": 7,
        "contact": {"id": 7, "name": {"en": "Nile Traders", "ar": "تجار النيل"}},
        "currency": "USD", "subtotal": "104.35", "tax_total": "15.65", "total": "120.00", "paid": "0.00",
        "balance": "120.00", "icv": 12,
        "lines": [{"description": "Flour sack", "qty": 2, "price": "52.17", "total": "120.00"}],
        "returns": [{"id": 52, "number": "SRN-00003", "total": "10.00"}]})");
}

// The counterpart with nothing left to pay: 1150.00 paid of 1150.00. It has a past-due style of
// record without a balance, no icv, and a contact name given as plain text instead of one per
// language.
Json paidBillRecord()
{
    return Json::parse(R"({
        "id": 60, "number": "BILL-00060", "kind": "purchase_bill", "status": "posted",
        "date": "2026-09-10", "due_date": "2026-10-10", "contact_id": 8,
        "contact": {"id": 8, "name": "Delta Mills"},
        "currency": "USD", "subtotal": "1000.00", "tax_total": "150.00", "total": "1150.00", "paid": "1150.00",
        "balance": "0.00",
        "lines": [{"description": "Wheat, 1 t", "qty": 1, "price": "1000.00", "total": "1150.00"},
                  {"description": "Transport", "qty": 1, "price": "0.00", "total": "0.00"}]})");
}

// A service holding one document; every other route is scripted by the test.
struct Service {
    Session session;
    // Looked up again for each request, so a test can change an answer while the window is open.
    Routes routes;

    explicit Service(const Json &invoice, const QByteArray &role = "owner", const QString &lang = QStringLiteral("en"))
        : session(role, lang)
    {
        routes.on(QStringLiteral("GET invoices/%1").arg(json::text(invoice.at("id"))), invoice);
        // The script captures this, so a Service has to stay where it was built; a copy would go
        // on answering from the first one's routes.
        session.script([this](const RecordedRequest &request) { return routes.answer(request); });
    }
    // Setting a route that already has an answer replaces it, which is how a test turns a failure
    // into a success or the reverse.
    void on(const QString &route, const Json &reply, int status = 200) { routes.on(route, jsonReply(reply, status)); }
    // Tests count these recorded requests to tell whether something was sent once, or whether the
    // detail was loaded a second time.
    QList<RecordedRequest> to(const QString &route) const { return routes.to(route); }
};

// Puts the detail on a page stack inside a real window and gives tests short ways to read and
// press its parts. The service's routes for the first load must be set before this is built,
// because the constructor loads the document and waits for the outcome.
struct DetailWindow {
    QWidget frame;
    PageStack *stack = new PageStack;
    // Turns null by itself if the stack destroys the page, so the lookups below can find nothing
    // instead of following a dead pointer.
    QPointer<InvoiceDetail> detail;

    DetailWindow(AppState &state, qint64 id, int width = 1200)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        // An empty root page lies underneath, so the detail is pushed on top of something as an
        // ordinary page would be.
        stack->setRoot(new QWidget);
        detail = new InvoiceDetail(state, id);
        // Pushing yields a result that arrives later; no test needs it, so the handler does
        // nothing.
        QCoro::connect(stack->push(detail), stack, [](const QVariant &) {});
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(width, 820);
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // Waits up to five seconds for loading to end either way. A failed load ends the wait too,
        // which lets the retry test use the same window.
        QVERIFY(QTest::qWaitFor([this] { return detail->loader()->state() != Loader::State::Loading; }, 5000));
    }

    // Searches below the detail alone and returns null when the page is gone or has no such child.
    // Sheets and dialogs opened from it are looked up by other means.
    template <typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return detail ? detail->findChild<Widget *>(name) : nullptr;
    }
    // A missing label gives a marker with its name instead of a null pointer, so a comparison
    // fails with a readable text rather than a crash.
    QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? withoutIsolates(label->text()) : QStringLiteral("<missing %1>").arg(name);
    }
    // Asks whether the button itself was hidden, not whether it can be seen on screen at this
    // moment. A button that was never created counts as not offered as well.
    bool offered(const QString &button) const
    {
        auto *widget = find<QPushButton>(button);
        return widget && !widget->isHidden();
    }
    // Clicking a disabled button does nothing in Qt, so the check turns a press that would be lost
    // into a failure naming the button.
    void press(const QString &button) const
    {
        auto *widget = find<QPushButton>(button);
        QVERIFY2(widget && widget->isEnabled(), qPrintable(button));
        widget->click();
    }
    // Gives empty text while no bar is shown, so a test can keep polling until the expected
    // message appears.
    QString message() const
    {
        const MessageBar *bar = MessageBar::current(&frame);
        return bar ? withoutIsolates(bar->text()) : QString();
    }
};

// Reads the operations waiting in the local database for the session's company, which is where a
// collected payment goes. The session must have a company, since its id is dereferenced.
QList<Json> outbox(Session &session)
{
    QList<Json> operations;
    for (const auto &[key, value] : session.db->records(LocalDb::outboxStore(*session.state->companyId())))
        operations << value;
    return operations;
}

// The EUR box comes first on purpose for the checks: a sheet that simply took the first box would
// pick id 3, while matching the invoice's USD must pick id 4 at index 1. Tests choose index 0 when
// they want the other currency.
void putCashBoxes(Session &session)
{
    session.putRows(QStringLiteral("cash_boxes"), {Json::parse(R"({"id": 3, "name": "Euro safe", "currency": "EUR"})"),
                                                   Json::parse(R"({"id": 4, "name": {"en": "Main till"}, "currency": "USD"})")});
}

} // namespace

// Each test scripts a Service, opens a DetailWindow on it, presses a button and then looks at the
// screen, the recorded requests or the local outbox. Sending, applying an advance and creating a
// link are checked as requests to the service, whereas collecting money is checked in the outbox.
// Results that arrive through the event loop are awaited with the QTRY macros; plain comparisons
// are used where the effect must already be there.
class TestInvoiceDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void salesInvoiceWithBalance();
    void paidPurchaseBill();
    void returnsAndOriginal();
    void loadFailureOffersRetry();
    void printOpensTheSharedDocument_data();
    void printOpensTheSharedDocument();
    void sendShowsTheServiceAnswer();
    void applyAdvance_data();
    void applyAdvance();
    void noAdvances();
    void collect_data();
    void collect();
    void collectRefusesWhatCannotBeSent_data();
    void collectRefusesWhatCannotBeSent();
    void collectNeedsACashBox();
    void paymentLink();
    void paymentLinkFailureKeepsTheForm();
    void returnOpensTheEditor();
    void screenshots();
};

void TestInvoiceDetail::initTestCase()
{
    // Without a slide, sheets are in place at once and the tests neither wait for nor race the
    // animation.
    BottomSheet::setSlideTime(std::chrono::milliseconds(0));
}

void TestInvoiceDetail::salesInvoiceWithBalance()
{
    Service service(salesInvoice());
    DetailWindow window(*service.session.state, 41);
    QCOMPARE(window.text(QStringLiteral("pageTitle")), QStringLiteral("Sales invoice INV-00041"));
    // The value is the last label in the row; the ones before it are not checked. The Overdue mark
    // needs both a past due date and an open balance.
    QVERIFY(window.find<QWidget>(QStringLiteral("detail.dueDate"))->findChildren<QLabel *>().last()->text().contains(u"Overdue"));
    QCOMPARE(window.text(QStringLiteral("balance")), QStringLiteral("120.00 USD"));
    QCOMPARE(window.text(QStringLiteral("tax")), QStringLiteral("15.65 USD"));
    for (const char *button : {"print", "return", "send.whatsapp", "send.sms", "send.email", "settle", "applyAdvance",
                               "eInvoiceXml", "paymentLink"})
        QVERIFY2(window.offered(QString::fromLatin1(button)), button);
    QCOMPARE(window.find<QPushButton>(QStringLiteral("settle"))->text(), QStringLiteral("Collect"));
    QCOMPARE(withoutIsolates(window.find<QPushButton>(QStringLiteral("eInvoiceXml"))->text()),
             QStringLiteral("E-invoice XML · ICV 12"));

    // Has to exist before the press, so that it receives the address instead of the desktop's
    // browser.
    UrlCatcher browser;
    // Scripted after the detail has loaded, because the address of the XML is asked for when the
    // button is pressed.
    service.on(QStringLiteral("GET invoices/41/ubl"), Json{{"url", "https://files.test/ubl/41.xml"}});
    window.press(QStringLiteral("eInvoiceXml"));
    QTRY_COMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://files.test/ubl/41.xml"))});
}

void TestInvoiceDetail::paidPurchaseBill()
{
    // An accountant may settle an open bill, so the buttons missing below are missing because of
    // the document and not because of the role.
    Service service(paidBillRecord(), "accountant");
    DetailWindow window(*service.session.state, 60);
    // Being fully paid does not stop a return; its button carries the purchase side's wording.
    QVERIFY(window.offered(QStringLiteral("return")));
    QCOMPARE(window.find<QPushButton>(QStringLiteral("return"))->text(), QStringLiteral("Debit note (return)"));
    for (const char *button : {"settle", "applyAdvance", "eInvoiceXml", "paymentLink"})
        QVERIFY2(!window.offered(QString::fromLatin1(button)), button);
    QCOMPARE(window.text(QStringLiteral("balance")), QStringLiteral("0.00 USD"));
    // The due date is set, but with a zero balance the mark must not appear.
    QVERIFY(!window.find<QWidget>(QStringLiteral("detail.dueDate"))->findChildren<QLabel *>().last()->text().contains(u"Overdue"));
}

void TestInvoiceDetail::returnsAndOriginal()
{
    // Names its original by number, and leaves out fields such as the due date and the line
    // details, so the detail has to cope without them.
    Json creditNote = Json::parse(R"({"id": 52, "number": "SRN-00003", "kind": "sales_return", "status": "posted",
        "date": "2026-10-05", "contact": {"name": "Nile Traders"}, "currency": "USD", "total": "10.00",
        "paid": "0.00", "balance": "10.00", "original_number": "INV-00041", "lines": []})");
    Service service(salesInvoice());
    service.on(QStringLiteral("GET invoices/52"), creditNote);
    DetailWindow window(*service.session.state, 41);
    auto *chip = window.find<QPushButton>(QStringLiteral("return.52"));
    QVERIFY(chip);
    // The entry in the returns list has no currency of its own; the USD shown comes from the
    // invoice it belongs to.
    QCOMPARE(withoutIsolates(chip->text()), QStringLiteral("SRN-00003 · 10.00 USD"));
    chip->click();
    // The first page stays in window.detail, so the opened credit note is recognised by being a
    // different current page. A null cast would also differ, which is why the pointer is verified
    // next.
    QTRY_VERIFY(qobject_cast<InvoiceDetail *>(window.stack->currentPage()) != window.detail.data());
    auto *opened = qobject_cast<InvoiceDetail *>(window.stack->currentPage());
    QVERIFY(opened);
    // The new page loads its own document, so its labels can be read only after this.
    QTRY_COMPARE(opened->loader()->state(), Loader::State::Loaded);
    QCOMPARE(withoutIsolates(opened->findChild<QWidget *>(QStringLiteral("detail.original"))->findChildren<QLabel *>().last()->text()),
             QStringLiteral("INV-00041"));
    // A credit note is not itself returned against; it is settled by paying the customer.
    QVERIFY(!opened->findChild<QPushButton *>(QStringLiteral("return")));
    QCOMPARE(opened->findChild<QPushButton *>(QStringLiteral("settle"))->text(), QStringLiteral("Payment"));
}

void TestInvoiceDetail::loadFailureOffersRetry()
{
    Service service(salesInvoice());
    // Replaces the answer set by the Service constructor before the window asks for it, so the
    // very first load fails.
    service.on(QStringLiteral("GET invoices/41"), Json{{"message", "Invoice not found."}}, 404);
    DetailWindow window(*service.session.state, 41);
    QCOMPARE(window.detail->loader()->state(), Loader::State::Failed);
    auto *failure = window.detail->findChild<EmptyState *>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->text().contains(u"Invoice not found."));
    // The good answer must be in place before the click, since retrying sends the same request
    // again.
    service.on(QStringLiteral("GET invoices/41"), salesInvoice());
    failure->findChild<QPushButton *>()->click();
    QTRY_COMPARE(window.detail->loader()->state(), Loader::State::Loaded);
}

void TestInvoiceDetail::printOpensTheSharedDocument_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("opened");
    // The paper size goes into the query of the print address, while PDF has a path of its own and
    // takes just the language.
    QTest::newRow("A4") << "print.a4" << "en" << "https://docs.test/s/abc/print?format=a4&lang=en";
    QTest::newRow("80mm receipt") << "print.80mm" << "en" << "https://docs.test/s/abc/print?format=80mm&lang=en";
    QTest::newRow("PDF in Arabic") << "print.pdf" << "ar" << "https://docs.test/s/abc/pdf?lang=ar";
}

void TestInvoiceDetail::printOpensTheSharedDocument()
{
    QFETCH(QString, entry);
    QFETCH(QString, lang);
    QFETCH(QString, opened);
    Service service(salesInvoice(), "owner", lang);
    service.on(QStringLiteral("POST invoices/41/share"), Json{{"url", "https://docs.test/s/abc"}});
    DetailWindow window(*service.session.state, 41);
    UrlCatcher browser;
    // Triggers the entry directly, without opening the menu, which would otherwise need a popup on
    // screen.
    window.detail->printEntries()->findChild<QAction *>(entry)->trigger();
    QTRY_COMPARE(browser.opened.size(), 1);
    QCOMPARE(browser.opened.first().toString(), opened);
    // One print makes one share request; the format and language are added to the address it
    // returned rather than sent to the service.
    QCOMPARE(service.to(QStringLiteral("POST invoices/41/share")).size(), 1);
}

void TestInvoiceDetail::sendShowsTheServiceAnswer()
{
    Service service(salesInvoice());
    // An empty object is enough for success: the detail then says "Saved" by itself.
    service.on(QStringLiteral("POST invoices/41/send"), Json::object());
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("send.whatsapp"));
    QTRY_COMPARE(window.message(), QStringLiteral("Saved"));
    QCOMPARE_JSON(Json::parse(service.to(QStringLiteral("POST invoices/41/send")).first().body.toStdString()),
                  (Json{{"channel", "whatsapp"}}));

    service.on(QStringLiteral("POST invoices/41/send"), Json{{"message", "The customer has no e-mail address."}}, 422);
    // The button may still be disabled from the first send, and a press at that point would fail.
    QTRY_VERIFY(window.find<QPushButton>(QStringLiteral("send.email"))->isEnabled());
    window.press(QStringLiteral("send.email"));
    // For a refusal the service's own message is shown word for word.
    QTRY_COMPARE(window.message(), QStringLiteral("The customer has no e-mail address."));
}

void TestInvoiceDetail::applyAdvance_data()
{
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("sent");
    // With a balance of 120.00, an advance of 500.00 is used up to 120, and one of 80.00 is used
    // whole. Zeros after the point are not sent.
    QTest::newRow("advance larger than the balance") << "500.00" << "120";
    QTest::newRow("advance smaller than the balance") << "80.00" << "80";
}

void TestInvoiceDetail::applyAdvance()
{
    QFETCH(QString, available);
    QFETCH(QString, sent);
    Service service(salesInvoice());
    // Two advances are offered so that the choice matters. The test takes the second, and only the
    // route for its id is scripted.
    service.on(QStringLiteral("GET invoices/41/advances"),
               Json::array({Json{{"id", 9}, {"number", "RCT-00009"}, {"date", "2026-09-01"}, {"available", "35.00"},
                                 {"currency", "USD"}},
                            Json{{"id", 11}, {"number", "RCT-00011"}, {"date", "2026-09-20"}, {"available", available},
                                 {"currency", "USD"}}}));
    service.on(QStringLiteral("POST payments/11/apply"), Json::object());
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("applyAdvance"));
    QDialog *dialog = nullptr;
    // The inner parentheses hold an assignment, repeated on every poll until the dialog exists.
    QTRY_VERIFY((dialog = openDialogNamed(QStringLiteral("advanceChoice"))));
    // The number in the button's name is the position in the list, not the id: advance.1 stands
    // for RCT-00011 with id 11.
    QVERIFY(withoutIsolates(dialog->findChild<QPushButton *>(QStringLiteral("advance.1"))->text()).contains(u"RCT-00011 · 2026-09-20"));
    dialog->findChild<QPushButton *>(QStringLiteral("advance.1"))->click();
    QTRY_COMPARE(service.to(QStringLiteral("POST payments/11/apply")).size(), 1);
    // The encoded texts are compared, so the amount must be written as the number 120 and not as
    // the text "120.00".
    QCOMPARE(json::encode(Json::parse(service.to(QStringLiteral("POST payments/11/apply")).first().body.toStdString())),
             json::encode(Json{{"invoice_id", 41}, {"amount", Json::parse(sent.toStdString())}}));
    QTRY_COMPARE(window.message(), QStringLiteral("Saved"));
    // The first request was the opening of the detail; the second shows that the balance is
    // fetched anew after applying.
    QTRY_COMPARE(service.to(QStringLiteral("GET invoices/41")).size(), 2);  // reloaded
}

void TestInvoiceDetail::noAdvances()
{
    Service service(salesInvoice());
    service.on(QStringLiteral("GET invoices/41/advances"), Json::array());
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("applyAdvance"));
    QTRY_COMPARE(window.message(), QStringLiteral("No unallocated advances for this contact"));
    QVERIFY(!openDialogNamed(QStringLiteral("advanceChoice")));
    // Nothing changed, so the document must not be loaded again.
    QCOMPARE(service.to(QStringLiteral("GET invoices/41")).size(), 1);
}

void TestInvoiceDetail::collect_data()
{
    // A position in the picker, not a box id: 0 is the EUR box with id 3.
    QTest::addColumn<int>("box");  // -1: the one chosen at first
    QTest::addColumn<QString>("amount");  // empty: as the sheet starts
    QTest::addColumn<QByteArray>("payment");
    // The day is not known when the row is written, so @today stands in the text until the test
    // replaces it.
    QTest::newRow("whole balance into the USD box")
        << -1 << QString()
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":4,"date":"@today","amount":120,
                         "allocations":[{"invoice_id":41,"amount":120}]})");
    QTest::newRow("part of the balance")
        << -1 << "45.50"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":4,"date":"@today","amount":45.5,
                         "allocations":[{"invoice_id":41,"amount":45.5}]})");
    // The same rule as for the settlement itself: EUR money is recorded for the contact and
    // allocates nothing to the USD invoice.
    QTest::newRow("EUR box: on the contact only")
        << 0 << "100"
        << QByteArray(R"({"kind":"receipt","contact_id":7,"cash_box_id":3,"date":"@today","amount":100,
                         "allocations":[]})");
}

void TestInvoiceDetail::collect()
{
    QFETCH(int, box);
    QFETCH(QString, amount);
    QFETCH(QByteArray, payment);
    Service service(salesInvoice());
    putCashBoxes(service.session);
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("settle"));
    CollectSheet *sheet = waitForShown<CollectSheet>();
    QVERIFY(sheet);
    auto *boxes = sheet->findChild<CashBoxPicker *>();
    // The picker has to start on the second box, the one in the invoice's currency.
    QCOMPARE(boxes->currentText(), QStringLiteral("Main till (USD)"));
    // The sheet starts with the whole balance, with 120.00 shortened to 120.
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("amount"))->text(), QStringLiteral("120"));
    if (box >= 0)
        boxes->setCurrentIndex(box);
    if (!amount.isEmpty())
        typeIn(sheet, QStringLiteral("amount"), amount);
    sheet->findChild<QPushButton *>(QStringLiteral("save"))->click();
    // A second load happens after the sheet has closed with success, so this also waits for the
    // payment to be stored.
    QTRY_COMPARE(service.to(QStringLiteral("GET invoices/41")).size(), 2);  // the sheet answered yes
    QVERIFY(!shownNow<CollectSheet>());

    const QList<Json> operations = outbox(service.session);
    QCOMPARE(operations.size(), 1);
    QCOMPARE(json::text(operations.first().at("type")), QStringLiteral("payment.create"));
    // The queued operation holds numbers, so 45.50 typed in the sheet is expected here as 45.5.
    QCOMPARE_JSON(operations.first().at("data"),
                  Json::parse(QString::fromUtf8(payment).replace(QStringLiteral("@today"), today()).toStdString()));
    const Json row = service.session.db->rows(*service.session.state->companyId(), QStringLiteral("payments")).first();
    // The local payment row keeps the amount as text, so 45.50 does not lose its last zero there.
    QCOMPARE(json::text(row.at("amount")), amount.isEmpty() ? QStringLiteral("120") : amount);  // as typed
}

void TestInvoiceDetail::collectRefusesWhatCannotBeSent_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("error");
    // The last character is the letter o, so the text starts like a number but must be refused as
    // a whole.
    QTest::newRow("not a number") << "12o" << "Enter an amount greater than zero.";
    QTest::newRow("zero") << "0" << "Enter an amount greater than zero.";
    // One cent over the balance of 120.00 is already too much; exactly 120 is accepted in the
    // collect test.
    QTest::newRow("over the balance") << "120.01" << "The amount is more than the balance (120.00).";
}

void TestInvoiceDetail::collectRefusesWhatCannotBeSent()
{
    QFETCH(QString, amount);
    QFETCH(QString, error);
    Service service(salesInvoice());
    putCashBoxes(service.session);
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("settle"));
    CollectSheet *sheet = waitForShown<CollectSheet>();
    QVERIFY(sheet);
    typeIn(sheet, QStringLiteral("amount"), amount);
    sheet->findChild<QPushButton *>(QStringLiteral("save"))->click();
    // Read straight after the click without waiting: the refusal must come from the sheet itself,
    // before anything is queued.
    QCOMPARE(withoutIsolates(sheet->findChild<QLabel *>(QStringLiteral("amountError"))->text()), error);
    QVERIFY(outbox(service.session).isEmpty());
    QVERIFY(sheet->isVisible());
    // The wrong text is left in the field to be corrected, not cleared or reset to the balance.
    QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("amount"))->text(), amount);
}

void TestInvoiceDetail::collectNeedsACashBox()
{
    // No cash boxes are stored here, so there is nowhere to put the money and saving must be off
    // from the start.
    Service service(salesInvoice());
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("settle"));
    CollectSheet *sheet = waitForShown<CollectSheet>();
    QVERIFY(sheet);
    QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("save"))->isEnabled());
}

void TestInvoiceDetail::paymentLink()
{
    Service service(salesInvoice());
    putCashBoxes(service.session);
    service.on(QStringLiteral("GET integrations"), Json::parse(R"([
        {"kind": "payment", "driver": "stripe", "is_active": true},
        {"kind": "payment", "driver": "paypal", "is_active": false},
        {"kind": "email", "driver": "smtp", "is_active": true}])"));
    service.on(QStringLiteral("POST invoices/41/payment-links"), Json{{"url", "https://pay.test/l/41?sig=abc"}});
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("paymentLink"));
    PaymentLinkSheet *sheet = waitForShown<PaymentLinkSheet>();
    QVERIFY(sheet);
    auto *gateway = sheet->findChild<QComboBox *>(QStringLiteral("gateway"));
    // The list arrives after the sheet is shown, hence the wait. Two remain, manual and stripe:
    // paypal is inactive and smtp is not for payments.
    QTRY_COMPARE(gateway->count(), 2);
    QCOMPARE(gateway->itemText(0), QStringLiteral("Payment instructions"));
    QCOMPARE(gateway->itemText(1), QStringLiteral("Stripe"));
    // Manual instructions are chosen at first, so an online gateway is a deliberate choice.
    QCOMPARE(gateway->currentIndex(), 0);
    gateway->setCurrentIndex(1);
    QCOMPARE(sheet->findChild<CashBoxPicker *>()->currentText(), QStringLiteral("Main till (USD)"));
    sheet->findChild<QPushButton *>(QStringLiteral("createLink"))->click();
    QTRY_COMPARE(sheet->url(), QStringLiteral("https://pay.test/l/41?sig=abc"));
    // The request carries the box's id and the gateway's code, not the texts shown. The
    // parentheses around the object shield its commas from the macro.
    QCOMPARE_JSON(Json::parse(service.to(QStringLiteral("POST invoices/41/payment-links")).first().body.toStdString()),
                  (Json{{"cash_box_id", 4}, {"gateway", "stripe"}}));
    QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("link"))->isVisible());
    sheet->findChild<QPushButton *>(QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://pay.test/l/41?sig=abc"));
    UrlCatcher browser;
    sheet->findChild<QPushButton *>(QStringLiteral("open"))->click();
    // No wait is needed, because the address is handed over during the click.
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://pay.test/l/41?sig=abc"))});
}

void TestInvoiceDetail::paymentLinkFailureKeepsTheForm()
{
    Service service(salesInvoice());
    putCashBoxes(service.session);
    // Failing to read the integrations must not block the sheet; manual remains as the one
    // gateway.
    service.on(QStringLiteral("GET integrations"), Json{{"message", "Server error"}}, 500);
    service.on(QStringLiteral("POST invoices/41/payment-links"), Json{{"message", "This gateway is switched off."}}, 422);
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("paymentLink"));
    PaymentLinkSheet *sheet = waitForShown<PaymentLinkSheet>();
    QVERIFY(sheet);
    QTRY_COMPARE(service.to(QStringLiteral("GET integrations")).size(), 1);
    QCOMPARE(sheet->gateways(), QStringList{QStringLiteral("manual")});
    // Moves away from the box chosen at first, index 1, so that the later check proves the
    // person's choice survived and was not just set again.
    sheet->findChild<CashBoxPicker *>()->setCurrentIndex(0);
    auto *create = sheet->findChild<QPushButton *>(QStringLiteral("createLink"));
    create->click();
    QTRY_COMPARE(window.message(), QStringLiteral("This gateway is switched off."));
    // Creating can be tried again once the refused request has finished.
    QTRY_VERIFY(create->isEnabled());
    QVERIFY(create->isVisible());
    QCOMPARE(sheet->findChild<CashBoxPicker *>()->currentIndex(), 0);
    // A refused request leaves no link behind, so the sheet still shows its form.
    QVERIFY(sheet->url().isEmpty());
}

void TestInvoiceDetail::returnOpensTheEditor()
{
    Service service(salesInvoice());
    // The editor works with contacts from the local database, so the invoice's customer is put
    // there under the same id, 7.
    service.session.putRows(QStringLiteral("contacts"),
                            {Json::parse(R"({"id": 7, "name": "Nile Traders", "is_customer": true})")});
    DetailWindow window(*service.session.state, 41);
    window.press(QStringLiteral("return"));
    QTRY_VERIFY(qobject_cast<InvoiceEditor *>(window.stack->currentPage()));
    // A reference into the editor, valid only while that page lives on the stack.
    const InvoiceDraft &draft = qobject_cast<InvoiceEditor *>(window.stack->currentPage())->draft();
    // The kind follows from the invoice: a sales invoice leads to a sales return that keeps its
    // original attached.
    QCOMPARE(draft.kind, QStringLiteral("sales_return"));
    QVERIFY(draft.original);
    QCOMPARE(json::text(draft.original->at("number")), QStringLiteral("INV-00041"));
}

void TestInvoiceDetail::screenshots()
{
    // Skipped unless pictures were asked for, as it compares nothing and only writes images.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        const QString look = lang + u'-' + theme;
        {
            // The inner block ends the first session and window before the bill's are created, so
            // the two never exist side by side.
            Service service(salesInvoice(), "owner", lang);
            putCashBoxes(service.session);
            service.on(QStringLiteral("GET integrations"),
                       Json::parse(R"([{"kind": "payment", "driver": "stripe", "is_active": true}])"));
            DetailWindow window(*service.session.state, 41, 1280);
            QTest::qWait(100);
            saveScreenshot(window.frame, u"invoice-detail-sales-" + look);
            // Narrow enough to capture the layout for small windows; the width is restored before
            // the sheets are opened.
            window.frame.resize(640, 900);
            QTest::qWait(50);
            saveScreenshot(window.frame, u"invoice-detail-sales-narrow-" + look);
            window.frame.resize(1280, 820);
            window.press(QStringLiteral("settle"));
            QVERIFY(waitForShown<CollectSheet>());
            QTest::qWait(50);
            saveScreenshot(window.frame, u"collect-sheet-" + look);
            // The sheet must be gone and the detail ready again before the next button can be
            // pressed.
            BottomSheet::of(waitForShown<CollectSheet>())->dismiss();
            QTRY_VERIFY(window.find<QPushButton>(QStringLiteral("paymentLink"))->isEnabled());
            window.press(QStringLiteral("paymentLink"));
            PaymentLinkSheet *sheet = waitForShown<PaymentLinkSheet>();
            QVERIFY(sheet);
            // Waits for stripe to join manual, so the picture shows the loaded list.
            QTRY_COMPARE(sheet->gateways().size(), 2);
            saveScreenshot(window.frame, u"payment-link-sheet-" + look);
        }
        Service service(paidBillRecord(), "owner", lang);
        DetailWindow window(*service.session.state, 60, 1280);
        saveScreenshot(window.frame, u"invoice-detail-bill-" + look);
    });
}

// Widgets, the clipboard and opening addresses need a full application, unlike the tests of the
// plain rules.
QTEST_MAIN(TestInvoiceDetail)
#include "tst_invoice_detail.moc"
