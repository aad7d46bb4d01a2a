// Counting a warehouse end to end against quibelar-sandbox run as a process:
// the count is made on the client's form, opened from the stock counts list,
// and posted; the service's items and trial balance must then have moved by
// exactly the differences counted.

#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "core/app_state.h"
#include "core/format.h"
#include "demo_accounts.h"
#include "records/inventory_specs.h"
#include "sandbox_client.h"
#include "screens/inventory/stock_count_form.h"
#include "screens/resources/resource_list_screen.h"
#include "support/await.h"
#include "support/failure.h"
#include "support/json_compare.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <tuple>

namespace {

// The period movement of one account in the trial balance.
struct Movement {
    double debit = 0;
    double credit = 0;
};

double number(const Json &value)
{
    return value.is_number() ? value.get<double>() : toNum(value);
}

} // namespace

class TestInventoryE2e : public QObject {
    Q_OBJECT
    SandboxClient _client;
    AppState *_state = _client.state.get();
    QWidget _window;
    PageStack *_stack = nullptr;

    Json _get(const QString &path, Json query = Json::object())
    {
        return await(_state->api().get(path, std::move(query)));
    }

    Movement _movement(const QString &code)
    {
        Json query = Json::object();
        query["from"] = today().toStdString();
        query["to"] = today().toStdString();
        const Json report = _get(QStringLiteral("reports/trial-balance"), query);
        for (const Json &row : report.at("rows"))
            if (json::text(row.at("code")) == code)
                return {number(row.value("debit", Json(0))), number(row.value("credit", Json(0)))};
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        // The forms read their warehouses from the local copy.
        _client.openCompany(demo::owner, QStringLiteral("warehouses"));
        MessageBar::setDisplayTime(std::chrono::milliseconds(50));
        _window.resize(1200, 820);
        _stack = new PageStack(&_window);
        _stack->resize(_window.size());
        _window.show();
    }

