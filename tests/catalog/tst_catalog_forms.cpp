// The item and contact forms: the bodies they queue (units, components,
// names per language, the contact's figures and price list), what they show
// for a stored record, and the forms as a person uses them in their sheet:
// through the outbox, their limits, refusals that keep what was typed, and
// the keyboard.

#include "components/bottom_sheet.h"
#include "components/choice_box.h"
#include "components/message_bar.h"
#include "core/local_db.h"
#include "core/sync_engine.h"
#include "records/catalog_records.h"
#include "resources/session.h"
#include "screens/catalog/contact_form.h"
#include "screens/catalog/form_sheet.h"
#include "screens/catalog/item_form.h"
#include "support/await.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A malformed literal throws here, at the test's own data, before any form code sees it.
Json parse(const char *text)
{
    return Json::parse(text);
}

// No bar at all reads as empty text, so a comparison with QString() checks that nothing was said.
QString messageShown(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? withoutIsolates(bar->text()) : QString();
}

// Reads the queued operations straight from the local database. The company id is dereferenced
// unchecked, so the session must have a company.
QList<Json> outbox(Session &session)
{
    QList<Json> operations;
    for (const auto &[key, value] : session.db->records(LocalDb::outboxStore(*session.state->companyId())))
        operations << value;
    return operations;
}

QList<Json> rowsOf(Session &session, const QString &table)
{
    return session.db->rows(*session.state->companyId(), table);
}

// Each item is offered as a component, or not, for a reason of its own: 1 is active by having no
// "is_active", 4 by the number 1, 3 is archived, and 2 and 5 are of other kinds. By name Almonds
// (4) comes before Sugar (1), the reverse of their ids, so a result in name order cannot be
// mistaken for one in id order.
void putStockItems(Session &session)
{
    session.putRows(QStringLiteral("items"),
                    {parse(R"({"id": 1, "name": {"en": "Sugar", "ar": "سكر"}, "kind": "stock"})"),
                     parse(R"({"id": 2, "name": "Cleaning", "kind": "service"})"),
                     parse(R"({"id": 3, "name": "Butter", "kind": "stock", "is_active": false})"),
                     parse(R"({"id": 4, "name": "Almonds", "kind": "stock", "is_active": 1})"),
                     parse(R"({"id": 5, "name": "Gift box", "kind": "bundle"})")});
}

// A form opened in its sheet over a window, as the catalogue opens it.
struct FormWindow {
    QWidget frame;
    // Empty until the form's task has finished, which tells a form that is still open from one
    // that ended with false.
    std::optional<bool> result;

    // By default a failed QVERIFY in here only leaves the constructor, and the test body goes on.
    // That is why find() and text() allow for a sheet that is not there.
    FormWindow(QCoro::Task<bool> (*open)(QWidget *, AppState &, std::optional<Json>), AppState &state,
               std::optional<Json> record = std::nullopt)
    {
        auto *column = new QVBoxLayout(&frame);
        auto *underneath = new QPushButton(QStringLiteral("Underneath"));
        column->addWidget(underneath);
        frame.setLayoutDirection(QGuiApplication::layoutDirection());
        frame.resize(900, 900);
        frame.show();
        frame.activateWindow();
        // Focus can only be given in an active window, and the keyboard checks depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        underneath->setFocus();
        // The callback runs when the form's task ends. With the frame as its context it is not
        // called once the frame is gone, so `this` is still valid inside it.
        QCoro::connect(open(underneath, state, std::move(record)), &frame, [this](bool saved) { result = saved; });
        QTRY_VERIFY(sheet());
    }

    // Looked up afresh on each call, so a sheet that has closed and been deleted gives null and
    // not a stale pointer.
    FormSheet *sheet() const { return frame.findChild<FormSheet *>(); }

    template <typename Widget = QWidget>
    Widget *find(const QString &name) const
    {
        return sheet() ? sheet()->findChild<Widget *>(name) : nullptr;
    }

    QString text(const QString &box) const
    {
        // A missing box gives a text that names it, so the failing comparison shows which box was
        // not found and does not pass for an empty one.
        auto *edit = find<QLineEdit>(box);
        return edit ? edit->text() : QStringLiteral("<missing %1>").arg(box);
    }

    void type(const QString &box, const QString &text) const { typeIn(sheet(), box, text); }
    void choose(const QString &box, int index) const { chooseIn(sheet(), box, index); }

    void press(const QString &button) const
    {
        // Found as the base class, so push buttons and check boxes both work. click() does nothing
        // on a disabled button, so a press alone does not prove that the button was enabled.
        auto *widget = find<QAbstractButton>(button);
        QVERIFY2(widget, qPrintable(button));
        widget->click();
    }

    bool shown(const QString &name) const
    {
        // Asks whether the widget is hidden within the sheet, whatever the state of the window
        // around it. A widget that was never made counts as not shown, so a false answer does not
        // tell the two apart.
        const QWidget *widget = find(name);
        return widget && widget->isVisibleTo(sheet());
    }

    // Saving closed the sheet with true.
    bool saved() const { return result == true && !sheet(); }
};

// This and openContact() have exactly the signature that FormWindow takes as a function pointer,
// so one test can choose between the two forms with a conditional.
QCoro::Task<bool> openItem(QWidget *context, AppState &state, std::optional<Json> item)
{
    return openItemForm(context, state, std::move(item));
}

QCoro::Task<bool> openContact(QWidget *context, AppState &state, std::optional<Json> contact)
{
    return openContactForm(context, state, std::move(contact));
}

// Cuts the synchronisation off: the next pass reaches no server.
void goOffline(Session &session)
{
    // Nothing normally listens on this loopback port, so the connection is refused at once and
    // does not have to time out. The pass is awaited, so the engine already knows that it is
    // offline when the test goes on.
    session.state->api().setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    await(session.state->sync().sync());
    QVERIFY(!session.state->sync().online());
}

} // namespace

// The data-driven tests carry these types through their columns, and QFETCH takes them out again
// by metatype.
Q_DECLARE_METATYPE(TypedItem)
Q_DECLARE_METATYPE(TypedContact)
Q_DECLARE_METATYPE(std::optional<Json>)
Q_DECLARE_METATYPE(ItemRefusal)

class TestCatalogForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void itemBody_data();
    void itemBody();
    void itemFormValuesOfAStoredItem();
    void contactBody_data();
    void contactBody();
    void contactFormValuesOfAStoredContact();
    void choicesForComponentsAndPriceLists();

    // From here on the tests drive a real form in its sheet; those above call the functions behind
    // the forms directly.
    void newItemThroughTheOutbox();
    void editedItemQueuesNoLocalRow();
    void kindShowsItsOwnSections();
    void bundleNeedsAComponent();
    void emptyNameKeepsTheSheetOpen_data();
    void emptyNameKeepsTheSheetOpen();
    void rowLimits_data();
    void rowLimits();
    void removingARow();
    void newContactThroughTheOutbox();
    void priceListFollowsCustomer();
    void editedContact();
    void failedSaveKeepsWhatWasTyped();
    void keyboard();
    void screenshots();
};

void TestCatalogForms::initTestCase()
{
    // Without a slide the sheet opens and closes with no animation to wait for. The setting is
    // static, so it holds for every test of this run.
    BottomSheet::setSlideTime(std::chrono::milliseconds(0));
}

void TestCatalogForms::itemBody_data()
{
    QTest::addColumn<TypedItem>("typed");
    QTest::addColumn<std::optional<Json>>("stored");
    QTest::addColumn<ItemRefusal>("refusal");
    // JSON text that is parsed when the row runs; it stays empty in the rows that expect a
    // refusal.
    QTest::addColumn<QString>("expected");

    // The base of the other stock rows. Spaces around the name and the SKU have to be trimmed
    // away, the blank barcode has to become null, the missing purchase price 0, and "12.50" the
    // number 12.5.
    const TypedItem flour{.kind = ItemKinds::stock, .name = QStringLiteral(" Flour "), .sku = QStringLiteral(" F-1 "),
                          .barcode = QStringLiteral("  "), .salePrice = QStringLiteral("12.50"),
                          .purchasePrice = QString(), .trackBatches = true};

    TypedItem units = flour;
    // Four of the seven rows have to go: the factors 0, -2 and "a dozen" are unusable, and one
    // name is blank. Of the three that stay, Box has no price typed and sends none, Pack sends
    // 7.25, and Sack sends 0 because "cheap" was typed but is no number.
    units.units = {{.name = QStringLiteral("Box"), .factor = QStringLiteral("12")},
                   {.name = QStringLiteral("Nothing"), .factor = QStringLiteral("0")},
                   {.name = QStringLiteral("Minus"), .factor = QStringLiteral("-2")},
                   {.name = QStringLiteral("Words"), .factor = QStringLiteral("a dozen")},
                   {.name = QStringLiteral("  "), .factor = QStringLiteral("6")},
                   {.name = QStringLiteral("Pack "), .factor = QStringLiteral(" 0.5 "),
                    .barcode = QStringLiteral(" 629 "), .salePrice = QStringLiteral("7.25")},
                   {.name = QStringLiteral("Sack"), .factor = QStringLiteral("50"), .salePrice = QStringLiteral("cheap")}};
    QTest::newRow("units: unusable rows dropped, price only when typed")
        << units << std::optional<Json>() << ItemRefusal::None
        << R"({"name":{"en":"Flour"},"kind":"stock","sku":"F-1","barcode":null,"sale_price":12.5,"purchase_price":0,
              "units":[{"name":{"en":"Box"},"factor":12},
                       {"name":{"en":"Pack"},"factor":0.5,"barcode":"629","sale_price":7.25},
                       {"name":{"en":"Sack"},"factor":50,"sale_price":0}],
              "track_batches":true,"track_serials":false})";

    // The quantity on hand is there to show that stored members the form does not edit are not
    // sent back.
    const Json storedFlour = parse(R"({"id": 7, "kind": "stock", "name": {"ar": "دقيق", "en": "Flour"},
        "units": [{"id": 31, "name": {"ar": "كرتونة", "en": "Carton"}, "factor": 12}], "qty_on_hand": 40})");
    TypedItem edited = flour;
    edited.name = QStringLiteral("Fine flour");
    edited.barcode = QStringLiteral("6291");
    // Unit 31 brings its stored name along, so Carton can become Case in English while the Arabic
    // stays. Bag has no id and is sent without one, as a new unit.
    edited.units = {{.id = 31, .storedName = storedFlour["units"][0]["name"], .name = QStringLiteral("Case"),
                     .factor = QStringLiteral("24")},
                    {.name = QStringLiteral("Bag"), .factor = QStringLiteral("2")}};
    QTest::newRow("edit: other languages and unit ids kept, no kind")
        << edited << std::optional<Json>(storedFlour) << ItemRefusal::None
        << R"({"id":7,"name":{"ar":"دقيق","en":"Fine flour"},"sku":"F-1","barcode":"6291","sale_price":12.5,
              "purchase_price":0,
              "units":[{"id":31,"name":{"ar":"كرتونة","en":"Case"},"factor":24},{"name":{"en":"Bag"},"factor":2}],
              "track_batches":true,"track_serials":false})";

    // The stored name is plain text without a language, and the result holds only the typed one,
    // under "en". The empty "units" is sent as a list and not left out.
    TypedItem plainName = flour;
    plainName.name = QStringLiteral("Rye");
    QTest::newRow("edit: a plain text name becomes a map")
        << plainName << std::optional<Json>(parse(R"({"id": 8, "kind": "stock", "name": "Flour"})"))
        << ItemRefusal::None
        << R"({"id":8,"name":{"en":"Rye"},"sku":"F-1","barcode":null,"sale_price":12.5,"purchase_price":0,"units":[],
              "track_batches":true,"track_serials":false})";

    TypedItem service = units;  // rows typed before the kind changed are not sent
    // The serial flag and a component are set too, so the row shows that the kind, and not what
    // was typed, decides which members are sent.
    service.kind = ItemKinds::service;
    service.trackSerials = true;
    service.components = {{.itemId = 1, .qty = QStringLiteral("1")}};
    QTest::newRow("service: no tracking flags, no units, no components")
        << service << std::optional<Json>() << ItemRefusal::None
        << R"({"name":{"en":"Flour"},"kind":"service","sku":"F-1","barcode":null,"sale_price":12.5,
              "purchase_price":0,"units":[]})";

    // No SKU is typed here, and the expected body has no "sku" at all, while the missing barcode
    // is sent as null.
    TypedItem bundle{.kind = ItemKinds::bundle, .name = QStringLiteral("Gift box"), .salePrice = QStringLiteral("99")};
    // Only the first and the last row are usable; the others lack an item or have the quantity 0
    // or "x". The text id "local:9f" has to pass through unchanged next to the numeric id 1.
    bundle.components = {{.itemId = 1, .qty = QStringLiteral("2")},
                         {.itemId = Json(), .qty = QStringLiteral("3")},
                         {.itemId = 4, .qty = QStringLiteral("0")},
                         {.itemId = 4, .qty = QStringLiteral("x")},
                         {.itemId = "local:9f", .qty = QStringLiteral("0.25")}};
    bundle.units = units.units;
    QTest::newRow("bundle: usable components only")
        << bundle << std::optional<Json>() << ItemRefusal::None
        << R"({"name":{"en":"Gift box"},"kind":"bundle","barcode":null,"sale_price":99,"purchase_price":0,"units":[],
              "components":[{"component_id":1,"qty":2},{"component_id":"local:9f","qty":0.25}]})";

    TypedItem noUsable = bundle;
    // One row lacks an item and the other has a negative quantity, so rows are present but none of
    // them counts.
    noUsable.components = {{.itemId = Json(), .qty = QStringLiteral("1")}, {.itemId = 4, .qty = QStringLiteral("-1")}};
    QTest::newRow("bundle without a usable component") << noUsable << std::optional<Json>()
                                                       << ItemRefusal::NoComponents << QString();
    TypedItem unnamed = flour;
    unnamed.name = QStringLiteral("   ");
    QTest::newRow("blank name") << unnamed << std::optional<Json>() << ItemRefusal::NoName << QString();
    // Both the name and the components are at fault, which pins the order of the checks: the
    // answer is NoName and not NoComponents.
    TypedItem unnamedBundle = noUsable;
    unnamedBundle.name.clear();
    QTest::newRow("blank name goes first") << unnamedBundle << std::optional<Json>() << ItemRefusal::NoName
                                           << QString();
}

