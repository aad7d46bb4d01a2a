/*
 * Works out invoice sums and proposed unit prices in exact Decimal arithmetic, without rounding.
 * invoiceTotals() reads each line's typed texts, picks its tax records, then splits the gross
 * amount into net and tax. defaultPrice() asks listPrice() first for sales and falls back to the
 * prices on the unit or item. Nothing is kept between calls.
 */
#include "invoice_math.h"

#include "format.h"

namespace {

// A tax applies to a line only through its percentage or its fixed amount per
// unit; everything else about it is read here once per line.
struct LineTax {
    Decimal rate;
    bool fixed = false;
    bool included = false;
    bool withheld = false;
};

// Walks the records, not the ids, so taxes come out in the order of `taxes`.
QList<LineTax> taxesOf(const QSet<QString> &ids, const QList<Json> &taxes)
{
    QList<LineTax> found;
    for (const Json &tax : taxes) {
        if (!ids.contains(json::text(json::member(tax, "id"))))
            continue;
        // The flags count only as a JSON true; a missing one, or the number 1, reads as false.
        found.append({.rate = toDecimal(json::member(tax, "rate")),
                      .fixed = json::text(json::member(tax, "kind")) == u"fixed",
                      .included = json::member(tax, "price_includes") == true,
                      .withheld = json::member(tax, "is_withholding") == true});
    }
    return found;
}

Decimal typed(const QString &text)
{
    return Decimal::parse(text.toStdString()).value_or(Decimal());
}

bool hasMember(const Json &object, const char *key)
{
    return !json::member(object, key).is_null();
}

// Ids compared as numbers: the store may hold 15 or "15".
bool sameId(const Json &a, const Json &b)
{
    return toDecimal(a) == toDecimal(b);
}

} // namespace

InvoiceTotals invoiceTotals(const QList<LineFigures> &lines, const QList<Json> &taxes)
{
    const Decimal hundred(100);
    InvoiceTotals totals;
    for (const LineFigures &line : lines) {
        const Decimal qty = typed(line.qty);
        const Decimal price = typed(line.price);
        const Decimal discount = typed(line.discount);
        // 2 pieces at 50 with 10 percent off give 2 * 50 * 0.9 = 90.
        const Decimal gross = qty * price * (Decimal(1) - discount / hundred);
        const QList<LineTax> lineTaxes = taxesOf(line.taxIds, taxes);

        // A price may already hold some percentage taxes: they are taken out
        // first. A fixed tax never reduces the net, even marked as included.
        Decimal includedRate;
        for (const LineTax &tax : lineTaxes)
            if (tax.included && !tax.fixed)
                includedRate += tax.rate;
        // Included rates are summed, not compounded: a gross of 115 with 10 and 5 percent included
        // is divided by 1.15, so the net is 100. Rates summing to -100 would make the divisor
        // zero.
        const Decimal divisor = Decimal(1) + includedRate / hundred;
        const Decimal net = divisor.isZero() ? Decimal() : gross / divisor;

        for (const LineTax &tax : lineTaxes) {
            // A fixed tax follows the quantity alone, so a discount does not lower it. On a net of
            // 100, 15 percent added and 5 percent withheld give 15 - 5 = 10.
            const Decimal amount = tax.fixed ? tax.rate * qty : net * tax.rate / hundred;
            totals.tax += tax.withheld ? -amount : amount;
        }
        totals.subtotal += net;
    }
    totals.total = totals.subtotal + totals.tax;
    return totals;
}

std::optional<Decimal> listPrice(const Json *list, const Json &item, const Json *unit)
{
    // Only an explicit false switches a list off; without "is_active" it applies.
    if (!list || !list->is_object() || json::member(*list, "is_active") == false)
        return std::nullopt;
    // Id 0 stands for the base unit, and a missing "unit_id" also reads as 0, so such entries
    // match when no unit is given.
    const Json unitId = unit ? json::member(*unit, "id") : Json(0);
    const Json &prices = json::member(*list, "prices");
    if (prices.is_array()) {
        for (const Json &entry : prices) {
            if (!entry.is_object() || !sameId(json::member(entry, "item_id"), json::member(item, "id")))
                continue;
            // The first matching entry wins, and its price is returned without the list's
            // percentage.
            if (sameId(json::member(entry, "unit_id"), unitId))
                return toDecimal(json::member(entry, "price"));
        }
    }
    Decimal regular = toDecimal(json::member(item, "sale_price"));
    if (unit)
        regular = hasMember(*unit, "sale_price") ? toDecimal(json::member(*unit, "sale_price"))
                                                 : regular * toDecimal(json::member(*unit, "factor"));
    // An item at 10 in a unit of factor 12 without its own price, on a list adjusting by -5: 120 *
    // 95 / 100 = 114.
    return regular * (Decimal(100) + toDecimal(json::member(*list, "adjust_percent"))) / Decimal(100);
}

Decimal defaultPrice(const Json &item, const Json *unit, bool sales, const Json *priceList)
{
    if (sales) {
        // Presence decides, not the amount: a special price of 0 is still used.
        if (const std::optional<Decimal> special = listPrice(priceList, item, unit))
            return *special;
    }
    const char *priceKey = sales ? "sale_price" : "purchase_price";
    const Decimal base = toDecimal(json::member(item, priceKey));
    if (!unit)
        return base;
    return hasMember(*unit, priceKey) ? toDecimal(json::member(*unit, priceKey))
                                      : base * toDecimal(json::member(*unit, "factor"));
}