    // One item found two short and another three over; every other line of
    // the sheet is left uncounted, so only these two move.
    void countedDifferencesMoveStockAndBooks()
    {
        auto *list = new ResourceListScreen(*_state, stockCountsSpec());
        _stack->setRoot(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->loader()->state() == Loader::State::Loaded, 20000);
        auto *create = list->findChild<QPushButton *>(QStringLiteral("create"));
        QVERIFY(create);
        create->click();
        StockCountForm *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<StockCountForm *>(_stack->currentPage())));
        form->findChild<QPushButton *>(QStringLiteral("loadItems"))->click();
        QTRY_VERIFY2_WITH_TIMEOUT(form->loaded(), qPrintable(MessageBar::current(form) ? MessageBar::current(form)->text() : QString()), 20000);

        // Two items counted by quantity alone, with stock enough to fall short.
        QList<Json> counted;
        for (const Json &line : form->entries().lines())
            if (counted.size() < 2 && !line.value("track_batches", false) && !line.value("track_serials", false) &&
                number(line.at("system_qty")) >= 3)
                counted << line;
        QCOMPARE(counted.size(), 2);
        const QString shortId = json::text(counted[0].at("item_id"));
        const QString overId = json::text(counted[1].at("item_id"));
        const Json shortBefore = _get(u"items/"_qs + shortId);
        const Json overBefore = _get(u"items/"_qs + overId);
        // The sheet holds what the counted warehouse has; the item's figure is
        // its stock in every warehouse, so never less.
        QVERIFY(number(shortBefore.at("qty_on_hand")) >= number(counted[0].at("system_qty")));
        const auto costOf = [](const Json &item) {
            return number(item.contains("avg_cost") ? item.at("avg_cost") : item.value("purchase_price", Json(0)));
        };
        const double shortage = std::round(2 * costOf(shortBefore) * 100) / 100;
        const double surplus = std::round(3 * costOf(overBefore) * 100) / 100;
        QVERIFY2(shortage > 0 && surplus > 0, "items without a cost book nothing");

        // Serial boxes set their item's count, so they are emptied first.
        for (QPlainTextEdit *box : form->findChildren<QPlainTextEdit *>())
            box->clear();
        for (QLineEdit *box : form->findChildren<QLineEdit *>())
            if (box->objectName().startsWith(u"counted_"_qs))
                box->clear();
        form->findChild<QLineEdit *>(u"counted_"_qs + shortId)
            ->setText(qty(Json(number(counted[0].at("system_qty")) - 2)));
        form->findChild<QLineEdit *>(u"counted_"_qs + overId)
            ->setText(qty(Json(number(counted[1].at("system_qty")) + 3)));
        QCOMPARE(form->body(true)["lines"].size(), std::size_t(2));

        const Movement inventoryBefore = _movement(QStringLiteral("1104"));
        const Movement adjustmentBefore = _movement(QStringLiteral("5108"));
        const Json stockBefore = _get(QStringLiteral("reports/stock"));
        form->findChild<QPushButton *>(QStringLiteral("saveAndPost"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(_stack->currentPage() == list, 20000);

        QCOMPARE(number(_get(u"items/"_qs + shortId).at("qty_on_hand")), number(shortBefore.at("qty_on_hand")) - 2);
        QCOMPARE(number(_get(u"items/"_qs + overId).at("qty_on_hand")), number(overBefore.at("qty_on_hand")) + 3);

        const Movement inventory = _movement(QStringLiteral("1104"));
        const Movement adjustment = _movement(QStringLiteral("5108"));
        QCOMPARE(inventory.debit - inventoryBefore.debit, surplus);
        QCOMPARE(inventory.credit - inventoryBefore.credit, shortage);
        QCOMPARE(adjustment.debit - adjustmentBefore.debit, shortage);
        QCOMPARE(adjustment.credit - adjustmentBefore.credit, surplus);

        // The stock report moves by the same differences, in quantity and value.
        const Json stockAfter = _get(QStringLiteral("reports/stock"));
        const auto reported = [](const Json &report, const QString &item) {
            for (const Json &row : report.at("rows"))
                if (json::text(row.at("item_id")) == item)
                    return row;
            return Json();
        };
        for (const auto &[item, moved, value] : {std::tuple{shortId, -2.0, -shortage}, std::tuple{overId, 3.0, surplus}}) {
            const Json before = reported(stockBefore, item);
            const Json after = reported(stockAfter, item);
            QVERIFY2(before.is_object() && after.is_object(), qPrintable(item));
            QCOMPARE(number(after.at("qty")) - number(before.at("qty")), moved);
            QVERIFY(std::abs(number(after.at("value")) - number(before.at("value")) - value) < 0.015);
        }

        // The count itself: posted, with what the warehouse held and what it booked.
        const Json newest = _get(QStringLiteral("stock-counts")).at(0);
        QCOMPARE(json::text(newest.at("status")), u"posted"_qs);
        QCOMPARE(number(newest.at("gain_value")), surplus);
        QCOMPARE(number(newest.at("loss_value")), shortage);
        QCOMPARE(number(newest.at("lines").at(0).at("system_qty")), number(counted[0].at("system_qty")));
    }

    // Each kind of opening balance is posted through its own path: stock into
    // the item against opening equity, a customer's balance as a receivable.
    void openingBalancesPostByTheirPath()
    {
        const Json items = _get(QStringLiteral("items"));
        Json item;
        for (const Json &candidate : items)
            if (candidate.value("kind", Json()) == "stock" && !candidate.value("track_serials", false) &&
                !candidate.value("track_batches", false))
                item = candidate;
        QVERIFY(item.is_object());
        const QString itemId = json::text(item.at("id"));
        const double before = number(_get(u"items/"_qs + itemId).at("qty_on_hand"));
        const Movement inventoryBefore = _movement(QStringLiteral("1104"));

        Json stock = Json::object();
        stock["date"] = today().toStdString();
        stock["warehouse_id"] = _client.db->rows(*_state->companyId(), QStringLiteral("warehouses")).first().at("id");
        stock["notes"] = nullptr;
        stock["lines"] = Json::array({Json{{"item_id", item.at("id")}, {"qty", 4}, {"unit_cost", 2.5}}});
        const Json posted = await(_state->api().post(QStringLiteral("opening-balances/stock"), stock));
        QCOMPARE(json::text(posted.at("kind")), u"stock"_qs);
        QCOMPARE(number(posted.at("total")), 10.0);
        QCOMPARE(number(_get(u"items/"_qs + itemId).at("qty_on_hand")), before + 4);
        QCOMPARE(_movement(QStringLiteral("1104")).debit - inventoryBefore.debit, 10.0);

        const Json contacts = _get(QStringLiteral("contacts"));
        Json balance = Json::object();
        balance["date"] = today().toStdString();
        balance["notes"] = "From the old books";
        balance["lines"] = Json::array({Json{{"contact_id", contacts.at(0).at("id")}, {"amount", 75}, {"side", "receivable"}}});
        const Movement receivableBefore = _movement(QStringLiteral("1103"));
        const Json owed = await(_state->api().post(QStringLiteral("opening-balances/contacts"), balance));
        QCOMPARE(json::text(owed.at("kind")), u"contacts"_qs);
        QCOMPARE(_movement(QStringLiteral("1103")).debit - receivableBefore.debit, 75.0);

        // A kind the path does not know is no opening balance.
        const std::optional<ApiException> unknown = failureOf(_state->api().post(QStringLiteral("opening-balances/assets"), balance));
        QVERIFY(unknown);
        QCOMPARE(unknown->status, std::optional<int>(405));
    }

    // A draft moves nothing, yet reads as a count: each line with its item's
    // name and what the books held when it was saved.
    void draftCountNamesWhatTheBooksHeld()
    {
        const Json items = _get(QStringLiteral("items"));
        Json item;
        for (const Json &candidate : items)
            if (candidate.value("kind", Json()) == "stock" && !candidate.value("track_serials", false))
                item = candidate;
        QVERIFY(item.is_object());
        const double book = number(item.value("qty_on_hand", Json(0)));
        Json count = Json::object();
        count["warehouse_id"] = _client.db->rows(*_state->companyId(), QStringLiteral("warehouses")).first().at("id");
        count["date"] = today().toStdString();
        count["notes"] = nullptr;
        count["lines"] = Json::array({Json{{"item_id", item.at("id")}, {"counted_qty", book + 1}}});
        count["post"] = false;
        const Json draft = await(_state->api().post(QStringLiteral("stock-counts"), count));
        QCOMPARE(json::text(draft.at("status")), u"draft"_qs);
        const Json line = _get(u"stock-counts/"_qs + json::text(draft.at("id"))).at("lines").at(0);
        QCOMPARE(number(line.at("system_qty")), book);
        QCOMPARE_JSON(line.at("name"), item.at("name"));
        QCOMPARE(number(_get(u"items/"_qs + json::text(item.at("id"))).at("qty_on_hand")), book);
    }

    void sheetOfAnUnknownWarehouseIsRefused()
    {
        Json query = Json::object();
        query["warehouse_id"] = "999999";
        const std::optional<ApiException> refused = failureOf(_state->api().get(QStringLiteral("stock-counts/sheet"), query));
        QVERIFY(refused);
        QCOMPARE(refused->status, std::optional<int>(422));
        QVERIFY2(!refused->message.isEmpty(), "the refusal says why");
    }
};

QTEST_MAIN(TestInventoryE2e)
#include "tst_inventory_e2e.moc"