void TestCatalogForms::itemBody()
{
    QFETCH(TypedItem, typed);
    QFETCH(std::optional<Json>, stored);
    QFETCH(ItemRefusal, refusal);
    QFETCH(QString, expected);
    // The leading :: picks the free function under test; without it the name would mean this test
    // slot. The language is passed in, so no session is needed.
    const ItemBody body = ::itemBody(typed, stored, QStringLiteral("en"));
    QCOMPARE(body.refusal, refusal);
    // A refusal has to come with a null body, so that there is no half-made item to queue by
    // mistake.
    if (refusal == ItemRefusal::None)
        QCOMPARE_JSON(body.item, Json::parse(expected.toStdString()));
    else
        QVERIFY(body.item.is_null());
}

void TestCatalogForms::itemFormValuesOfAStoredItem()
{
    // In an Arabic session the name box has to show the "ar" entry, while the unit that has only
    // an English name falls back to "Carton".
    Session session("owner", QStringLiteral("ar"));
    // The values come in mixed forms: a price as the text "8.00", a flag as the number 1, a factor
    // as 12.0. The form has to show "8", a ticked box and "12".
    const Json stored = parse(R"({"id": 7, "kind": "stock", "name": {"ar": "دقيق", "en": "Flour"}, "sku": "F-1",
        "barcode": null, "sale_price": 12.5, "purchase_price": "8.00", "track_batches": 1, "track_serials": false,
        "units": [{"id": 31, "name": {"en": "Carton"}, "factor": 12.0, "barcode": "629"},
                  {"id": 32, "name": "Pack", "factor": 0.5, "sale_price": 3}],
        "components": [{"component_id": 4, "qty": 2.0}]})");
    const TypedItem typed = typedItem(*session.state, stored);
    QCOMPARE(typed.kind, QStringLiteral("stock"));
    QCOMPARE(typed.name, QStringLiteral("دقيق"));
    QCOMPARE(typed.sku, QStringLiteral("F-1"));
    QCOMPARE(typed.barcode, QString());
    QCOMPARE(typed.salePrice, QStringLiteral("12.5"));
    QCOMPARE(typed.purchasePrice, QStringLiteral("8"));
    QVERIFY(typed.trackBatches);
    QVERIFY(!typed.trackSerials);
    QCOMPARE(typed.units.size(), 2);
    QCOMPARE_JSON(typed.units[0].id, Json(31));
    QCOMPARE(typed.units[0].name, QStringLiteral("Carton"));
    QCOMPARE(typed.units[0].factor, QStringLiteral("12"));
    QCOMPARE(typed.units[0].barcode, QStringLiteral("629"));
    // A unit without a price leaves its box empty and does not show "0". Since itemBody() sends a
    // unit price only when one was typed, saving the form unchanged adds no price to it.
    QCOMPARE(typed.units[0].salePrice, QString());
    QCOMPARE(typed.units[1].factor, QStringLiteral("0.5"));
    QCOMPARE(typed.units[1].salePrice, QStringLiteral("3"));
    QCOMPARE(typed.components.size(), 1);
    QCOMPARE_JSON(typed.components[0].itemId, Json(4));
    QCOMPARE(typed.components[0].qty, QStringLiteral("2"));

    // Without anything stored the boxes are empty and a kind is still given.
    const TypedItem bare = typedItem(*session.state, parse(R"({"id": 9, "name": "X"})"));
    // The record names no kind, and the form takes it as a stock item.
    QCOMPARE(bare.kind, QStringLiteral("stock"));
    QCOMPARE(bare.salePrice, QString());
    QCOMPARE(bare.purchasePrice, QString());
    QVERIFY(bare.units.isEmpty());
}

