/*
 * Checks the lines of business documents, fills in what they leave out and works out their
 * amounts; it also hands out document numbers. The four line methods share one path: refuse an
 * oversized list, read each line through its own Fields, resolve the references, then either pass
 * the line's problems to the caller's Fields or append a stored line to the totals. A faulty line
 * is skipped, so the totals cover just the valid ones and mean something only when `fields` is
 * still ok. saleLines computes in Decimal, while accountLines and journalLines add doubles and
 * round.
 */
#include "ledger/books.h"

#include "ledger/amounts.h"
#include "storage/counters.h"
#include "storage/record_store.h"

#include <cmath>

namespace {

// Far beyond any real document; each line costs lookups and stored bytes.
constexpr std::size_t maxLines = 1000;

// A true result means the problem is already recorded and the caller returns empty totals without
// reading a line. Exactly 1000 lines still pass.
bool tooManyLines(const Json &lines, Fields &fields)
{
    if (lines.size() <= maxLines)
        return false;
    fields.fail(QStringLiteral("lines"), {Msg::TooManyLines, {QString::number(maxLines)}});
    return true;
}

// The index counts from 0, so a problem with the second line's quantity is reported under
// "lines.1.qty".
QString linePrefix(qsizetype index)
{
    return QStringLiteral("lines.%1.").arg(index);
}

// The unit of an item whose "id" is `unitId`, or nothing.
std::optional<Json> unitOf(const Json &item, qint64 unitId)
{
    // Entries that are not objects are passed over, since value() throws on them.
    for (const Json &unit : item.value("units", Json::array()))
        if (unit.is_object() && toId(unit.value("id", Json())) == unitId)
            return unit;
    return std::nullopt;
}

// Far beyond any real line; keeps every product of the line's figures within
// the range of an exact decimal.
constexpr qint64 maxQty = 1'000'000'000;
// Compared with the absolute price, so negative prices are allowed down to the same bound. A
// quantity and a price both at their limits multiply to 10^21.
constexpr qint64 maxPrice = 1'000'000'000'000;

// A price list's price for the item in `unit` (nothing: the base unit): the
// list's own entry, else the regular price moved by the list's percentage.
// A switched-off list prices nothing.
std::optional<Decimal> listPrice(const Json &list, const Json &item, const std::optional<Json> &unit)
{
    // Only an explicit false switches the list off; a missing or null flag leaves it in force.
    if (list.value("is_active", Json()) == false)
        return std::nullopt;
    // 0 stands for the base unit on both sides of the comparison below, so an entry without a
    // unit_id matches a line without a unit.
    const qint64 unitId = unit ? toId(unit->value("id", Json())).value_or(0) : 0;
    const std::optional<qint64> itemId = toId(item.value("id", Json()));
    const Json prices = list.value("prices", Json::array());
    if (prices.is_array()) {
        for (const Json &entry : prices) {
            if (entry.is_object() && toId(entry.value("item_id", Json())) == itemId
                && toId(entry.value("unit_id", Json())).value_or(0) == unitId)
                return decimalOf(entry.value("price", Json()));
        }
    }
    // With no entry of its own, the item's regular price is moved by the percentage: a sale_price
    // of 50 and an adjust_percent of -10 give 50 * 90 / 100 = 45. A unit starts from its own
    // sale_price if it has one, otherwise from the base price times its factor.
    Decimal regular = decimalOf(item.value("sale_price", Json()));
    if (unit)
        regular = unit->value("sale_price", Json()).is_null() ? regular * decimalOf(unit->value("factor", Json(1)))
                                                               : decimalOf(unit->at("sale_price"));
    return regular * (Decimal(100) + decimalOf(list.value("adjust_percent", Json()))) / Decimal(100);
}

// The sources are tried in order: the price list (sales only), the unit's own price, then the
// item's price times the unit's factor. An item at 2.50 sold in a unit of factor 12 without a
// price of its own comes to 30.
Decimal defaultPrice(const Json &item, const std::optional<Json> &unit, bool sales, const std::optional<Json> &priceList)
{
    if (sales && priceList)
        if (const std::optional<Decimal> special = listPrice(*priceList, item, unit))
            return *special;
    const char *priceKey = sales ? "sale_price" : "purchase_price";
    const Decimal base = decimalOf(item.value(priceKey, Json()));
    if (!unit)
        return base;
    if (!unit->value(priceKey, Json()).is_null())
        return decimalOf(unit->at(priceKey));
    return base * decimalOf(unit->value("factor", Json(1)));
}

// What one tax of a line does to it.
struct LineTax {
    Decimal rate;
    bool fixed = false;
    bool included = false;
    bool withheld = false;
};

// Only the exact kind "fixed" makes the rate an amount per unit; with a different or missing kind
// the rate is a percentage.
LineTax lineTax(const Json &tax)
{
    return {.rate = decimalOf(tax.value("rate", Json())),
            .fixed = tax.value("kind", Json()) == "fixed",
            .included = isTrue(tax.value("price_includes", Json())),
            .withheld = isTrue(tax.value("is_withholding", Json()))};
}

} // namespace

