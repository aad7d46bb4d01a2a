/*
 * Numbers documents and checks the lines sent for them, turning them into stored lines and totals.
 * Each of the line readers refuses an overlong list first, then reads line by line through its own
 * `Fields` with a prefix such as "lines.0.", looks up the records named, and hands any errors to
 * the caller's `fields`. A line with errors is left out of the result but does not stop the loop,
 * so one reply can name the faults of many lines. The totals are therefore complete only when
 * `fields` holds no error afterwards, which callers must check before storing them.
 */
#include "books.h"

#include "counters.h"
#include "record_store.h"

namespace {

// Far beyond any real document; each line costs lookups and stored bytes.
constexpr std::size_t maxLines = 1000;

// Records the error itself, so a caller only has to return. A list of 1000 lines passes and one of
// 1001 fails; the readers then give back empty totals without a single lookup.
bool tooManyLines(const Json &lines, Fields &fields)
{
    if (lines.size() <= maxLines)
        return false;
    fields.fail(QStringLiteral("lines"), {Msg::TooManyLines, {QString::number(maxLines)}});
    return true;
}

// The start of a member's name in error replies, counted from zero: index 2 followed by "qty"
// gives "lines.2.qty".
QString linePrefix(qsizetype index)
{
    return QStringLiteral("lines.%1.").arg(index);
}

// Flags may be stored as a JSON true or as the number 1; the text "1" or "true" does not count.
bool isTrue(const Json &value)
{
    return value == true || value == 1;
}

// The unit of an item whose "id" is `unitId`, or nothing.
std::optional<Json> unitOf(const Json &item, qint64 unitId)
{
    for (const Json &unit : item.value("units", Json::array()))
        if (unit.is_object() && toId(unit.value("id", Json())) == unitId)
            return unit;
    return std::nullopt;
}

// The price for a line that gives none, from the sale or the purchase side. A unit's own price
// wins when it has one that is not null; otherwise the item's price is multiplied by the unit's
// factor, so an item at 10 in a unit of factor 12 costs 120. A missing factor counts as 1.
double defaultPrice(const Json &item, const std::optional<Json> &unit, bool sales)
{
    const char *priceKey = sales ? "sale_price" : "purchase_price";
    const double base = toNumber(item.value(priceKey, Json()));
    if (!unit)
        return base;
    if (unit->contains(priceKey) && !unit->at(priceKey).is_null())
        return toNumber(unit->at(priceKey));
    return base * toNumber(unit->value("factor", Json(1)));
}

} // namespace

// The counter's key holds both company and prefix, so each pair has a series of its own. The value
// is padded to six digits: prefix "INV" and value 42 give "INV-000042". From 1000000 on the number
// grows longer rather than being cut.
QString Books::nextNumber(qint64 company, const QString &prefix)
{
    const qint64 value = _counters.next(QStringLiteral("number:%1:%2").arg(company).arg(prefix));
    return QStringLiteral("%1-%2").arg(prefix).arg(value, 6, 10, QLatin1Char('0'));
}

// Looks the id up among this company's rows only, so another company's id is refused like one that
// does not exist. Nothing comes back both when the optional key is absent and when the lookup
// fails; only the errors in `fields` tell the two apart.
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

bool Books::knowsCurrency(qint64 company, const QString &code)
{
    ListQuery query;
    query.equals = {{QStringLiteral("code"), code}};
    // Only the total is read, so one row is enough.
    query.limit = 1;
    return _records.list(company, QStringLiteral("currencies"), query).total > 0;
}

Json Books::contactSummary(const Json &contact)
{
    return {{"id", contact.value("id", Json())}, {"name", contact.value("name", Json())}};
}