void TestCatalogForms::contactBody_data()
{
    QTest::addColumn<TypedContact>("typed");
    QTest::addColumn<std::optional<Json>>("stored");
    QTest::addColumn<QString>("expected");

    // The text boxes are trimmed and blank ones become null, while the two figures arrive as text
    // and leave as numbers: " 1500.50 " becomes 1500.5 and "30" becomes 30.
    const TypedContact nile{.name = QStringLiteral(" Nile Traders "), .phone = QStringLiteral(" 0555 123 "),
                            .taxNumber = QStringLiteral("300-1"), .email = QString(), .address = QStringLiteral("  "),
                            .city = QStringLiteral("Cairo"), .creditLimit = QStringLiteral(" 1500.50 "),
                            .paymentTerms = QStringLiteral("30"), .customer = true, .supplier = false,
                            .priceListId = 3};
    QTest::newRow("customer with a price list")
        << nile << std::optional<Json>()
        << R"({"name":{"en":"Nile Traders"},"phone":"0555 123","tax_number":"300-1","email":null,"address":null,
              "city":"Cairo","credit_limit":1500.5,"payment_terms_days":30,"is_customer":true,"is_supplier":false,
              "price_list_id":3})";

    // The two unusable figures are treated differently: the limit "abc" is sent as null, while the
    // terms "30.5" leave "payment_terms_days" out of the body. Price list 3 is still set in the
    // typed values and has to be dropped because the contact is no customer.
    TypedContact supplier = nile;
    supplier.customer = false;
    supplier.supplier = true;
    supplier.paymentTerms = QStringLiteral("30.5");
    supplier.creditLimit = QStringLiteral("abc");
    QTest::newRow("not a customer: no price list; terms not whole and limit not a number")
        << supplier << std::optional<Json>()
        << R"({"name":{"en":"Nile Traders"},"phone":"0555 123","tax_number":"300-1","email":null,"address":null,
              "city":"Cairo","credit_limit":null,"is_customer":false,"is_supplier":true,"price_list_id":null})";

    // Terms of -5 days are left out, just like terms that are not a whole number.
    TypedContact neither{.name = QStringLiteral("Walk-in"), .paymentTerms = QStringLiteral("-5"),
                         .customer = false, .supplier = false};
    QTest::newRow("neither customer nor supplier")
        << neither << std::optional<Json>()
        << R"({"name":{"en":"Walk-in"},"phone":null,"tax_number":null,"email":null,"address":null,"city":null,
              "credit_limit":null,"is_customer":false,"is_supplier":false,"price_list_id":null})";

    // A limit of "0" has to be sent as 0 and not as null: a credit limit of nothing is not the
    // same as no limit.
    TypedContact edited{.name = QStringLiteral("Nile Trading"), .creditLimit = QStringLiteral("0"),
                        .paymentTerms = QStringLiteral(" 45 "), .customer = true};
    QTest::newRow("edit keeps the other languages")
        << edited << std::optional<Json>(parse(R"({"id": 12, "name": {"ar": "تجار النيل", "en": "Nile Traders"}})"))
        << R"({"id":12,"name":{"ar":"تجار النيل","en":"Nile Trading"},"phone":null,"tax_number":null,"email":null,
              "address":null,"city":null,"credit_limit":0,"payment_terms_days":45,"is_customer":true,
              "is_supplier":false,"price_list_id":null})";

    // An empty expectation stands for no body at all; contactBody() checks that the two go
    // together.
    QTest::newRow("blank name") << TypedContact{.name = QStringLiteral("  ")} << std::optional<Json>() << QString();
}

void TestCatalogForms::contactBody()
{
    QFETCH(TypedContact, typed);
    QFETCH(std::optional<Json>, stored);
    QFETCH(QString, expected);
    const std::optional<Json> body = ::contactBody(typed, stored, QStringLiteral("en"));
    // Checked first, so a body that is missing fails here and is not passed over by the `if`
    // below.
    QCOMPARE(body.has_value(), !expected.isEmpty());
    if (body)
        QCOMPARE_JSON(*body, Json::parse(expected.toStdString()));
}

void TestCatalogForms::contactFormValuesOfAStoredContact()
{
    Session session;
    // The customer flag is the number 1 and the supplier flag is true; both have to tick their
    // box. The limit 2000.0 has to show without its decimals.
    const TypedContact typed = typedContact(*session.state, parse(R"({"id": 12, "name": {"ar": "تجار النيل",
        "en": "Nile Traders"}, "phone": "0555", "email": null, "credit_limit": 2000.0, "payment_terms_days": 30,
        "is_customer": 1, "is_supplier": true, "price_list_id": 3})"));
    QCOMPARE(typed.name, QStringLiteral("Nile Traders"));
    QCOMPARE(typed.phone, QStringLiteral("0555"));
    QCOMPARE(typed.email, QString());
    QCOMPARE(typed.city, QString());
    QCOMPARE(typed.creditLimit, QStringLiteral("2000"));
    QCOMPARE(typed.paymentTerms, QStringLiteral("30"));
    QVERIFY(typed.customer);
    QVERIFY(typed.supplier);
    QCOMPARE_JSON(typed.priceListId, Json(3));

    // A stored contact without the flag is not a customer, although the form for a new contact
    // starts with that box ticked.
    const TypedContact bare = typedContact(*session.state, parse(R"({"id": 13, "name": "Delta"})"));
    QCOMPARE(bare.creditLimit, QString());
    QCOMPARE(bare.paymentTerms, QString());
    QVERIFY(!bare.customer);
    QVERIFY(bare.priceListId.is_null());
}

void TestCatalogForms::choicesForComponentsAndPriceLists()
{
    Session session;
    putStockItems(session);
    const QList<Json> items = rowsOf(session, QStringLiteral("items"));
    // Keeps only the ids, in the order of the rows, so one comparison checks both the selection
    // and the sorting.
    const auto ids = [](const QList<Json> &rows) {
        QStringList list;
        for (const Json &row : rows)
            list << json::text(row.at("id"));
        return list;
    };
    // Active stock items by name; services, bundles and archived items are not components.
    QCOMPARE(ids(componentChoices(*session.state, items, std::nullopt)), (QStringList{"4", "1"}));
    // An archived item a bundle already holds stays choosable under its name.
    QCOMPARE(ids(componentChoices(*session.state, items, parse(R"({"components": [{"component_id": 3, "qty": 1}]})"))),
             (QStringList{"4", "3", "1"}));

    const QList<Json> lists{parse(R"({"id": 1, "name": "Wholesale"})"),
                            parse(R"({"id": 2, "name": "Old", "is_active": false})"),
                            parse(R"({"id": 3, "name": {"en": "Retail"}, "is_active": true})")};
    // With no current list the archived one is missing, and Retail (3) comes before Wholesale (1)
    // by name.
    QCOMPARE(ids(priceListChoices(*session.state, lists, Json())), (QStringList{"3", "1"}));
    // The list in use stays choosable although it is archived, and is sorted among the others:
    // Old, Retail, Wholesale.
    QCOMPARE(ids(priceListChoices(*session.state, lists, 2)), (QStringList{"2", "3", "1"}));
}