// The padding is a minimum width: 42 becomes 000042, while 1234567 keeps its seven digits.
QString Books::nextNumber(qint64 company, const QString &prefix)
{
    const qint64 value = _counters.next(QStringLiteral("number:%1:%2").arg(company).arg(prefix));
    return QStringLiteral("%1-%2").arg(prefix).arg(value, 6, 10, QLatin1Char('0'));
}

// The "icv:" key keeps this series apart from the "number:" keys, so numbering documents does not
// move it.
qint64 Books::nextInvoiceCounter(qint64 company)
{
    return _counters.next(QStringLiteral("icv:%1").arg(company));
}

// An empty result does not tell an absent id from an unknown one; a caller that cares must also
// ask the Fields, as saleLines does with has("item_id").
std::optional<Json> Books::reference(qint64 company, const QString &table, Fields &fields, const char *key,
                                     Fields::Need need)
{
    const std::optional<qint64> id = fields.integer(key, need);
    if (!id)
        return std::nullopt;
    std::optional<Json> row = _records.find(company, table, *id);
    if (!row)
        fields.fail(fields.nameOf(key), {Msg::FieldReference, {fields.nameOf(key)}});
    return row;
}

// One row is enough, because only the total is looked at.
bool Books::knowsCurrency(qint64 company, const QString &code)
{
    ListQuery query;
    query.equals = {{QStringLiteral("code"), code}};
    query.limit = 1;
    return _records.list(company, QStringLiteral("currencies"), query).total > 0;
}

Json Books::contactSummary(const Json &contact)
{
    return {{"id", contact.value("id", Json())}, {"name", contact.value("name", Json())}};
}

// A unit_id the item does not have counts as 1 without any problem being recorded, just like a
// line with no unit_id. Refusing such an id is left to saleLines.
Decimal Books::unitFactor(const Json &item, const Json &line)
{
    if (const std::optional<qint64> unitId = toId(line.value("unit_id", Json())))
        if (const std::optional<Json> unit = unitOf(item, *unitId))
            return decimalOf(unit->value("factor", Json(1)));
    return Decimal(1);
}

// A switched-off list is returned as well; listPrice is what ignores it.
std::optional<Json> Books::priceListOf(qint64 company, const Json &contact)
{
    const std::optional<qint64> listId = toId(contact.value("price_list_id", Json()));
    return listId ? _records.find(company, QStringLiteral("price_lists"), *listId) : std::nullopt;
}

