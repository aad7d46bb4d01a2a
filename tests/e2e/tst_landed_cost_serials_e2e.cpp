// Landed costs and serial numbers end to end: the landed cost form against the
// sandbox run as a process raises the average costs of a bill's goods as the
// figures below work out by hand, and the serial look-up follows a number
// through a purchase, a sale and a return; the service refuses a purchase of a
// number already in stock and a sale of one that is not.

#include "components/badge.h"
#include "components/data_card.h"
#include "components/loader.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "records/purchasing_specs.h"
#include "sandbox_client.h"
#include "screens/inventory/landed_cost_form.h"
#include "screens/inventory/serials_screen.h"
#include "screens/resources/field_input.h"
#include "screens/resources/resource_detail_screen.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/typing.h"
#include "test_records.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using e2e::idOf;
using e2e::unique;

double amountOf(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0;
}

Json goodsLine(qint64 item, double qty, double price, const Json &serials = nullptr)
{
    Json line = Json{{"item_id", item}, {"qty", qty}, {"price", price}, {"tax_ids", Json::array()}};
    if (!serials.is_null())
        line["serials"] = serials;
    return line;
}

QString cellTexts(QWidget *row)
{
    QStringList texts;
    for (const ThemedLabel *label : row->findChildren<ThemedLabel *>())
        texts << withoutIsolates(label->text());
    return texts.join(u" | "_qs);
}

} // namespace

class TestLandedCostSerialsE2e : public QObject {
    Q_OBJECT

    SandboxClient _client;
    AppState *_state = _client.state.get();
    QWidget _window;
    PageStack *_stack = nullptr;
    qint64 _supplier = 0;
    qint64 _customer = 0;

    Json _post(const QString &path, const Json &body) { return await(_state->api().post(path, body)); }
    Json _get(const QString &path, const Json &query = Json::object()) { return await(_state->api().get(path, query)); }
    qint64 _contact(const char *prefix, const char *flag)
    {
        return idOf(_post(u"contacts"_qs, {{"name", {{"en", unique(QString::fromLatin1(prefix))}}}, {flag, true}}));
    }
    qint64 _item(const char *name, bool serials = false)
    {
        return idOf(_post(u"items"_qs, {{"name", {{"en", name}}}, {"kind", "stock"}, {"sku", unique(u"LCS-"_qs)},
                                        {"sale_price", 120}, {"track_serials", serials}}));
    }
    static Json _body(const char *kind, qint64 contact, const Json &lines, const Json &original = nullptr)
    {
        Json body = {{"kind", kind}, {"contact_id", contact}, {"date", e2e::today()}, {"post", true}, {"lines", lines}};
        if (!original.is_null())
            body["original_invoice_id"] = idOf(original);
        return body;
    }
    Json _document(const char *kind, qint64 contact, const Json &lines, const Json &original = nullptr)
    {
        return _post(u"invoices"_qs, _body(kind, contact, lines, original));
    }
    // The service's message refusing a posted document of one line; empty when it took it.
    QString _refusal(const char *kind, qint64 contact, const Json &line)
    {
        const std::optional<ApiException> refused =
            failureOf(_state->api().post(u"invoices"_qs, _body(kind, contact, Json::array({line}))));
        return refused ? refused->message : QString();
    }
    double _averageCost(qint64 item) { return amountOf(_get(u"items/%1"_qs.arg(item)).at("avg_cost")); }

private Q_SLOTS:
    void initTestCase();
    void landedCostRaisesTheAverageCosts();
    void serialFollowsItsDocuments();
};

void TestLandedCostSerialsE2e::initTestCase()
{
    QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
    // The forms read their cash boxes from the local copy.
    _client.openCompany(u"demo@quibelar.test"_qs, QStringLiteral("cash_boxes"));
    _supplier = _contact("Freight supplier ", "is_supplier");
    _customer = _contact("Serial customer ", "is_customer");
    _window.resize(1200, 900);
    _stack = new PageStack(&_window);
    _stack->resize(_window.size());
    _stack->setRoot(new QWidget);
    _window.show();
}