void TestCatalogForms::newItemThroughTheOutbox()
{
    Session session;
    // The scripted reply names no result for the operation, and the checks below still find that
    // operation in the outbox.
    session.reply(ScriptedReply::json("{}"));
    FormWindow window(openItem, *session.state);
    QCOMPARE(window.find<QLabel>(QStringLiteral("formTitle"))->text(), QStringLiteral("New item"));
    QVERIFY(window.find<QPushButton>(QStringLiteral("kind_stock"))->isChecked());
    window.type(QStringLiteral("name"), QStringLiteral("Flour"));
    window.type(QStringLiteral("sku"), QStringLiteral("F-1"));
    window.type(QStringLiteral("salePrice"), QStringLiteral("12.5"));
    // A click toggles the box, so the body has to say true for serials and, for the untouched
    // batches box, false.
    window.press(QStringLiteral("trackSerials"));
    window.press(QStringLiteral("addUnit"));
    window.type(QStringLiteral("unitName.0"), QStringLiteral("Box"));
    window.type(QStringLiteral("unitFactor.0"), QStringLiteral("12"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Saved"));

    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    QCOMPARE_JSON(operations[0].at("type"), Json("item.upsert"));
    const Json expected = parse(R"({"name":{"en":"Flour"},"kind":"stock","sku":"F-1","barcode":null,"sale_price":12.5,
        "purchase_price":0,"units":[{"name":{"en":"Box"},"factor":12}],"track_batches":false,"track_serials":true})");
    QCOMPARE_JSON(operations[0].at("data"), expected);
    // A new item gets a local row at once, under a "local:" id and marked as pending. Its quantity
    // of 0 is not part of the queued body.
    const QList<Json> rows = rowsOf(session, QStringLiteral("items"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE_JSON(rows[0].at("qty_on_hand"), Json(0));
    QCOMPARE_JSON(rows[0].at("_status"), Json("pending"));
    QVERIFY(json::text(rows[0].at("id")).startsWith(u"local:"));
    // Every member of the body has to be in the row; the row may hold more, such as its id and
    // status.
    for (const auto &[key, value] : expected.items())
        QCOMPARE_JSON(rows[0].at(key), value);
}

void TestCatalogForms::editedItemQueuesNoLocalRow()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    const Json stored = parse(R"({"id": 7, "kind": "stock", "name": {"ar": "دقيق", "en": "Flour"}, "sku": "F-1",
        "sale_price": 12.5, "track_batches": true, "qty_on_hand": 40,
        "units": [{"id": 31, "name": {"ar": "كرتونة", "en": "Carton"}, "factor": 12}]})");
    // The row is stored as well as passed to the form, so the last check can show that saving left
    // it alone.
    session.putRows(QStringLiteral("items"), {stored});
    // Cut off before the form opens, so the save can only be queued, and the message has to say
    // so.
    goOffline(session);
    FormWindow window(openItem, *session.state, stored);
    QCOMPARE(window.find<QLabel>(QStringLiteral("formTitle"))->text(), QStringLiteral("Edit"));
    QVERIFY(!window.find(QStringLiteral("kind")));  // the kind of a stored item stays
    QCOMPARE(window.text(QStringLiteral("name")), QStringLiteral("Flour"));
    QCOMPARE(window.text(QStringLiteral("salePrice")), QStringLiteral("12.5"));
    QCOMPARE(window.text(QStringLiteral("purchasePrice")), QString());
    QVERIFY(window.find<QCheckBox>(QStringLiteral("trackBatches"))->isChecked());
    QCOMPARE(window.text(QStringLiteral("unitName.0")), QStringLiteral("Carton"));
    QCOMPARE(window.text(QStringLiteral("unitFactor.0")), QStringLiteral("12"));

    window.type(QStringLiteral("name"), QStringLiteral("Fine flour"));
    window.type(QStringLiteral("unitFactor.0"), QStringLiteral("24"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Saved on this device; it will be sent on sync"));
    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    // Only the name and the factor were changed. The Arabic names and unit id 31 are kept, and the
    // empty purchase price box is sent as 0.
    QCOMPARE_JSON(operations[0].at("data"),
                  parse(R"({"id":7,"name":{"ar":"دقيق","en":"Fine flour"},"sku":"F-1","barcode":null,"sale_price":12.5,
                    "purchase_price":0,"units":[{"id":31,"name":{"ar":"كرتونة","en":"Carton"},"factor":24}],
                    "track_batches":true,"track_serials":false})"));
    // No table goes with the operation, so there is no local row to stand in for the edited item.
    QVERIFY(operations[0].at("table").is_null());
    const QList<Json> rows = rowsOf(session, QStringLiteral("items"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE_JSON(rows[0].at("name"), stored.at("name"));  // unchanged until the service has it
}

void TestCatalogForms::kindShowsItsOwnSections()
{
    Session session;
    putStockItems(session);
    FormWindow window(openItem, *session.state);
    // Reads three sections at once, in the order tracking, units, components, so each kind is one
    // triple: a stock item gives true, true, false.
    const auto sections = [&window] {
        return QList<bool>{window.shown(QStringLiteral("trackBatches")), window.shown(QStringLiteral("unit")),
                           window.shown(QStringLiteral("component"))};
    };
    QCOMPARE(sections(), (QList<bool>{true, true, false}));
    window.type(QStringLiteral("name"), QStringLiteral("Delivery"));
    window.press(QStringLiteral("kind_service"));
    QCOMPARE(sections(), (QList<bool>{false, false, false}));
    window.press(QStringLiteral("kind_bundle"));
    QCOMPARE(sections(), (QList<bool>{false, false, true}));
    QCOMPARE(window.text(QStringLiteral("name")), QStringLiteral("Delivery"));  // typed text stays across kinds

    // The component choice lists active stock items by name after "no item".
    window.press(QStringLiteral("addComponent"));
    auto *item = window.find<ChoiceBox>(QStringLiteral("component.0"));
    QVERIFY(item);
    QStringList offered;
    for (int i = 0; i < item->count(); ++i)
        offered << item->itemText(i);
    QCOMPARE(offered, (QStringList{"—", "Almonds", "Sugar"}));
    // A new component row starts with a quantity of 1, so choosing the item is enough to make it
    // usable.
    QCOMPARE(window.text(QStringLiteral("componentQty.0")), QStringLiteral("1"));

    // Part of a name, anywhere in it, narrows a long list to the items that hold it.
    item->setFocus();
    // Capitals from the middle of "Sugar" check two things together: that the match ignores case
    // and that it is not tied to the start of the name.
    QTest::keyClicks(item->lineEdit(), QStringLiteral("UGA"));
    QCOMPARE(item->completer()->completionCount(), 1);
    QCOMPARE(item->completer()->currentCompletion(), QStringLiteral("Sugar"));
    // Every row offers the same entries without a copy of its own.
    window.press(QStringLiteral("addComponent"));
    // Compares pointers and not contents: both boxes have to use the very same model.
    QCOMPARE(window.find<ChoiceBox>(QStringLiteral("component.1"))->model(), item->model());
}

void TestCatalogForms::bundleNeedsAComponent()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    putStockItems(session);
    FormWindow window(openItem, *session.state);
    window.press(QStringLiteral("kind_bundle"));
    window.type(QStringLiteral("name"), QStringLiteral("Gift box"));
    window.press(QStringLiteral("addComponent"));  // no item chosen yet
    window.press(QStringLiteral("save"));
    // Compared without waiting: the refusal has to be on screen as soon as the button has been
    // pressed.
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Add at least one component"));
    QCOMPARE(MessageBar::current(&window.frame)->kind(), MessageBar::Kind::Error);
    QVERIFY(window.sheet());
    QVERIFY(outbox(session).isEmpty());

    // Entry 0 is "—" and entry 1 Almonds, so 2 is Sugar, whose id 1 is expected in the body below.
    window.choose(QStringLiteral("component.0"), 2);  // Sugar
    window.type(QStringLiteral("componentQty.0"), QStringLiteral("2"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    // The price boxes were never filled, so both prices are sent as 0; the row that was refused
    // before is now the one component.
    QCOMPARE_JSON(operations[0].at("data"),
                  parse(R"({"name":{"en":"Gift box"},"kind":"bundle","barcode":null,"sale_price":0,"purchase_price":0,
                    "units":[],"components":[{"component_id":1,"qty":2}]})"));
}

void TestCatalogForms::emptyNameKeepsTheSheetOpen_data()
{
    QTest::addColumn<bool>("item");
    QTest::newRow("item") << true;
    QTest::newRow("contact") << false;
}

void TestCatalogForms::emptyNameKeepsTheSheetOpen()
{
    QFETCH(bool, item);
    Session session;
    FormWindow window(item ? openItem : openContact, *session.state);
    window.type(QStringLiteral("name"), QStringLiteral("   "));
    // A second box is filled so that the last check can show that the refusal did not clear the
    // form.
    window.type(item ? QStringLiteral("sku") : QStringLiteral("phone"), QStringLiteral("0555"));
    window.press(QStringLiteral("save"));
    // There is no event to wait for, because nothing is supposed to happen; the pause gives a
    // wrong save the time to close the sheet before the checks.
    QTest::qWait(20);
    QVERIFY(window.sheet());
    QVERIFY(!window.result);
    QVERIFY(outbox(session).isEmpty());
    // Unlike a bundle without components, an empty name brings up no message bar.
    QCOMPARE(messageShown(&window.frame), QString());
    QCOMPARE(window.text(item ? QStringLiteral("sku") : QStringLiteral("phone")), QStringLiteral("0555"));
}

void TestCatalogForms::rowLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("limit");
    // The kind is pressed first, since unit rows belong to stock items and component rows to
    // bundles. The row name is a pattern: with a limit of 10, "unitName.9" has to exist and
    // "unitName.10" must not.
    QTest::newRow("units") << "kind_stock" << "addUnit" << "unitName.%1" << 10;
    QTest::newRow("components") << "kind_bundle" << "addComponent" << "component.%1" << 30;
}

void TestCatalogForms::rowLimits()
{
    QFETCH(QString, kind);
    QFETCH(QString, add);
    QFETCH(QString, row);
    QFETCH(int, limit);
    Session session;
    putStockItems(session);
    FormWindow window(openItem, *session.state);
    window.press(kind);
    auto *button = window.find<QPushButton>(add);
    for (int i = 0; i < limit; ++i) {
        // The button has to be enabled before each click up to the limit; a failure reports how
        // many rows had been added by then.
        QVERIFY2(button->isEnabled(), qPrintable(QString::number(i)));
        button->click();
    }
    QVERIFY(!button->isEnabled());
    QVERIFY(window.find(row.arg(limit - 1)));
    QVERIFY(!window.find(row.arg(limit)));
    // replace() changes `add` itself, from "addUnit" to "removeUnit", and the suffix makes it the
    // button of the first row. `button` was looked up earlier and still is the add button.
    window.press(add.replace(QStringLiteral("add"), QStringLiteral("remove")) + QStringLiteral(".0"));
    QVERIFY(button->isEnabled());
    // The first row was removed, yet the highest number is the one that is gone, because the rows
    // behind it are numbered anew.
    QVERIFY(!window.find(row.arg(limit - 1)));
}

void TestCatalogForms::removingARow()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    FormWindow window(openItem, *session.state);
    window.type(QStringLiteral("name"), QStringLiteral("Flour"));
    for (const char *name : {"Box", "Sack", "Pack"}) {
        window.press(QStringLiteral("addUnit"));
        // Each unit row has four line edits: name, factor, barcode and price. The count divided by
        // 4, less 1, is therefore the index of the row just added: 4 edits give 0, 8 give 1 and 12
        // give 2. A fifth edit in a row would make this wrong.
        const int at = window.find<QWidget>(QStringLiteral("unit"))->findChildren<QLineEdit *>().size() / 4 - 1;
        window.type(QStringLiteral("unitName.%1").arg(at), QString::fromLatin1(name));
        // The factors come out as 2, 3 and 4, all different, so the saved body shows which row was
        // removed: Box with 2 and Pack with 4 are left.
        window.type(QStringLiteral("unitFactor.%1").arg(at), QString::number(at + 2));
    }
    window.press(QStringLiteral("removeUnit.1"));
    // The rows after it move up and take its place in the names.
    QCOMPARE(window.text(QStringLiteral("unitName.1")), QStringLiteral("Pack"));
    // The button that was pressed went away with its row, so focus has to move on to the row that
    // took its place.
    QCOMPARE(QApplication::focusWidget(), window.find<QWidget>(QStringLiteral("unitName.1")));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    QCOMPARE_JSON(outbox(session)[0].at("data").at("units"),
                  parse(R"([{"name":{"en":"Box"},"factor":2},{"name":{"en":"Pack"},"factor":4}])"));
}

void TestCatalogForms::newContactThroughTheOutbox()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    FormWindow window(openContact, *session.state);
    QCOMPARE(window.find<QLabel>(QStringLiteral("formTitle"))->text(), QStringLiteral("New contact"));
    QVERIFY(window.find<QCheckBox>(QStringLiteral("isCustomer"))->isChecked());
    QVERIFY(!window.find<QCheckBox>(QStringLiteral("isSupplier"))->isChecked());
    QVERIFY(!window.shown(QStringLiteral("priceList")));  // no price lists at all
    window.type(QStringLiteral("name"), QStringLiteral("Nile Traders"));
    window.type(QStringLiteral("phone"), QStringLiteral("+20 555"));
    // A limit that is no number does not stop the save; it is sent as null.
    window.type(QStringLiteral("creditLimit"), QStringLiteral("abc"));
    window.type(QStringLiteral("paymentTerms"), QStringLiteral("30"));
    window.press(QStringLiteral("isSupplier"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    QCOMPARE(messageShown(&window.frame), QStringLiteral("Saved"));

    const Json expected = parse(R"({"name":{"en":"Nile Traders"},"phone":"+20 555","tax_number":null,"email":null,
        "address":null,"city":null,"credit_limit":null,"payment_terms_days":30,"is_customer":true,"is_supplier":true,
        "price_list_id":null})");
    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    QCOMPARE_JSON(operations[0].at("type"), Json("contact.upsert"));
    QCOMPARE_JSON(operations[0].at("data"), expected);
    // As with a new item, the contact can be found locally at once under a "local:" id, with every
    // member of the queued body.
    const QList<Json> rows = rowsOf(session, QStringLiteral("contacts"));
    QCOMPARE(rows.size(), 1);
    QVERIFY(json::text(rows[0].at("id")).startsWith(u"local:"));
    for (const auto &[key, value] : expected.items())
        QCOMPARE_JSON(rows[0].at(key), value);
}

void TestCatalogForms::priceListFollowsCustomer()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    session.putRows(QStringLiteral("price_lists"), {parse(R"({"id": 1, "name": "Wholesale"})"),
                                                    parse(R"({"id": 2, "name": "Old", "is_active": false})"),
                                                    parse(R"({"id": 3, "name": "Retail"})")});
    FormWindow window(openContact, *session.state);
    // The pointer is kept across the presses below: the box is expected to be hidden and shown
    // again, not rebuilt.
    auto *lists = window.find<ChoiceBox>(QStringLiteral("priceList"));
    QVERIFY(window.shown(QStringLiteral("priceList")));
    QStringList offered;
    for (int i = 0; i < lists->count(); ++i)
        offered << lists->itemText(i);
    // Entry 0 stands for no price list; the active lists follow by name, and the archived "Old" is
    // not offered.
    QCOMPARE(offered, (QStringList{"Regular prices", "Retail", "Wholesale"}));
    QCOMPARE(lists->currentIndex(), 0);

    window.choose(QStringLiteral("priceList"), 2);
    window.press(QStringLiteral("isCustomer"));
    QVERIFY(!window.shown(QStringLiteral("priceList")));
    window.press(QStringLiteral("isCustomer"));
    QVERIFY(window.shown(QStringLiteral("priceList")));
    QCOMPARE(lists->currentIndex(), 2);  // the choice came back with the box
    // Unticked for the third press, so the form is saved with Wholesale still chosen in the hidden
    // box. The body must send null all the same.
    window.press(QStringLiteral("isCustomer"));
    window.type(QStringLiteral("name"), QStringLiteral("Delta Mills"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    const Json data = outbox(session)[0].at("data");
    QCOMPARE_JSON(data.at("is_customer"), Json(false));
    QVERIFY(data.at("price_list_id").is_null());
}

void TestCatalogForms::editedContact()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    session.putRows(QStringLiteral("price_lists"), {parse(R"({"id": 1, "name": "Wholesale"})"),
                                                    parse(R"({"id": 3, "name": "Retail"})")});
    // Price list 1 has to come up as "Wholesale" by name, and the customer flag 1 has to be sent
    // back as true.
    const Json stored = parse(R"({"id": 12, "name": {"ar": "تجار النيل", "en": "Nile Traders"}, "phone": "0555",
        "city": "Cairo", "credit_limit": 2000.0, "payment_terms_days": 30, "is_customer": 1, "is_supplier": false,
        "price_list_id": 1})");
    session.putRows(QStringLiteral("contacts"), {stored});
    FormWindow window(openContact, *session.state, stored);
    QCOMPARE(window.find<QLabel>(QStringLiteral("formTitle"))->text(), QStringLiteral("Edit"));
    QCOMPARE(window.text(QStringLiteral("name")), QStringLiteral("Nile Traders"));
    QCOMPARE(window.text(QStringLiteral("creditLimit")), QStringLiteral("2000"));
    QCOMPARE(window.text(QStringLiteral("paymentTerms")), QStringLiteral("30"));
    QCOMPARE(window.find<ChoiceBox>(QStringLiteral("priceList"))->currentText(), QStringLiteral("Wholesale"));
    // Not a whole number of days, so the terms are left out of the body, and the save still goes
    // through.
    window.type(QStringLiteral("paymentTerms"), QStringLiteral("30.5"));
    window.type(QStringLiteral("email"), QStringLiteral("orders@nile.test"));
    window.press(QStringLiteral("save"));
    QTRY_VERIFY(window.saved());
    const QList<Json> operations = outbox(session);
    QCOMPARE(operations.size(), 1);
    QCOMPARE_JSON(operations[0].at("data"),
                  parse(R"({"id":12,"name":{"ar":"تجار النيل","en":"Nile Traders"},"phone":"0555","tax_number":null,
                    "email":"orders@nile.test","address":null,"city":"Cairo","credit_limit":2000,"is_customer":true,
                    "is_supplier":false,"price_list_id":1})"));
    const QList<Json> rows = rowsOf(session, QStringLiteral("contacts"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE_JSON(rows[0].at("payment_terms_days"), 30);  // unchanged until the service has it
    // The stored row has no "email" member, for which at() would throw; member() lets the absence
    // be checked as null.
    QVERIFY(json::member(rows[0], "email").is_null());
}

void TestCatalogForms::failedSaveKeepsWhatWasTyped()
{
    Session session;
    FormWindow window(openContact, *session.state);
    window.type(QStringLiteral("name"), QStringLiteral("Nile Traders"));
    window.type(QStringLiteral("city"), QStringLiteral("Cairo"));
    // Cut off only after the form is open and filled, so the save is the one step that meets the
    // failure.
    session.state->sync().detach();  // nothing can be queued now
    window.press(QStringLiteral("save"));
    QCOMPARE(MessageBar::current(&window.frame)->kind(), MessageBar::Kind::Error);
    QVERIFY(window.sheet());
    // Still without a result, the form's task has not ended, so the same sheet can be used to try
    // again.
    QVERIFY(!window.result);
    QCOMPARE(window.text(QStringLiteral("name")), QStringLiteral("Nile Traders"));
    QCOMPARE(window.text(QStringLiteral("city")), QStringLiteral("Cairo"));
}

void TestCatalogForms::keyboard()
{
    Session session;
    session.reply(ScriptedReply::json("{}"));
    FormWindow window(openItem, *session.state);
    window.press(QStringLiteral("addUnit"));  // a row made after "Save" still comes before it
    window.find<QWidget>(QStringLiteral("kind_stock"))->setFocus();
    // Focus starts on "kind_stock", so the list begins with the widget after it and ends where it
    // started. The button underneath is not in it: Tab has to go round within the sheet and not
    // leave it.
    const QStringList forward{"kind_service", "kind_bundle", "name", "sku", "barcode", "salePrice", "purchasePrice",
                              "trackBatches", "trackSerials", "addUnit", "unitName.0", "unitFactor.0",
                              "unitBarcode.0", "unitPrice.0", "removeUnit.0", "save", "kind_stock"};
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    for (const QString &name : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), name);
    }
    // Focus now stands on the last name, "kind_stock", so the way back starts one before it, at
    // "save". Qt reports Shift+Tab as a key of its own, Key_Backtab.
    for (qsizetype i = forward.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), forward[i]);
    }

    // Enter moves from field to field and, in the last one, saves; Ctrl+S
    // saves from anywhere (here refused for the empty name: nothing queued).
    window.find<QWidget>(QStringLiteral("name"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(outbox(session).isEmpty());
    QVERIFY(window.sheet());
    // The keys go to whatever has the focus, so the refused save must have left it in the name
    // box. Otherwise the name would stay empty and the save below would be refused too.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Flour"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(focused(), QStringLiteral("sku"));
    // With one unit row this is the last field, so Enter saves here. The row is still blank, and a
    // blank row does not hold up the save.
    window.find<QWidget>(QStringLiteral("unitPrice.0"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(window.saved());
    QCOMPARE(outbox(session).size(), 1);

    FormWindow contact(openContact, *session.state);
    // Nothing was clicked or focused first: the new form has to open with the focus in its name
    // box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Delta Mills"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(contact.saved());
    // The item saved before is still queued, so the contact is the second operation.
    QCOMPARE(outbox(session).size(), 2);
}

void TestCatalogForms::screenshots()
{
    // The pictures are made only on request, so an ordinary run skips this test.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        const bool arabic = lang == u"ar";
        // Each look gets a session and rows of its own, so nothing carries over from one language
        // or theme to the next.
        Session session("owner", lang);
        putStockItems(session);
        session.putRows(QStringLiteral("price_lists"), {parse(R"({"id": 1, "name": {"en": "Wholesale", "ar": "الجملة"}})")});
        // Goes at the end of each file name, so the looks do not overwrite one another's pictures.
        const QString look = lang + u'_' + theme;
        {
            // The braces end each window's life once its picture is saved, so only one form is
            // open at a time. Of the two units only the first has a barcode and a price, which
            // shows filled and empty boxes side by side.
            const Json flour = parse(R"({"id": 7, "kind": "stock", "name": {"ar": "دقيق فاخر", "en": "Fine flour"},
                "sku": "FL-001", "barcode": "6291041500213", "sale_price": 12.5, "purchase_price": 9.75,
                "track_batches": true, "units": [
                  {"id": 31, "name": {"ar": "كرتونة", "en": "Carton"}, "factor": 12, "barcode": "6291041500220", "sale_price": 140},
                  {"id": 32, "name": {"ar": "كيس", "en": "Sack"}, "factor": 50}]})");
            FormWindow window(openItem, *session.state, flour);
            window.frame.resize(900, 1000);
            // Gives the layout time to settle at the new size before the picture is taken.
            QTest::qWait(50);
            saveScreenshot(window.frame, QStringLiteral("item_form_units_") + look);
        }
        {
            FormWindow window(openItem, *session.state);
            window.press(QStringLiteral("kind_bundle"));
            window.type(QStringLiteral("name"), arabic ? QStringLiteral("علبة هدايا") : QStringLiteral("Gift box"));
            window.type(QStringLiteral("salePrice"), QStringLiteral("99"));
            for (int row = 0; row < 2; ++row) {
                window.press(QStringLiteral("addComponent"));
                // Entry 0 is the "—" for no item, so the rows take entries 1 and 2, the two active
                // stock items. Only the second row's quantity is typed below; the first keeps the
                // one it started with.
                window.choose(QStringLiteral("component.%1").arg(row), row + 1);
            }
            window.type(QStringLiteral("componentQty.1"), QStringLiteral("2.5"));
            window.frame.resize(900, 1000);
            QTest::qWait(50);
            saveScreenshot(window.frame, QStringLiteral("item_form_bundle_") + look);
        }
        {
            // Price list 1 is the one stored above, so the box shows a chosen list and not the
            // entry for regular prices.
            const Json nile = parse(R"({"id": 12, "name": {"ar": "تجار النيل", "en": "Nile Traders"},
                "phone": "+20 2 555 0101", "email": "orders@nile.test", "tax_number": "300-441-229",
                "address": "12 Corniche St.", "city": "Cairo", "credit_limit": 25000, "payment_terms_days": 30,
                "is_customer": true, "is_supplier": true, "price_list_id": 1})");
            FormWindow window(openContact, *session.state, nile);
            window.frame.resize(900, 1000);
            QTest::qWait(50);
            saveScreenshot(window.frame, QStringLiteral("contact_form_") + look);
        }
    });
    // The theme belongs to the whole application and would outlast this test, so the light one is
    // put back.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// Supplies main() with the QApplication that the widgets need. The .moc include below is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestCatalogForms)
#include "tst_catalog_forms.moc"
