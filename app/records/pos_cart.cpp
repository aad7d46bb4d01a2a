/*
 * Keeps the counter's cart in memory and, with the catalogue, prices it and turns it into a sale.
 * Two members must agree: _lines holds the quantities in order of first entry, and _serials holds
 * the serial numbers per item, whose count is the quantity of that item's base-unit line.
 * addSerial(), less() and remove() change both together, and setQuantity() refuses items that have
 * serials. add() does not look at serials, so serial-tracked items are entered through
 * addSerial(). cartTotal() and salePayload() both skip lines whose item the catalogue does not
 * hold.
 */
#include "pos_cart.h"

#include "core/format.h"

Decimal PosCart::quantity(const CartKey &key) const
{
    const qsizetype index = _find(key);
    return index < 0 ? Decimal() : _lines[index].qty;
}

// A linear search on item and unit together, so the same item in two units has two lines. Gives -1
// when there is no match.
qsizetype PosCart::_find(const CartKey &key) const
{
    for (qsizetype index = 0; index < _lines.size(); ++index)
        if (_lines[index].key == key)
            return index;
    return -1;
}

void PosCart::add(const CartKey &key)
{
    const qsizetype index = _find(key);
    if (index < 0)
        _lines.append({key, Decimal(1)});
    else
        _lines[index].qty += Decimal(1);
}

bool PosCart::addSerial(const QString &item, const QString &serial)
{
    const QString number = serial.trimmed();
    QStringList &serials = _serials[item];
    if (number.isEmpty() || serials.contains(number)) {
        // The [] lookup above created an empty list for a new item. It must go again, or
        // setQuantity() would treat the item as serial-tracked.
        if (serials.isEmpty())
            _serials.remove(item);
        return false;
    }
    serials << number;
    const CartKey key{item, {}};
    const qsizetype index = _find(key);
    // The quantity is set from the serial count, not raised by one, so a third serial gives 3
    // whatever the line held before.
    if (index < 0)
        _lines.append({key, Decimal(int(serials.size()))});
    else
        _lines[index].qty = Decimal(int(serials.size()));
    return true;
}

void PosCart::less(const CartKey &key)
{
    const qsizetype index = _find(key);
    if (index < 0)
        return;
    // Serials belong to the base unit, so lessening another unit leaves them alone. removeLast()
    // needs a non-empty list, which holds because emptied entries are erased at once.
    if (auto serials = _serials.find(key.item); serials != _serials.end() && key.unit.isEmpty()) {
        serials->removeLast();
        if (serials->isEmpty())
            _serials.erase(serials);
    }
    _lines[index].qty -= Decimal(1);
    // A weighed line can drop below zero: 0.5 less 1 is -0.5, and the line is removed.
    if (_lines[index].qty <= Decimal())
        _lines.removeAt(index);
}

void PosCart::setQuantity(const CartKey &key, Decimal qty)
{
    if (_serials.contains(key.item))
        return;
    const qsizetype index = _find(key);
    if (qty <= Decimal()) {
        if (index >= 0)
            _lines.removeAt(index);
        return;
    }
    if (index < 0)
        _lines.append({key, qty});
    else
        _lines[index].qty = qty;
}

void PosCart::remove(const CartKey &key)
{
    const qsizetype index = _find(key);
    if (index >= 0)
        _lines.removeAt(index);
    if (key.unit.isEmpty())
        _serials.remove(key.item);
}

void PosCart::clear()
{
    _lines.clear();
    _serials.clear();
}

// The result may refer into `item`, so it must not outlive it. Ids are compared as text.
const Json &unitOf(const Json &item, const QString &unit)
{
    static const Json none;
    const Json &units = json::member(item, "units");
    if (unit.isEmpty() || !units.is_array())
        return none;
    for (const Json &candidate : units)
        if (json::text(json::member(candidate, "id")) == unit)
            return candidate;
    return none;
}

bool tracksSerials(const Json &item)
{
    const Json &flag = json::member(item, "track_serials");
    return flag == true || flag == 1;
}

// With an item price of 2 and a factor of 12, the unit costs 24, unless it has its own price, say
// 20, which then wins.
Decimal unitPrice(const Json &item, const QString &unit)
{
    const Decimal base = toDecimal(json::member(item, "sale_price"));
    const Json &chosen = unitOf(item, unit);
    if (chosen.is_null())
        return base;
    const Json &own = json::member(chosen, "sale_price");
    if (!own.is_null() && !json::text(own).isEmpty())
        return toDecimal(own);
    return base * toDecimal(json::member(chosen, "factor"));
}

Decimal cartTotal(const PosCart &cart, const PosCatalogue &catalogue)
{
    Decimal total;
    for (const CartLine &line : cart.lines())
        if (const std::optional<int> index = catalogue.indexOf(line.key.item))
            total += unitPrice(catalogue.item(*index), line.key.unit) * line.qty;
    return total;
}

Json salePayload(const PosCart &cart, const PosCatalogue &catalogue, const SaleDetails &sale)
{
    Json lines = Json::array();
    for (const CartLine &line : cart.lines()) {
        const std::optional<int> index = catalogue.indexOf(line.key.item);
        if (!index)
            continue;
        const Json &item = catalogue.item(*index);
        Json entry{{"item_id", json::member(item, "id")}};
        if (!line.key.unit.isEmpty())
            entry["unit_id"] = json::member(unitOf(item, line.key.unit), "id");
        // Parsing the decimal's text puts the quantity in the JSON as a number, not a string.
        entry["qty"] = Json::parse(line.qty.plain());
        // The item may also have a line in another unit, and the serials must not be sent twice.
        if (const QStringList serials = cart.serials(line.key.item); !serials.isEmpty() && line.key.unit.isEmpty())
            entry["serials"] = serials;
        lines.push_back(std::move(entry));
    }
    Json payload{{"pos_session_id", sale.shiftId},
                 {"date", sale.date},
                 {"lines", std::move(lines)},
                 {"payments", Json::array({Json{{"amount", Json::parse(sale.received.plain())}}})}};
    if (!sale.salespersonId.is_null())
        payload["salesperson_id"] = sale.salespersonId;
    return payload;
}
