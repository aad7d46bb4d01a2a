// The purchasing and cash kinds: which steps each record offers in which
// state, what its rows read, what a new record starts from, and the request
// each step sends.

#include "components/bottom_sheet.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "confirmations.h"
#include "core/format.h"
#include "look.h"
#include "records/cash_specs.h"
#include "records/purchasing_specs.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_form_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "session.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/icons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The labels come out in the order the spec declares its actions. The tests compare whole lists,
// so moving an action within a spec fails them just as adding or dropping one does.
QStringList offered(const ResourceSpec &spec, const Json &row)
{
    QStringList labels;
    for (const ActionSpec &action : spec.actions)
        if (action.offeredFor(row))
            labels << QString::fromUtf8(action.label);
    return labels;
}

const ResourceSpec &specAt(const QString &path)
{
    // The lists are temporaries here, but the specs they point to must outlive them, since a
    // reference to one is returned and kept for the whole test.
    for (const QList<const ResourceSpec *> &section : {purchasingCatalog(), cashCatalog()})
        for (const ResourceSpec *spec : section)
            if (spec->path == path)
                return *spec;
    // A mistyped path in a data row ends in an exception that says so, rather than in a test run
    // against the wrong kind.
    throw std::logic_error("no such kind");
}

// Strips the marks that isolate left-to-right text (U+2066 opens, U+2069 closes), so that expected
// texts can be written as plain strings. The text is taken by value because remove() edits it in
// place.
QString withoutIsolation(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// A screen on a page stack in a window, as the menu opens it.
struct Screen {
    // The window has to be declared before the stack: members are initialised in that order, and
    // the stack's initialiser takes the window's address.
    QWidget window;
    PageStack *stack = new PageStack(&window);

    explicit Screen(QWidget *root)
    {
        window.resize(1200, 820);
        stack->resize(window.size());
        stack->setRoot(root);
        window.setLayoutDirection(QGuiApplication::layoutDirection());
        window.show();
    }
};

QPushButton *button(QWidget *in, const QString &name)
{
    return in->findChild<QPushButton *>(name);
}

// Chooses the row whose value is `value` in a reference picker, once its rows are in.
bool choose(QWidget *in, const QString &key, const QString &text)
{
    // The match is on the text shown, not on the stored value: findText() looks for the exact
    // string. A missing picker, rows that don't arrive within five seconds and an unknown text all
    // give false, so callers wrap the call in QVERIFY.
    auto *picker = in->findChild<QComboBox *>(key);
    // A picker may start with a single "—" entry for no choice, so a count above 1 is the sign
    // that real rows have arrived.
    if (!picker || !QTest::qWaitFor([picker] { return picker->count() > 1; }, 5000))
        return false;
    const int index = picker->findText(text);
    if (index < 0)
        return false;
    picker->setCurrentIndex(index);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for choices made by the user. It
    // is emitted by hand so that code listening for a user's choice runs too.
    Q_EMIT picker->activated(index);
    return true;
}

// The texts are in picker order and include the "—" entry, so a comparison also covers what stands
// first.
QStringList choices(QComboBox *picker)
{
    QStringList texts;
    for (int index = 0; index < picker->count(); ++index)
        texts << picker->itemText(index);
    return texts;
}

// The company of the session keeps its books in `base`, as the service says.
void keepBooksIn(Session &session, const QByteArray &base)
{
    // The code is spliced into the JSON as it stands, so it must be plain text that needs no
    // escaping, such as TRY. The id 1 is the one selected below.
    session.companies = R"([{"id":1,"name":"Nada","role":"owner","base_currency":")" + base + R"("}])";
    session.reply(ScriptedReply::json("[]"));
    // The refresh is awaited before the selection, so that company 1 and its base currency are
    // already known when it is chosen.
    await(session.state->refreshCompanies());
    session.state->selectCompany(1);
}

void putCurrencies(Session &session)
{
    // The rows differ on purpose. TRY has a name per language and the base flag, USD has a plain
    // name and a false flag, and EUR has no flag at all. TRY stands first, and the screenshots
    // count on that when they wait for index 1.
    session.putRows(QStringLiteral("currencies"),
                    {Json{{"id", 1}, {"code", "TRY"}, {"name", {{"ar", "الليرة التركية"}, {"en", "Turkish lira"}}}, {"is_base", true}},
                     Json{{"id", 2}, {"code", "USD"}, {"name", "US dollar"}, {"is_base", false}},
                     Json{{"id", 3}, {"code", "EUR"}, {"name", "Euro"}}});
}

// Builds a full cheque in which number and amount follow from the id: id 5 gives CH-1045 and
// 12500. The contact is there both as an id and as an object with a name in each language.
Json cheque(int id, const char *direction, const char *status)
{
    return {{"id", id},
            {"direction", direction},
            {"status", status},
            {"cheque_no", QStringLiteral("CH-%1").arg(1040 + id)},
            {"contact_id", 3},
            {"contact", {{"id", 3}, {"name", {{"ar", "سلمى التجارية"}, {"en", "Salma Trading"}}}}},
            {"bank_name", "Ziraat"},
            {"amount", 2500 * id},
            {"currency", "TRY"},
            {"issue_date", "2026-11-02"},
            {"due_date", "2026-12-20"},
            {"notes", "Second instalment"}};
}

} // namespace

