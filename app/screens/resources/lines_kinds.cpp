/*
 * Describes each kind of line field as a table: the rows of inputs, the picker's choices, and the
 * functions that make the request body, the running total and the summary. LinesEditor draws from
 * the rows and the total, while bodyOf() runs the body function over the lines. Figures may still
 * be text as typed, so the body reads them strictly and throws on a bad one, whereas the total
 * counts it as 0. A body function returns nothing to leave its line out.
 */
#include "lines_kinds.h"

#include "core/app_state.h"
#include "core/format.h"
#include "form_values.h"

#include <QCoreApplication>

namespace {

using Kind = LineInput::Kind;

// These are only marked for translation here. The tables are built once, so the text is translated
// when a label is drawn; translating it here would fix it in the language of the first use.
const char *const itemLabel = QT_TRANSLATE_NOOP("Records", "Item");
const char *const accountLabel = QT_TRANSLATE_NOOP("Records", "Account");
const char *const descriptionLabel = QT_TRANSLATE_NOOP("Records", "Description");
const char *const qtyLabel = QT_TRANSLATE_NOOP("Records", "Qty");
const char *const priceLabel = QT_TRANSLATE_NOOP("Records", "Price");
const char *const discountLabel = QT_TRANSLATE_NOOP("Records", "Discount %");
const char *const amountLabel = QT_TRANSLATE_NOOP("Records", "Amount");
const char *const debitLabel = QT_TRANSLATE_NOOP("Records", "Debit");
const char *const creditLabel = QT_TRANSLATE_NOOP("Records", "Credit");

// A number of line `number` (from 1) under `key`; nothing when empty.
std::optional<double> numberIn(const Json &line, const char *key, const char *label, int number)
{
    return readNumber(json::member(line, key), RecordsText::tr("Line %1 · %2").arg(number).arg(shown(label)));
}

// Null and empty text are unset; a numeric 0 counts as set. When this is true the member exists,
// so the at() calls that follow it cannot throw.
bool isSet(const Json &line, const char *key)
{
    const Json &value = json::member(line, key);
    return !value.is_null() && !(value.is_string() && value.get_ref<const std::string &>().empty());
}

void putText(const Json &line, const char *key, Json &out)
{
    // Text that is blank after trimming leaves its key out of the body instead of sending an empty
    // string.
    const QString text = json::text(json::member(line, key)).trimmed();
    if (!text.isEmpty())
        out[key] = text;
}

double preview(const Json &line, const char *key)
{
    return previewNumber(json::member(line, key));
}

// The title and second line of a line that posts to an account.
LineSummary accountSummary(const AppState &state, const Json &line, const LocalLabel &label)
{
    // A line without an account is titled by its description. The second line takes the
    // description when the line has that member, else the memo, which is the text key of journal
    // lines.
    const Json &account = json::member(line, "account_id");
    return {.title = account.is_null() ? state.t(json::member(line, "description"))
                                       : label(QStringLiteral("accounts"), account),
            .second = state.t(json::member(line, line.contains("description") ? "description" : "memo"))};
}

LinesKind saleLines()
{
    return {
        .rows = {{{"item_id", itemLabel, Kind::pick}},
                 {{"description", descriptionLabel, Kind::text}},
                 {{"qty", qtyLabel, Kind::number}, {"price", priceLabel, Kind::number},
                  {"discount_percent", discountLabel, Kind::number}}},
        .pick = {.resource = QStringLiteral("items"), .local = true},
        .body = [](const Json &line, int number) -> std::optional<Json> {
            // The figures are read before the line is judged blank, so a bad figure is reported
            // even on a line that would be left out.
            const std::optional<double> quantity = numberIn(line, "qty", qtyLabel, number);
            const std::optional<double> price = numberIn(line, "price", priceLabel, number);
            const std::optional<double> discount = numberIn(line, "discount_percent", discountLabel, number);
            // An item or a description is enough to keep the line; a price alone is not.
            if (!isSet(line, "item_id") && json::text(json::member(line, "description")).trimmed().isEmpty())
                return std::nullopt;
            Json out = Json::object();
            if (isSet(line, "item_id"))
                out["item_id"] = line.at("item_id");
            putText(line, "description", out);
            // An empty or zero quantity goes out as 1.
            out["qty"] = bodyNumber(quantity.value_or(0) == 0 ? 1 : *quantity);
            // An empty price is left out of the body, while a typed 0 is sent as 0.
            if (price)
                out["price"] = bodyNumber(*price);
            if (discount.value_or(0) > 0)
                out["discount_percent"] = bodyNumber(*discount);
            return out;
        },
        .total = [](const Json &lines) -> LinesTotal {
            double sum = 0;
            for (const Json &line : lines) {
                // The discount counts here as it does in the saved document.
                const double quantity = json::member(line, "qty").is_null() ? 1 : preview(line, "qty");
                // Quantity 2, price 50 and discount 10 add 2 * 50 * (1 - 0.1) = 90.
                sum += quantity * preview(line, "price") * (1 - preview(line, "discount_percent") / 100);
            }
            // balanced stays unset, so the editor does not colour this total.
            return {money(sum)};
        },
        .summary = [](const AppState &state, const Json &line, const LocalLabel &) -> LineSummary {
            const QString description = state.t(json::member(line, "description")).trimmed();
            const double quantity = json::member(line, "qty").is_null() ? 1 : toNum(json::member(line, "qty"));
            // The item is not looked up here: without a description the title is its raw id, such
            // as "#42". A total stored on the line is shown in preference to one worked out.
            return {.title = description.isEmpty() ? QStringLiteral("#") + json::text(json::member(line, "item_id"))
                                                   : description,
                    .second = ltr(qty(quantity) + QStringLiteral(" × ") + money(json::member(line, "price"))),
                    .amount = line.contains("total") ? money(line.at("total"))
                                                     : money(quantity * toNum(json::member(line, "price")))};
        },
    };
}

LinesKind accountLines()
{
    return {
        .rows = {{{"account_id", accountLabel, Kind::pick}},
                 {{"amount", amountLabel, Kind::number, 1}, {"description", descriptionLabel, Kind::text, 2}}},
        .pick = _postable(),
        .body = [](const Json &line, int number) -> std::optional<Json> {
            const std::optional<double> amount = numberIn(line, "amount", amountLabel, number);
            // Treating an empty amount as 0 drops the line here, so the amount read below is sure
            // to hold a value.
            if (!isSet(line, "account_id") || amount.value_or(0) <= 0)
                return std::nullopt;
            Json out{{"account_id", line.at("account_id")}, {"amount", bodyNumber(*amount)}};
            putText(line, "description", out);
            return out;
        },
        .total = [](const Json &lines) -> LinesTotal {
            double sum = 0;
            // Lines count before their account is chosen, so the total follows the typing.
            for (const Json &line : lines)
                sum += preview(line, "amount");
            return {money(sum)};
        },
        .summary = [](const AppState &state, const Json &line, const LocalLabel &label) {
            LineSummary summary = accountSummary(state, line, label);
            summary.amount = money(json::member(line, "amount"));
            return summary;
        },
    };
}

LinesKind qtyLines()
{
    // The picker offers only items whose kind is "stock". The total has no text, which makes the
    // editor hide its total label.
    return {
        .rows = {{{"item_id", itemLabel, Kind::pick, 2}, {"qty", qtyLabel, Kind::number, 1}}},
        .pick = {.resource = QStringLiteral("items"),
                 .local = true,
                 .where = [](const Json &row) { return json::member(row, "kind") == "stock"; }},
        .body = [](const Json &line, int number) -> std::optional<Json> {
            const std::optional<double> quantity = numberIn(line, "qty", qtyLabel, number);
            // A quantity has no default here, unlike in sale lines: empty, zero or negative leaves
            // the line out.
            if (!isSet(line, "item_id") || quantity.value_or(0) <= 0)
                return std::nullopt;
            return Json{{"item_id", line.at("item_id")}, {"qty", bodyNumber(*quantity)}};
        },
        .total = [](const Json &) { return LinesTotal{}; },
        .summary = [](const AppState &, const Json &line, const LocalLabel &label) -> LineSummary {
            return {.title = label(QStringLiteral("items"), json::member(line, "item_id")),
                    .amount = qty(json::member(line, "qty"))};
        },
    };
}

LinesKind journalLines()
{
    return {
        .rows = {{{"account_id", accountLabel, Kind::pick}},
                 {{"debit", debitLabel, Kind::number}, {"credit", creditLabel, Kind::number}},
                 {{"memo", descriptionLabel, Kind::text}}},
        .pick = _postable(),
        .body = [](const Json &line, int number) -> std::optional<Json> {
            const double debit = numberIn(line, "debit", debitLabel, number).value_or(0);
            const double credit = numberIn(line, "credit", creditLabel, number).value_or(0);
            // One positive side is enough to keep the line. With debit 100 and an empty credit,
            // the body carries debit and has no credit key.
            if (!isSet(line, "account_id") || (debit <= 0 && credit <= 0))
                return std::nullopt;
            Json out{{"account_id", line.at("account_id")}};
            if (debit > 0)
                out["debit"] = bodyNumber(debit);
            if (credit > 0)
                out["credit"] = bodyNumber(credit);
            putText(line, "memo", out);
            return out;
        },
        .total = [](const Json &lines) -> LinesTotal {
            double debit = 0, credit = 0;
            for (const Json &line : lines) {
                debit += preview(line, "debit");
                credit += preview(line, "credit");
            }
            // Sums of doubles are rarely exact: 0.1 + 0.2 differs slightly from 0.3. The tolerance
            // lets such totals balance, while 100 against 99.99 does not. Lines with no figures
            // balance at 0.
            return {QStringLiteral("%1 / %2").arg(money(debit), money(credit)), std::abs(debit - credit) < 0.0001};
        },
        .summary = [](const AppState &state, const Json &line, const LocalLabel &label) {
            LineSummary summary = accountSummary(state, line, label);
            // A line without a positive debit is shown as a credit, even when its credit is empty.
            summary.amount = toNum(json::member(line, "debit")) > 0
                                 ? RecordsText::tr("%1 Dr").arg(money(json::member(line, "debit")))
                                 : RecordsText::tr("%1 Cr").arg(money(json::member(line, "credit")));
            return summary;
        },
    };
}

} // namespace

Json LinesKind::bodyOf(const Json &lines) const
{
    Json out = Json::array();
    if (!lines.is_array())
        return out;
    int number = 0;
    for (const Json &line : lines)
        if (std::optional<Json> sent = body(line, ++number))
            out.push_back(std::move(*sent));
    return out;
}

const LinesKind &linesKind(F kind)
{
    // Built on the first call and kept until the program ends, so a LinesEditor can hold a
    // reference to its table.
    static const LinesKind sale = saleLines();
    static const LinesKind account = accountLines();
    static const LinesKind quantity = qtyLines();
    static const LinesKind journal = journalLines();
    Q_ASSERT(isLinesKind(kind));
    switch (kind) {
    case F::accountLines:
        return account;
    case F::qtyLines:
        return quantity;
    case F::journalLines:
        return journal;
    // The sale table serves every kind without a case of its own, so a new line kind needs its
    // case above. The assert stops a kind that is not for lines only in debug builds.
    default:
        return sale;
    }
}