// Three goods worth 100 each on one bill: 2 A at 50, 1 B at 100, 4 C at 25.
// Two C are sold before the freight of 10 is known. By value each line takes
// a third, 3.33, and the last the cent left over, 3.34. A and B are all on
// hand: A costs 50 + 3.33 / 2 = 51.665 and B 100 + 3.33 = 103.33. Half of C
// is still on hand, so half of its 3.34 goes into stock: 25 + 1.67 / 2 = 25.835.
void TestLandedCostSerialsE2e::landedCostRaisesTheAverageCosts()
{
    const QList<qint64> goods{_item("Crate A"), _item("Crate B"), _item("Crate C")};
    const Json bill = _document("purchase_bill", _supplier,
                                Json::array({goodsLine(goods[0], 2, 50), goodsLine(goods[1], 1, 100), goodsLine(goods[2], 4, 25)}));
    _document("sales_invoice", _customer, Json::array({goodsLine(goods[2], 2, 40)}));
    QCOMPARE(_averageCost(goods[0]), 50.0);
    QCOMPARE(_averageCost(goods[2]), 25.0);

    auto *form = new LandedCostForm(*_state);
    bool saved = false;
    QCoro::connect(_stack->push(form), _stack, [&saved](const QVariant &result) { saved = result.toBool(); });
    QTRY_VERIFY_WITH_TIMEOUT(!form->loadingBills(), 10000);
    QWidget *line = form->findChild<QWidget *>(u"bill_%1"_qs.arg(idOf(bill)));
    QVERIFY2(line, "the new bill is offered");
    typeIn(form, u"amount"_qs, u"10"_qs);
    auto *boxes = form->findChild<RefPicker *>(u"picker_box"_qs);
    QTRY_VERIFY(!boxes->loading());
    QVERIFY(boxes->count() > 1);
    boxes->setCurrentIndex(1);
    Q_EMIT boxes->activated(1);
    line->findChild<QCheckBox *>(u"billCheck"_qs)->click();
    form->findChild<QPushButton *>(u"save"_qs)->click();
    QTRY_VERIFY_WITH_TIMEOUT(saved, 10000);

    QCOMPARE(_averageCost(goods[0]), 51.665);
    QCOMPARE(_averageCost(goods[1]), 103.33);
    QCOMPARE(_averageCost(goods[2]), 25.835);

    // Its detail shows the service's allocation, the cent on the last line.
    const Json newest = _get(u"landed-costs"_qs, {{"per_page", "1"}});
    const Json row = newest.at("data").at(0);
    QCOMPARE(amountOf(row.at("amount")), 10.0);
    auto *detail = new ResourceDetailScreen(*_state, landedCostsSpec(), row);
    _stack->setRoot(detail);
    QTRY_VERIFY_WITH_TIMEOUT(detail->findChild<DataCard *>(u"allocationTable"_qs), 10000);
    const QList<QWidget *> rows = detail->findChild<DataCard *>(u"allocationTable"_qs)->rowWidgets();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(cellTexts(rows[0]), u"Crate A | 2 | 3.33 | 3.33 | 0.00"_qs);
    QCOMPARE(cellTexts(rows[1]), u"Crate B | 1 | 3.33 | 3.33 | 0.00"_qs);
    QCOMPARE(cellTexts(rows[2]), u"Crate C | 4 | 3.34 | 1.67 | 1.67"_qs);
    _stack->setRoot(new QWidget);
}

