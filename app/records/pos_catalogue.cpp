/*
 * Indexes the items once, in the constructor, and then answers scans and name searches from those
 * tables. All results are positions in _items, so the tables hold only while that list stays
 * unchanged.
 */
#include "pos_catalogue.h"

QString itemIdOf(const Json &record)
{
    return json::text(json::member(record, "id"));
}

PosCatalogue::PosCatalogue(QList<Json> items, const std::function<QString(const Json &)> &nameOf)
    : _items(std::move(items))
{
    _names.reserve(_items.size());
    for (int index = 0; index < _items.size(); ++index) {
        const Json &item = _items[index];
        _names << nameOf(item);
        _idIndex.insert(itemIdOf(item), index);
        const auto own = [&](const QString &code, const QString &unit) {
            if (code.isEmpty())
                return;
            // The first entry for a code is kept, so the order of the own() calls below decides
            // what a scan finds.
            if (!_firstMatch.contains(code))
                _firstMatch.insert(code, Match{index, unit});
            QList<int> &owners = _codeOwners[code];
            // Items are visited in ascending order, so checking the last owner is enough to avoid
            // listing an item twice when its barcode equals its SKU. It also leaves each list
            // sorted, which narrow() relies on.
            if (owners.isEmpty() || owners.last() != index)
                owners << index;
        };
        own(json::text(json::member(item, "barcode")), {});
        own(json::text(json::member(item, "sku")), {});
        const Json &units = json::member(item, "units");
        if (units.is_array())
            for (const Json &unit : units)
                own(json::text(json::member(unit, "barcode")), json::text(json::member(unit, "id")));
    }
}

std::optional<int> PosCatalogue::indexOf(const QString &itemId) const
{
    const auto found = _idIndex.constFind(itemId);
    return found == _idIndex.cend() ? std::nullopt : std::optional<int>(*found);
}

std::optional<PosCatalogue::Match> PosCatalogue::scan(const QString &code) const
{
    // Blanks around the scanned code are dropped before the exact lookup.
    const auto found = _firstMatch.constFind(code.trimmed());
    return found == _firstMatch.cend() ? std::nullopt : std::optional<Match>(*found);
}

QList<int> PosCatalogue::filter(const QString &text) const
{
    QList<int> shown;
    if (text.isEmpty()) {
        shown.reserve(size());
        for (int index = 0; index < size(); ++index)
            shown << index;
        return shown;
    }
    const QList<int> coded = _codeOwners.value(text);
    for (int index = 0; index < size(); ++index)
        if (_names[index].contains(text, Qt::CaseSensitive) || coded.contains(index))
            shown << index;
    return shown;
}

QList<int> PosCatalogue::narrow(const QList<int> &shown, const QString &text) const
{
    // Items that carry `text` as a code may not have shown for its start:
    // they are merged in at their place in display order.
    const QList<int> coded = _codeOwners.value(text);
    QList<int> result;
    auto code = coded.cbegin();
    for (const int index : shown) {
        // Both lists ascend, so one pass merges them. With 2 and 5 shown, both still matching, and
        // 3 and 5 coded, the result is 2, 3, 5; stepping past the equal 5 keeps it from appearing
        // twice.
        while (code != coded.cend() && *code < index)
            result << *code++;
        if (code != coded.cend() && *code == index)
            ++code;
        if (_names[index].contains(text, Qt::CaseSensitive) || coded.contains(index))
            result << index;
    }
    while (code != coded.cend())
        result << *code++;
    return result;
}