// Qt Test runs each private slot as a test, and one with a partner ending in _data once for each
// row of the table the partner fills. QFETCH finds a column by the variable's name, so the name
// and type there must match those given to addColumn.
class TestCatalogPurchasingCash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and again before each data row. Without clearing the cache, reference
    // rows loaded under one session could fill the pickers of the next.
    void init()
    {
        clearRefCache();
        // With no slide time a sheet opens and closes without an animation to wait for, and the
        // short display time keeps messages from lingering into later checks.
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
    }

    // An icon name the font does not know would come out as a row of letters.
    void iconsAreGlyphs()
    {
        for (const QList<const ResourceSpec *> &section : {purchasingCatalog(), cashCatalog()})
            for (const ResourceSpec *spec : section) {
                // The message names the kind and the icon, because a failure inside this loop
                // would otherwise not tell which spec it came from.
                QVERIFY2(Icons::isKnown(spec->icon), qPrintable(spec->path + u": " + spec->icon));
                for (const ActionSpec &action : spec->actions)
                    QVERIFY2(Icons::isKnown(action.icon), qPrintable(spec->path + u": " + action.icon));
            }
    }

    // The steps depend on direction and status together. Both a received and an issued cheque can
    // be "cleared" and then still bounce, while depositing is for a received cheque in hand and
    // cancelling for an issued one that hasn't cleared.
    void chequeSteps_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("received, in hand") << "received" << "in_hand"
                                           << QStringList{"Deposit to bank", "Mark cleared", "Bounced"};
        QTest::newRow("received, at the bank") << "received" << "deposited" << QStringList{"Mark cleared", "Bounced"};
        QTest::newRow("received, cleared") << "received" << "cleared" << QStringList{"Bounced"};
        QTest::newRow("received, bounced") << "received" << "bounced" << QStringList{};
        QTest::newRow("issued") << "issued" << "issued" << QStringList{"Mark cleared", "Cancel cheque"};
        QTest::newRow("issued, cleared") << "issued" << "cleared" << QStringList{"Bounced"};
        QTest::newRow("issued, cancelled") << "issued" << "cancelled" << QStringList{};
        QTest::newRow("issued, bounced") << "issued" << "bounced" << QStringList{};
    }
    void chequeSteps()
    {
        QFETCH(QString, direction);
        QFETCH(QString, status);
        QFETCH(QStringList, actions);
        // The row holds just the two deciding fields, so the conditions of the steps must cope
        // with a record that lacks everything else.
        const Json row{{"id", 1}, {"direction", direction}, {"status", status}};
        QCOMPARE(offered(chequesSpec(), row), actions);
        // In every state of the table a cheque can be neither edited nor deleted from its record;
        // it moves on through its steps alone.
        QVERIFY(!chequesSpec().editable(row));
        QVERIFY(!chequesSpec().deletable(row));
    }

    void purchaseOrderSteps_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("editable");
        QTest::newRow("draft") << "draft" << QStringList{"Convert to purchase bill", "Mark sent", "Mark rejected"} << true;
        QTest::newRow("sent") << "sent" << QStringList{"Convert to purchase bill", "Mark rejected"} << true;
        // Rejecting ends the steps but not the editing, so the two can't be derived from one
        // another: this row has no actions and is still editable.
        QTest::newRow("rejected: still editable") << "rejected" << QStringList{} << true;
        QTest::newRow("converted") << "converted" << QStringList{} << false;
    }
    void purchaseOrderSteps()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, actions);
        QFETCH(bool, editable);
        const Json row{{"id", 1}, {"status", status}};
        QCOMPARE(offered(purchaseOrdersSpec(), row), actions);
        QCOMPARE(purchaseOrdersSpec().editable(row), editable);
        // Deleting follows the same column as editing: an order allows both until it is converted,
        // then neither.
        QCOMPARE(purchaseOrdersSpec().deletable(row), editable);
    }

    void voidOnlyWhenPosted_data()
    {
        QTest::addColumn<QString>("path");
        // The path serves as both the row's name and its value, so a failure shows which of the
        // four kinds broke.
        for (const char *path : {"landed-costs", "expenses", "payments", "cash-transfers"})
            QTest::newRow(path) << path;
    }
    void voidOnlyWhenPosted()
    {
        QFETCH(QString, path);
        const ResourceSpec &spec = specAt(path);
        QCOMPARE(offered(spec, Json{{"status", "posted"}}), QStringList{"Void"});
        // Once void, the record offers no step at all, so it can't be voided a second time.
        QCOMPARE(offered(spec, Json{{"status", "void"}}), QStringList{});
        QVERIFY(!spec.editable(Json{{"status", "posted"}}));
    }

    // Each record is kept as JSON text and parsed in the test, so it can mix the shapes the rows
    // must cope with: amounts as numbers or strings, names plain or per language, and fields that
    // are absent.
    void rowTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amount");
        // The time is cut from the date, so 2026-03-01T09:00:00Z reads 2026-03-01, and the total
        // sent as the string "1250.5" is grouped and padded to 1,250.50.
        QTest::newRow("purchase order with a delivery date")
            << "purchase-orders"
            << R"({"number":"PO-7","contact":{"name":{"en":"Omar Foods"}},"date":"2026-03-01T09:00:00Z",
                  "valid_until":"2026-03-20","total":"1250.5","currency":"USD"})"
            << "PO-7 · Omar Foods" << "2026-03-01 · Expected delivery 2026-03-20" << "1,250.50 USD";
        // Missing parts take their separator with them. With no contact the title is the bare
        // number, with no delivery date the subtitle is the bare date, and with no currency
        // nothing follows 10.00.
        QTest::newRow("purchase order without one")
            << "purchase-orders" << R"({"number":"PO-8","date":"2026-03-02","total":10})" << "PO-8" << "2026-03-02"
            << "10.00";
        QTest::newRow("landed cost by quantity")
            << "landed-costs" << R"({"number":"LC-1","notes":"Freight","date":"2026-04-01","method":"qty","amount":300})"
            << "LC-1 · Freight" << "2026-04-01 · By quantity" << "300.00";
        QTest::newRow("landed cost by value")
            << "landed-costs" << R"({"number":"LC-2","date":"2026-04-02","method":"value","amount":"12.5"})" << "LC-2"
            << "2026-04-02 · By value" << "12.50";
        QTest::newRow("expense") << "expenses"
                                 << R"({"number":"EXP-3","notes":"Rent","date":"2026-05-01","total":900,"currency":"TRY"})"
                                 << "EXP-3 · Rent" << "2026-05-01" << "900.00 TRY";
        QTest::newRow("receipt")
            << "payments"
            << R"({"number":"RV-4","kind":"receipt","contact":{"name":"Salma"},"date":"2026-05-02","amount":50,"currency":"TRY"})"
            << "RV-4 · Salma" << "Receipt · 2026-05-02" << "50.00 TRY";
        // Without a number the title starts with the contact, with no leading separator.
        QTest::newRow("payment voucher without number")
            << "payments" << R"({"kind":"payment","contact":{"name":"Omar"},"date":"2026-05-03","amount":7.25})"
            << "Omar" << "Payment voucher · 2026-05-03" << "7.25";
        QTest::newRow("bank account") << "cash-boxes" << R"({"name":{"en":"Ziraat TRY"},"kind":"bank","currency":"TRY"})"
                                      << "Ziraat TRY" << "Bank · TRY" << "";
        // A type the spec has no label for is shown as it was sent, so "vault" appears unchanged
        // and the row still reads.
        QTest::newRow("box of an unknown type") << "cash-boxes" << R"({"name":"Safe","kind":"vault","currency":"USD"})"
                                                << "Safe" << "vault · USD" << "";
        // The amount shown is the one that left, 1000, and not the 31000 that arrived in the other
        // currency.
        QTest::newRow("transfer between currencies")
            << "cash-transfers" << R"({"number":"TRF-2","date":"2026-06-01","amount":1000,"to_amount":31000})"
            << "TRF-2" << "2026-06-01" << "1,000.00";
        QTest::newRow("received cheque")
            << "cheques"
            << R"({"cheque_no":"CH-77","direction":"received","contact":{"name":"Salma"},"due_date":"2026-07-01",
                  "bank_name":"Ziraat","amount":2500,"currency":"TRY"})"
            << "CH-77 · Salma" << "Received (from customer) · Due date 2026-07-01 · Ziraat" << "2,500.00 TRY";
        QTest::newRow("issued cheque without bank")
            << "cheques" << R"({"cheque_no":"9","direction":"issued","due_date":"2026-07-02","amount":1,"currency":"USD"})"
            << "9" << "Issued (to supplier) · Due date 2026-07-02" << "1.00 USD";
        // A rate isn't money: it keeps the digits it was sent with, where money formatting would
        // cut 32.1500 to two decimals.
        QTest::newRow("exchange rate as sent") << "exchange-rates" << R"({"currency":"USD","date":"2026-06-03","rate":"32.1500"})"
                                               << "USD" << "2026-06-03" << "32.1500";
    }
    void rowTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, amount);
        Session session;
        const ResourceSpec &spec = specAt(path);
        const Json record = Json::parse(row.toStdString());
        // The isolation marks are removed from title and subtitle here because
        // arabicRowTextsIsolateFigures checks them. The amount is compared as it comes, so it must
        // carry none.
        QCOMPARE(withoutIsolation(spec.title(*session.state, record)), title);
        QCOMPARE(withoutIsolation(spec.subtitle(*session.state, record)), subtitle);
        // A kind may leave the amount function unset. That counts as an empty text, which is what
        // the cash box rows expect.
        QCOMPARE(spec.amount ? spec.amount(*session.state, record) : QString(), amount);
    }

    // Figures and dates inside a row text keep their order in Arabic.
    void arabicRowTextsIsolateFigures()
    {
        Session session("owner", QStringLiteral("ar"));
        const Json row{{"cheque_no", "CH-77"}, {"direction", "received"}, {"due_date", "2026-07-01"}};
        const QString subtitle = chequesSpec().subtitle(*session.state, row);
        QVERIFY2(subtitle.contains(QChar(0x2066) + u"2026-07-01"_qs + QChar(0x2069)), qPrintable(subtitle));
        // The label must be translated as well; otherwise the check above could pass on a subtitle
        // that is still in English.
        QVERIFY2(!subtitle.contains(u"Due date"_qs), qPrintable(subtitle));
        // With no contact in the row, the title is the number and its two marks, so it can be
        // compared exactly.
        QCOMPARE(chequesSpec().title(*session.state, row), QChar(0x2066) + u"CH-77"_qs + QChar(0x2069));
    }

    // A new cash box is a cash box in the company's own currency, and so is
    // a new cheque; the form shows both chosen before anything is touched.
    void newRecordsStartInTheBaseCurrency_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("selected");
        QTest::newRow("cash box") << "cash-boxes" << "kind" << "Cash box";
        QTest::newRow("cheque") << "cheques" << "direction" << "Received (from customer)";
    }
    void newRecordsStartInTheBaseCurrency()
    {
        QFETCH(QString, path);
        QFETCH(QString, select);
        QFETCH(QString, selected);
        Session session;
        // The company and its currency are set up before the form is built, because a new record
        // takes its starting values from them.
        keepBooksIn(session, "TRY");
        putCurrencies(session);
        auto *form = new ResourceFormScreen(*session.state, specAt(path));
        Screen screen(form);
        // The type can be read at once, since its choices come with the spec. The currency below
        // has to be waited for, since its rows are loaded.
        QCOMPARE(form->findChild<QComboBox *>(select)->currentText(), selected);
        auto *currency = form->findChild<QComboBox *>(QStringLiteral("currency"));
        QTRY_COMPARE(currency->currentText(), u"Turkish lira"_qs);
        // The picker shows the name, but the value that would be sent is the code.
        QCOMPARE_JSON(form->values().value(QStringLiteral("currency")), "TRY");
    }

    // A company whose base currency is unknown starts with none chosen
    // rather than an empty code.
    void noBaseCurrencyChoosesNone()
    {
        // keepBooksIn isn't called, so the form finds no base currency to start from.
        Session session;
        auto *form = new ResourceFormScreen(*session.state, cashBoxesSpec());
        Screen screen(form);
        QVERIFY(form->values().value(QStringLiteral("currency")).is_null());
    }

    // The base currency's rate is 1 by definition: it is not offered.
    void exchangeRatesLeaveOutTheBaseCurrency()
    {
        Session session;
        // No company currency is set in this test, so what marks TRY as the base is the is_base
        // flag in its row.
        putCurrencies(session);
        auto *form = new ResourceFormScreen(*session.state, exchangeRatesSpec());
        Screen screen(form);
        auto *currency = form->findChild<QComboBox *>(QStringLiteral("currency"));
        // Three currencies less the base, plus the "—" entry, make three. EUR has no flag and must
        // still be offered, so a missing flag counts as not being the base.
        QTRY_COMPARE(currency->count(), 3);
        QCOMPARE(choices(currency), QStringList({"—", "US dollar", "Euro"}));
    }

    // The type of a cheque is chosen once; the body of a new cheque carries
    // it with the initial dates and currency.
    void chequeTypeOnlyOnCreation()
    {
        Session session;
        keepBooksIn(session, "TRY");
        putCurrencies(session);
        session.putRows(QStringLiteral("contacts"), {Json{{"id", 3}, {"name", "Salma"}, {"is_customer", true}}});
        // This answers the save further down; it is scripted before the form exists so that it is
        // ready when the request goes out.
        session.reply(ScriptedReply::json(R"({"id":11})"));
        {
            auto *form = new ResourceFormScreen(*session.state, chequesSpec());
            Screen screen(form);
            QVERIFY(form->findChild<QComboBox *>(QStringLiteral("direction")));
            QVERIFY(choose(form, QStringLiteral("contact_id"), QStringLiteral("Salma")));
            // The spaces around the number must go and its leading zeros must stay, so " 004512 "
            // is sent as the string "004512". The amount below goes the other way: "2,500" is sent
            // as the number 2500.
            form->findChild<QLineEdit *>(QStringLiteral("cheque_no"))->setText(QStringLiteral(" 004512 "));
            form->findChild<QLineEdit *>(QStringLiteral("amount"))->setText(QStringLiteral("2,500"));
            // The currency rows arrive on their own time, so the save waits until the default is
            // visibly chosen.
            QTRY_COMPARE(form->findChild<QComboBox *>(QStringLiteral("currency"))->currentText(), u"Turkish lira"_qs);
            QVERIFY(await(form->save()));
            QCOMPARE(writes(session.server).last().url.path(), u"/api/v1/cheques"_qs);
            QCOMPARE_JSON(Json::parse(writes(session.server).last().body.toStdString()),
                          Json({{"direction", "received"}, {"contact_id", 3}, {"cheque_no", "004512"}, {"amount", 2500},
                                {"currency", "TRY"}, {"issue_date", today()}, {"due_date", today()}}));
        }
        // Passing a record turns the form into an edit of it. The contact picker is checked first
        // to show that the fields were built, so that the missing type isn't just the sign of an
        // empty form.
        auto *edit = new ResourceFormScreen(*session.state, chequesSpec(), cheque(5, "issued", "issued"));
        Screen screen(edit);
        QVERIFY(edit->findChild<QComboBox *>(QStringLiteral("contact_id")));
        QVERIFY(!edit->findChild<QComboBox *>(QStringLiteral("direction")));
    }

    // Receipts and vouchers come from the invoices; landed costs from their
    // own screen. Neither list ever opens the generic form.
    void noGenericCreation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("receipts and vouchers") << "payments";
        QTest::newRow("landed costs") << "landed-costs";
    }
    void noGenericCreation()
    {
        QFETCH(QString, path);
        Session session;
        session.reply(ScriptedReply::json(R"({"data":[],"meta":{"total":0}})"));
        auto *list = new ResourceListScreen(*session.state, specAt(path));
        Screen screen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        QPushButton *create = button(list, QStringLiteral("create"));
        // Payments must have no create button at all. Landed costs may have one, as long as
        // pressing it doesn't put the generic form on the stack.
        if (path == u"payments")
            QVERIFY(!create);
        if (create) {
            create->click();
            // A page that must not open gives nothing to wait for, so the event loop gets a short
            // while to open it before the stack is looked at.
            QTest::qWait(20);
            QVERIFY(!qobject_cast<ResourceFormScreen *>(screen.stack->currentPage()));
        }
    }

    // Each step goes to the record's address with its body; once the service
    // moved the record on, the detail shows it again without that step.
    void stepRequests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("asks");  // "question", "sheet" or "" (sent at once)
        QTest::addColumn<QString>("box");   // chosen in the sheet, if any
        QTest::addColumn<QString>("next");  // the status the service answers with
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("body");  // TODAY stands for today's date
        // Every record in this table has id 5, because the scripted service recognises a single
        // record by a path ending in /5.
        const QString draftOrder = R"({"id":5,"number":"PO-5","status":"draft"})";
        QTest::newRow("order: convert") << "purchase-orders" << draftOrder << "Convert to purchase bill" << "question" << ""
                                        << "converted" << QByteArray("POST") << "purchase-orders/5/convert" << "{}";
        QTest::newRow("order: sent") << "purchase-orders" << draftOrder << "Mark sent" << "" << "" << "sent"
                                     << QByteArray("PATCH") << "purchase-orders/5" << R"({"status":"sent"})";
        QTest::newRow("order: rejected") << "purchase-orders" << draftOrder << "Mark rejected" << "question" << ""
                                         << "rejected" << QByteArray("PATCH") << "purchase-orders/5"
                                         << R"({"status":"rejected"})";
        QTest::newRow("expense: void") << "expenses" << R"({"id":5,"number":"EXP-5","status":"posted"})" << "Void"
                                       << "question" << "" << "void" << QByteArray("POST") << "expenses/5/void" << "{}";
        QTest::newRow("voucher: void") << "payments" << R"({"id":5,"number":"PV-5","status":"posted"})" << "Void"
                                       << "question" << "" << "void" << QByteArray("POST") << "payments/5/void" << "{}";
        // The cheque is turned into text because the row column is a string; the test parses it
        // back.
        const QString received = QString::fromUtf8(json::encode(cheque(5, "received", "in_hand")));
        // The picker's text is made of name and currency. These boxes have no code; one with a
        // code shows it in front, as the screenshots do with B1.
        const QString bank = QStringLiteral("Bank TRY · (TRY)");
        // Depositing sends the bank alone, while the other sheet steps send a date, and clearing
        // adds the bank when one is chosen.
        QTest::newRow("cheque: deposit") << "cheques" << received << "Deposit to bank" << "sheet" << bank << "deposited"
                                         << QByteArray("POST") << "cheques/5/deposit" << R"({"bank_box_id":2})";
        // A bank that isn't chosen is left out of the body altogether rather than sent as null.
        QTest::newRow("cheque: cleared, bank left out")
            << "cheques" << received << "Mark cleared" << "sheet" << "" << "cleared" << QByteArray("POST")
            << "cheques/5/clear" << R"({"date":"TODAY"})";
        QTest::newRow("cheque: cleared into a bank")
            << "cheques" << received << "Mark cleared" << "sheet" << bank << "cleared" << QByteArray("POST")
            << "cheques/5/clear" << R"({"date":"TODAY","bank_box_id":2})";
        QTest::newRow("cheque: bounced") << "cheques" << received << "Bounced" << "sheet" << "" << "bounced"
                                         << QByteArray("POST") << "cheques/5/bounce" << R"({"date":"TODAY"})";
        QTest::newRow("cheque: cancelled")
            << "cheques" << QString::fromUtf8(json::encode(cheque(5, "issued", "issued"))) << "Cancel cheque" << "sheet"
            << "" << "cancelled" << QByteArray("POST") << "cheques/5/cancel" << R"({"date":"TODAY"})";
    }
    void stepRequests()
    {
        QFETCH(QString, path);
        QFETCH(QString, row);
        QFETCH(QString, pressed);
        QFETCH(QString, asks);
        QFETCH(QString, box);
        QFETCH(QString, next);
        QFETCH(QByteArray, method);
        QFETCH(QString, address);
        QFETCH(QString, body);
        Session session;
        // The till comes first on purpose: choosing the bank has to send id 2, so a form that sent
        // the first row would be caught.
        session.putRows(QStringLiteral("cash_boxes"), {Json{{"id", 1}, {"name", "Till"}, {"currency", "TRY"}},
                                                       Json{{"id", 2}, {"name", "Bank TRY"}, {"currency", "TRY"}}});
        Json record = Json::parse(row.toStdString());
        // The record is captured by reference, so a write changes what later reads return. That is
        // how the detail comes to see the new status when it loads the record again.
        session.script([&record, next](const RecordedRequest &request) {
            if (request.method != "GET")
                record["status"] = next.toStdString();
            // The record itself, or a list it is found in.
            const bool one = request.url.path().endsWith(u"/5"_qs);
            // A PATCH to purchase-orders/5 ends in /5 and gets the record back, while a POST to
            // cheques/5/clear doesn't and gets the list form.
            return ScriptedReply::json(json::encode(one ? record : Json{{"data", {record}}, {"meta", {{"total", 1}}}}));
        });
        auto *detail = new ResourceDetailScreen(*session.state, specAt(path), record);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        // Step buttons are named after their English label, such as "action.Void", so changing a
        // label also changes what has to be looked up here.
        const QString name = u"action."_qs + pressed;
        QVERIFY(button(detail, name));
        button(detail, name)->click();
        // An empty value matches neither branch: the step is sent by the click itself, as with
        // "Mark sent".
        if (asks == u"question") {
            QTRY_VERIFY(openConfirmation());
            answer(openConfirmation(), true);
        } else if (asks == u"sheet") {
            QWidget *sheet = nullptr;
            // The extra parentheses hold an assignment, so each retry searches again and the
            // pointer is set once the sheet is there.
            QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
            // A step with a sheet must not ask a question as well; submitting the sheet is the
            // consent.
            QVERIFY(!openConfirmation());
            if (!box.isEmpty())
                QVERIFY(choose(sheet, QStringLiteral("bank_box_id"), box));
            button(sheet, QStringLiteral("submit"))->click();
        }
        // Reads aren't counted here. Exactly one write must go out, so a step sent twice fails.
        QTRY_COMPARE(writes(session.server).size(), 1);
        const RecordedRequest &sent = writes(session.server).first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.url.path(), u"/api/v1/"_qs + address);
        // A step without data may send an empty body or an empty object; both are compared as {}.
        const QByteArray sentBody = sent.body.isEmpty() ? QByteArray("{}") : sent.body;
        // TODAY is filled in at this point and on a copy, since replace() changes the string it is
        // called on.
        QCOMPARE_JSON(Json::parse(sentBody.toStdString()), Json::parse(QString(body).replace(u"TODAY"_qs, today()).toStdString()));
        // The pressed button disappears once the new status has been loaded and no longer offers
        // the step: an order that was just sent has no "Mark sent".
        QTRY_VERIFY(!button(detail, name));
        QVERIFY(detail->changed());
    }

    // Depositing needs the bank: the sheet stays open and nothing is sent.
    void depositAsksForTheBank()
    {
        Session session;
        const Json record = cheque(5, "received", "in_hand");
        // The detail loads the record again when it opens, and this reply gives it the same
        // unchanged cheque.
        session.reply(ScriptedReply::json(json::encode(record)));
        auto *detail = new ResourceDetailScreen(*session.state, chequesSpec(), record);
        Screen screen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        button(detail, QStringLiteral("action.Deposit to bank"))->click();
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = screen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        button(sheet, QStringLiteral("submit"))->click();
        // The message is made of the field's label and the reason. It is read right after the
        // click because init() lets messages show for just 50 ms.
        QCOMPARE(MessageBar::current(detail)->text(), u"Deposit into: Required"_qs);
        BottomSheet::of(sheet)->dismiss();
        QTRY_VERIFY(!screen.window.findChild<QWidget *>(QStringLiteral("promptSheet")));
        // The extra wait after the sheet has gone gives a late request time to turn up before the
        // check that nothing was written.
        QTest::qWait(20);
        QVERIFY(writes(session.server).isEmpty());
    }

    // The shared helper adds the language and theme columns that the test below fetches, one row
    // for each look.
    void screenshots_data() { addLookRows(); }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        if (!screenshotsWanted())
            QSKIP("QUIBELAR_SCREENSHOTS names no folder");
        Session session("owner", language);
        keepBooksIn(session, "TRY");
        useLook(theme);
        putCurrencies(session);
        session.putRows(QStringLiteral("contacts"),
                        {Json{{"id", 3}, {"name", {{"ar", "سلمى التجارية"}, {"en", "Salma Trading"}}}, {"is_customer", true}}});
        session.putRows(QStringLiteral("cash_boxes"),
                        {Json{{"id", 2}, {"code", "B1"}, {"name", {{"ar", "بنك زراعات"}, {"en", "Ziraat bank"}}}, {"currency", "TRY"}}});
        // One direction and status pair for each cheque, with id 1 using the first. The 7 in the
        // loop and in the reported total must change along with this table.
        const char *steps[][2] = {{"received", "in_hand"}, {"received", "deposited"}, {"issued", "issued"},
                                  {"received", "cleared"}, {"issued", "cleared"},    {"received", "bounced"},
                                  {"issued", "cancelled"}};
        Json rows = Json::array();
        for (int id = 1; id <= 7; ++id)
            rows.push_back(cheque(id, steps[id - 1][0], steps[id - 1][1]));
        // This is the first cheque of the list again, still in hand, so the detail below offers
        // the deposit step.
        const Json record = cheque(1, "received", "in_hand");
        // Both are captured by value since nothing moves on in this test. A path ending in
        // /cheques gets the list and any other the single record.
        session.script([rows, record](const RecordedRequest &request) {
            const bool list = request.url.path().endsWith(u"/cheques");
            return ScriptedReply::json(json::encode(list ? Json{{"data", rows}, {"meta", {{"total", 7}}}} : record));
        });
        const QString look = language + u'-' + theme;

        auto *list = new ResourceListScreen(*session.state, chequesSpec());
        Screen listScreen(list);
        QTRY_COMPARE(list->loader()->state(), Loader::State::Loaded);
        // The rows are loaded by now, but the window still needs a moment to lay them out and
        // paint before the picture is taken.
        QTest::qWait(30);
        saveScreenshot(listScreen.window, u"cheques-list-"_qs + look);

        auto *form = new ResourceFormScreen(*session.state, chequesSpec());
        Screen formScreen(form);
        // Index 1 is TRY, the first row after the "—" entry, so the picture shows the base
        // currency already chosen.
        QTRY_COMPARE(form->findChild<QComboBox *>(QStringLiteral("currency"))->currentIndex(), 1);
        QTest::qWait(30);
        saveScreenshot(formScreen.window, u"cheques-form-"_qs + look);

        auto *detail = new ResourceDetailScreen(*session.state, chequesSpec(), record);
        Screen detailScreen(detail);
        QTRY_COMPARE(detail->loader()->state(), Loader::State::Loaded);
        QTest::qWait(30);
        saveScreenshot(detailScreen.window, u"cheques-detail-"_qs + look);
        button(detail, QStringLiteral("action.Deposit to bank"))->click();
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = detailScreen.window.findChild<QWidget *>(QStringLiteral("promptSheet"))));
        // Names in the picker follow the session's language, so the text to look for has to be
        // picked the same way; the code and currency around it stay the same.
        const QString bank = language == u"ar" ? u"بنك زراعات"_qs : u"Ziraat bank"_qs;
        QVERIFY(choose(sheet, QStringLiteral("bank_box_id"), u"B1 · "_qs + bank + u" · (TRY)"_qs));
        QTest::qWait(30);
        saveScreenshot(detailScreen.window, u"cheques-deposit-"_qs + look);
        BottomSheet::of(sheet)->dismiss();
    }
};

// Supplies main() with an application object. The moc file has to be included after it because the
// class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestCatalogPurchasingCash)
#include "tst_catalog_purchasing_cash.moc"