// Computes sale or purchase lines, with `sales` choosing which default price applies. A line needs
// an item or a description, and a quantity above zero. Its price may be left out only when an item
// can supply one.
LineTotals Books::saleLines(qint64 company, const Json &lines, Fields &fields, bool sales)
{
    LineTotals totals;
    if (tooManyLines(lines, fields))
        return totals;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const QString prefix = linePrefix(qsizetype(index));
        Fields line(lines[index], prefix);
        const std::optional<Json> item = reference(company, QStringLiteral("items"), line, "item_id");
        const std::optional<Json> description = line.translated("description");
        const std::optional<double> qty = line.number("qty", Fields::Required);
        std::optional<double> price = line.number("price");
        const double discount = line.number("discount_percent").value_or(0);
        const Json taxIds = line.list("tax_ids").value_or(Json::array());
        const std::optional<QString> batch = line.text("batch_no");
        const std::optional<QString> expiry = line.date("expiry_date");
        const std::optional<Json> serials = line.list("serials");

        // An item_id that was given but not found already has its own error, so the missing
        // description is not reported on top of it.
        if (!item && !description && !line.has("item_id"))
            line.fail(prefix + u"description", {Msg::FieldRequired, {prefix + u"description"}});
        if (qty && *qty <= 0)
            line.fail(prefix + u"qty", {Msg::FieldPositive, {prefix + u"qty"}});
        if (discount < 0 || discount > 100)
            line.fail(prefix + u"discount_percent", {Msg::FieldTooLarge, {prefix + u"discount_percent", QStringLiteral("100")}});
        std::optional<Json> unit;
        if (const std::optional<qint64> unitId = line.integer("unit_id"); unitId) {
            // The unit must be one of the item's own, so a unit on a line without an item is an
            // error.
            unit = item ? unitOf(*item, *unitId) : std::nullopt;
            if (!unit)
                line.fail(prefix + u"unit_id", {Msg::FieldReference, {prefix + u"unit_id"}});
        }
        if (!price && item)
            price = defaultPrice(*item, unit, sales);
        else if (!price)
            line.fail(prefix + u"price", {Msg::FieldRequired, {prefix + u"price"}});
        QList<Json> taxes;
        for (const Json &taxId : taxIds) {
            const std::optional<qint64> id = toId(taxId);
            const std::optional<Json> tax = id ? _records.find(company, QStringLiteral("taxes"), *id) : std::nullopt;
            if (tax)
                taxes.append(*tax);
            else
                line.fail(prefix + u"tax_ids", {Msg::FieldReference, {prefix + u"tax_ids"}});
        }
        // The code below dereferences the quantity and the price, which are sure to be set only
        // once the line has no errors.
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }

        // Prices may include some taxes; those are taken out before the
        // percentage taxes are computed on the net amount.
        const double gross = *qty * *price * (1 - discount / 100);
        // Included percentage rates are added up, not compounded: with 10 and 5 included, a gross
        // of 115 gives 115 / 1.15 = 100 net. Fixed taxes are not taken out of the price.
        double includedRate = 0;
        for (const Json &tax : taxes)
            if (isTrue(tax.value("price_includes", Json())) && tax.value("kind", Json()) != "fixed")
                includedRate += toNumber(tax.value("rate", Json()));
        const double net = gross / (1 + includedRate / 100);
        double lineTax = 0;
        for (const Json &tax : taxes) {
            const double rate = toNumber(tax.value("rate", Json()));
            // A fixed tax is an amount per unit, so a rate of 2 on a quantity of 3 adds 6; a
            // percentage is taken of the net amount. Withholding turns the sign and lowers the
            // line's tax.
            double amount = tax.value("kind", Json()) == "fixed" ? rate * *qty : net * rate / 100;
            if (isTrue(tax.value("is_withholding", Json())))
                amount = -amount;
            lineTax += amount;
        }

        // Built member by member, so anything else the request put in the line is not stored.
        Json stored = Json::object();
        if (item)
            stored["item_id"] = item->at("id");
        if (unit)
            stored["unit_id"] = unit->at("id");
        stored["description"] = description ? *description : item->value("name", Json(""));
        stored["qty"] = *qty;
        stored["price"] = *price;
        if (discount != 0)
            stored["discount_percent"] = discount;
        stored["tax_ids"] = Json::array();
        for (const Json &tax : taxes)
            stored["tax_ids"].push_back(tax.at("id"));
        if (batch)
            stored["batch_no"] = *batch;
        if (expiry)
            stored["expiry_date"] = *expiry;
        if (serials)
            stored["serials"] = *serials;
        stored["net"] = roundMoney(net);
        stored["tax"] = roundMoney(lineTax);
        // Quantity times price less the discount: it contains the included taxes but not those
        // added on top.
        stored["total"] = roundMoney(gross);
        totals.lines.push_back(std::move(stored));
        // The unrounded amounts are summed and rounded once at the end, so the roundings of many
        // lines do not pile up. The subtotal may thus differ slightly from the sum of the stored
        // nets.
        totals.subtotal += net;
        totals.tax += lineTax;
    }
    totals.subtotal = roundMoney(totals.subtotal);
    totals.tax = roundMoney(totals.tax);
    // Added from the rounded parts, so that the subtotal and tax shown on a document add up to its
    // total.
    totals.total = roundMoney(totals.subtotal + totals.tax);
    return totals;
}

// Lines that book an amount straight to an account. There is no tax here, so subtotal and total
// are the same. A group account is refused, as is an amount of zero or less.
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
        // Called only for the error it records; the cost center itself is stored through the copy
        // of the line.
        reference(company, QStringLiteral("cost_centers"), line, "cost_center_id");
        if (account && isTrue(account->value("is_group", Json())))
            line.fail(prefix + u"account_id", {Msg::GroupAccount, {prefix + u"account_id"}});
        if (amount && *amount <= 0)
            line.fail(prefix + u"amount", {Msg::FieldPositive, {prefix + u"amount"}});
        if (!line.ok()) {
            fields.adopt(line);
            continue;
        }
        // Starts from the line as sent, which keeps members such as the description, then
        // overwrites the checked ones.
        Json stored = lines[index];
        stored["account_id"] = account->at("id");
        stored["amount"] = roundMoney(*amount);
        totals.lines.push_back(std::move(stored));
        totals.total += *amount;
    }
    totals.total = totals.subtotal = roundMoney(totals.total);
    return totals;
}

// Journal lines carry a debit, a credit or both, a missing one counting as zero. The total
// returned is the debit side.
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
    // Checked only when there are no errors, because left-out lines would make a balanced entry
    // look unbalanced. Debits of 100 against credits of 60 and 40 pass; an empty list passes too,
    // with both sums at zero.
    if (fields.ok() && roundMoney(totals.total - credits) != 0)
        fields.fail(QStringLiteral("lines"), {Msg::JournalUnbalanced, {QString::number(totals.total, 'f', 2),
                                                                       QString::number(roundMoney(credits), 'f', 2)}});
    return totals;
}

// Lines that move quantities without prices, so the money totals stay untouched. The item's name
// is copied into the stored line.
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