// Each line passes three stages: all its fields are read and checked, so one pass can report
// several problems; the amounts are worked out in Decimal; and the stored object is built key by
// key, so keys this method does not know are dropped.
LineTotals Books::saleLines(qint64 company, const Json &lines, Fields &fields, bool sales,
                            const std::optional<Json> &priceList)
{
    LineTotals totals;
    if (tooManyLines(lines, fields))
        return totals;
    const Decimal hundred(100);
    Decimal subtotal;
    Decimal tax;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString prefix = linePrefix(qsizetype(index));
        Fields line(lines[index], prefix);
        const std::optional<Json> item = reference(company, QStringLiteral("items"), line, "item_id");
        const std::optional<Json> description = line.translated("description");
        const std::optional<double> qty = line.number("qty", Fields::Required);
        const std::optional<double> price = line.number("price");
        const double discount = line.number("discount_percent").value_or(0);
        const Json taxIds = line.list("tax_ids").value_or(Json::array());
        const std::optional<QString> batch = line.text("batch_no");
        const std::optional<QString> expiry = line.date("expiry_date");
        const std::optional<Json> serials = line.list("serials");

        // A line needs an item or a description. When an item_id was sent but not found,
        // reference() has already reported it, and asking for a description as well would mislead.
        if (!item && !description && !line.has("item_id"))
            line.fail(prefix + u"description", {Msg::FieldRequired, {prefix + u"description"}});
        if (qty && *qty <= 0)
            line.fail(prefix + u"qty", {Msg::FieldPositive, {prefix + u"qty"}});
        else if (qty && *qty > double(maxQty))
            line.fail(prefix + u"qty", {Msg::FieldTooLarge, {prefix + u"qty", QString::number(maxQty)}});
        if (price && std::abs(*price) > double(maxPrice))
            line.fail(prefix + u"price", {Msg::FieldTooLarge, {prefix + u"price", QString::number(maxPrice)}});
        if (discount < 0 || discount > 100)
            line.fail(prefix + u"discount_percent", {Msg::FieldTooLarge, {prefix + u"discount_percent", QStringLiteral("100")}});
        std::optional<Json> unit;
        // The unit must be one of the item's own, so a unit_id on a line without an item is
        // refused too.
        if (const std::optional<qint64> unitId = line.integer("unit_id"); unitId) {
            unit = item ? unitOf(*item, *unitId) : std::nullopt;
            if (!unit)
                line.fail(prefix + u"unit_id", {Msg::FieldReference, {prefix + u"unit_id"}});
        }
        // Without an item there is nothing to take a default price from.
        if (!price && !item)
            line.fail(prefix + u"price", {Msg::FieldRequired, {prefix + u"price"}});
        QList<Json> taxes;
        for (const Json &taxId : taxIds) {
            const std::optional<qint64> id = toId(taxId);
            const std::optional<Json> found = id ? _records.find(company, QStringLiteral("taxes"), *id) : std::nullopt;
            if (found)
                taxes.append(*found);
            else
                line.fail(prefix + u"tax_ids", {Msg::FieldReference, {prefix + u"tax_ids"}});
        }
        // The code below dereferences qty, and item when there is no price; the checks above make
        // that valid only for a line that is ok.
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }

        const Decimal exactQty = decimalOf(Json(*qty));
        const Decimal exactPrice = price ? decimalOf(Json(*price)) : defaultPrice(*item, unit, sales, priceList);
        const Decimal gross = exactQty * exactPrice * (Decimal(1) - decimalOf(Json(discount)) / hundred);
        // Prices may include some percentage taxes; those are taken out before
        // any tax is computed on the net amount. A fixed tax is an amount per
        // unit and never reduces the net, even marked as included.
        Decimal includedRate;
        for (const Json &found : taxes)
            if (const LineTax rule = lineTax(found); rule.included && !rule.fixed)
                includedRate += rule.rate;
        // Included percentages are added up and taken out in a single division: a gross of 115
        // with 15 percent included gives 115 / 1.15 = 100 net. Rates that add up to -100 would
        // make the divisor zero, and net is then set to 0 instead.
        const Decimal divisor = Decimal(1) + includedRate / hundred;
        const Decimal net = divisor.isZero() ? Decimal() : gross / divisor;
        Decimal taxOfLine;
        // Percentages apply to the net, so one tax is not charged on another. A fixed rate of 2 on
        // 3 units adds 6 whatever the price. Withheld taxes count negative: a net of 1000 with 15
        // percent tax and 5 percent withheld yields 150 - 50 = 100.
        for (const Json &found : taxes) {
            const LineTax rule = lineTax(found);
            const Decimal amount = rule.fixed ? rule.rate * exactQty : net * rule.rate / hundred;
            taxOfLine += rule.withheld ? -amount : amount;
        }

        Json stored = Json::object();
        if (item)
            stored["item_id"] = item->at("id");
        if (unit)
            stored["unit_id"] = unit->at("id");
        stored["description"] = description ? *description : item->value("name", Json(""));
        stored["qty"] = *qty;
        // The unit price keeps its full precision here; only the amounts below are rounded to
        // cents.
        stored["price"] = price ? *price : exactPrice.toDouble();
        if (discount != 0)
            stored["discount_percent"] = discount;
        stored["tax_ids"] = Json::array();
        for (const Json &found : taxes)
            stored["tax_ids"].push_back(found.at("id"));
        if (batch)
            stored["batch_no"] = *batch;
        if (expiry)
            stored["expiry_date"] = *expiry;
        if (serials)
            stored["serials"] = *serials;
        stored["net"] = storedMoney(net);
        stored["tax"] = storedMoney(taxOfLine);
        // This is quantity times price after the discount. It contains included taxes but not
        // those charged on top, so the line totals need not add up to the document's total.
        stored["total"] = storedMoney(gross);
        totals.lines.push_back(std::move(stored));
        // The exact figures are added, not the stored ones: three lines of 0.335 net are stored as
        // 0.34 each, yet the subtotal is 1.005, stored as 1.01 and not 1.02.
        subtotal += net;
        tax += taxOfLine;
    }
    totals.subtotal = storedMoney(subtotal);
    totals.tax = storedMoney(tax);
    // Rounded from the exact sum, so it can differ by a cent from the two figures above: 10.004
    // and 1.004 are stored as 10.00 and 1.00, but the total as 11.01.
    totals.total = storedMoney(subtotal + tax);
    return totals;
}