void TestLandedCostSerialsE2e::serialFollowsItsDocuments()
{
    const qint64 phone = _item("Serial phone", true);
    const QString prefix = unique(u"SN"_qs);
    const QString kept = prefix + u"-A", given = prefix + u"-B";
    const Json bill = _document("purchase_bill", _supplier, Json::array({goodsLine(phone, 2, 300, Json::array({kept, given}))}));

    // Refused, and nothing is written: a number in stock bought again, a
    // number not in stock sold.
    QCOMPARE(_refusal("purchase_bill", _supplier, goodsLine(phone, 1, 300, Json::array({kept}))),
             u"Serial number %1 is already in stock."_qs.arg(kept));
    const QString stranger = prefix + u"-Z";
    QCOMPARE(_refusal("sales_invoice", _customer, goodsLine(phone, 1, 400, Json::array({stranger}))),
             u"Serial number %1 is not in stock for this item."_qs.arg(stranger));

    const Json sale = _document("sales_invoice", _customer, Json::array({goodsLine(phone, 1, 400, Json::array({kept}))}));
    QCOMPARE(_refusal("sales_invoice", _customer, goodsLine(phone, 1, 400, Json::array({kept}))),
             u"Serial number %1 has already been sold."_qs.arg(kept));
    const Json customerReturn =
        _document("sales_return", _customer, Json::array({goodsLine(phone, 1, 400, Json::array({kept}))}), sale);
    const Json supplierReturn =
        _document("purchase_return", _supplier, Json::array({goodsLine(phone, 1, 300, Json::array({given}))}), bill);

    auto *screen = new SerialsScreen(*_state, std::chrono::milliseconds(0));
    _stack->setRoot(screen);
    QTRY_VERIFY_WITH_TIMEOUT(screen->loader()->state() == Loader::State::Loaded, 10000);
    typeIn(screen, u"serialSearch"_qs, prefix);
    // Only this run's two numbers are left once the search has come back.
    const auto listed = [screen] {
        QStringList numbers;
        for (QWidget *line : screen->findChildren<QWidget *>(QRegularExpression(u"^serial_"_qs)))
            numbers << line->objectName().mid(7);
        numbers.sort();
        return numbers;
    };
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({kept, given}), 10000);

    const auto text = [&](const QString &number, const char *part) {
        QWidget *line = screen->findChild<QWidget *>(u"serial_"_qs + number);
        auto *label = line ? line->findChild<ThemedLabel *>(QString::fromLatin1(part)) : nullptr;
        return label ? withoutIsolates(label->text()) : QString();
    };
    const auto badge = [&](const QString &number) {
        QWidget *line = screen->findChild<QWidget *>(u"serial_"_qs + number);
        auto *status = line ? line->findChild<Badge *>(u"serialStatus"_qs) : nullptr;
        return status ? status->text() : QString();
    };
    const auto doc = [](const Json &invoice, const QString &contact) -> QString {
        return json::text(invoice.at("number")) + u" · " + e2e::today() + u" · " + contact;
    };
    const QString supplierName = json::text(_get(u"contacts/%1"_qs.arg(_supplier)).at("name").at("en"));
    const QString customerName = json::text(_get(u"contacts/%1"_qs.arg(_customer)).at("name").at("en"));

    // Back from the customer: in stock, on its purchase, with its whole history.
    QCOMPARE(badge(kept), u"In stock"_qs);
    QCOMPARE(text(kept, "serialDetails"), u"Serial phone\nPurchase: "_qs + doc(bill, supplierName));
    QCOMPARE(text(kept, "serialEvents"), u"Received: "_qs + doc(bill, supplierName) + u"\nSold: "
                                             + doc(sale, customerName) + u"\nReturned by customer: "
                                             + doc(customerReturn, customerName));
    // Given back to the supplier: out on the return.
    QCOMPARE(badge(given), u"Returned to supplier"_qs);
    QCOMPARE(text(given, "serialDetails"), u"Serial phone\nPurchase: "_qs + doc(bill, supplierName)
                                               + u"\nReturned to supplier: " + doc(supplierReturn, supplierName));

    // The status chip asks the service for that status only.
    screen->findChild<QPushButton *>(u"status_returned"_qs)->click();
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({given}), 10000);
    _stack->setRoot(new QWidget);
}

QTEST_MAIN(TestLandedCostSerialsE2e)
#include "tst_landed_cost_serials_e2e.moc"