// The stored line starts as a copy of the one sent, so its other keys survive; just the account id
// and the amount are overwritten.
LineTotals Books::accountLines(qint64 company, const Json &lines, Fields &fields)
{
    LineTotals totals;
    if (tooManyLines(lines, fields))
        return totals;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString prefix = linePrefix(qsizetype(index));
        Fields line(lines[index], prefix);
        const std::optional<Json> account = reference(company, QStringLiteral("accounts"), line, "account_id", Fields::Required);
        const std::optional<double> amount = line.number("amount", Fields::Required);
        const std::optional<QString> description = line.text("description");
        // The row itself is not needed; the call is made for the problem it records when the id is
        // unknown.
        reference(company, QStringLiteral("cost_centers"), line, "cost_center_id");
        if (account && isTrue(account->value("is_group", Json())))
            line.fail(prefix + u"account_id", {Msg::GroupAccount, {prefix + u"account_id"}});
        if (amount && *amount <= 0)
            line.fail(prefix + u"amount", {Msg::FieldPositive, {prefix + u"amount"}});
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }
        Json stored = lines[index];
        stored["account_id"] = account->at("id");
        stored["amount"] = roundMoney(*amount);
        totals.lines.push_back(std::move(stored));
        totals.total += *amount;
    }
    totals.total = totals.subtotal = roundMoney(totals.total);
    return totals;
}

// A missing debit or credit counts as 0. A line passes when neither side is negative and their sum
// is above zero, so one line may carry both sides.
LineTotals Books::journalLines(qint64 company, const Json &lines, Fields &fields)
{
    LineTotals totals;
    if (tooManyLines(lines, fields))
        return totals;
    double credits = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString prefix = linePrefix(qsizetype(index));
        Fields line(lines[index], prefix);
        const std::optional<Json> account = reference(company, QStringLiteral("accounts"), line, "account_id", Fields::Required);
        const double debit = line.number("debit").value_or(0);
        const double credit = line.number("credit").value_or(0);
        line.text("description");
        if (account && isTrue(account->value("is_group", Json())))
            line.fail(prefix + u"account_id", {Msg::GroupAccount, {prefix + u"account_id"}});
        if (debit < 0 || credit < 0 || debit + credit <= 0)
            line.fail(prefix + u"debit", {Msg::FieldPositive, {prefix + u"debit"}});
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }
        Json stored = lines[index];
        stored["account_id"] = account->at("id");
        stored["debit"] = roundMoney(debit);
        stored["credit"] = roundMoney(credit);
        totals.lines.push_back(std::move(stored));
        totals.total += debit;
        credits += credit;
    }
    totals.total = totals.subtotal = roundMoney(totals.total);
    // The balance is judged only while no problem is recorded, because skipped lines would be
    // missing from the sums. Rounding the difference keeps the noise of adding doubles, as in 0.1
    // + 0.2 against 0.3, from counting as unbalanced.
    if (fields.ok() && roundMoney(totals.total - credits) != 0)
        fields.fail(QStringLiteral("lines"), {Msg::JournalUnbalanced, {QString::number(totals.total, 'f', 2),
                                                                       QString::number(roundMoney(credits), 'f', 2)}});
    return totals;
}

// Fills just the lines and leaves the amounts at 0. The item's name is copied into each stored
// line, replacing any name that was sent.
LineTotals Books::quantityLines(qint64 company, const Json &lines, Fields &fields)
{
    LineTotals totals;
    if (tooManyLines(lines, fields))
        return totals;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString prefix = linePrefix(qsizetype(index));
        Fields line(lines[index], prefix);
        const std::optional<Json> item = reference(company, QStringLiteral("items"), line, "item_id", Fields::Required);
        const std::optional<double> qty = line.number("qty", Fields::Required);
        line.integer("unit_id");
        if (qty && *qty <= 0)
            line.fail(prefix + u"qty", {Msg::FieldPositive, {prefix + u"qty"}});
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }
        Json stored = lines[index];
        stored["item_id"] = item->at("id");
        stored["qty"] = *qty;
        stored["name"] = item->value("name", Json(""));
        totals.lines.push_back(std::move(stored));
    }
    return totals;
}
