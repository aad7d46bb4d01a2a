#pragma once

// The items a point of sale offers, indexed for the counter: a scanned code
// finds its item (or unit) in constant time, and a typed name filters the
// tiles without translating a name per keystroke. Built once when the
// screen opens; 50,000 items stay instant.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PosCatalogue {
public:
    struct Match {
        int item = -1;   // index into the catalogue
        QString unit;    // the unit's id, empty for the base unit
    };

    // `items` in display order, inactive ones already left out; `nameOf`
    // gives an item's name in the interface language.
    PosCatalogue(QList<Json> items, const std::function<QString(const Json &)> &nameOf);

    int size() const { return int(_items.size()); }
    const Json &item(int index) const { return _items[index]; }
    const QString &name(int index) const { return _names[index]; }
    std::optional<int> indexOf(const QString &itemId) const;

    // The item whose barcode or SKU is `code`, in its base unit, else the
    // unit whose barcode it is; the first item in display order wins, and an
    // item's own code before its units'.
    std::optional<Match> scan(const QString &code) const;
    // Every item when `text` is empty; otherwise those whose name contains
    // it (case counts) or whose barcode, SKU or unit barcode equals it.
    QList<int> filter(const QString &text) const;
    // The same as filter(text) when `shown` is what filter gave for a start
    // of `text`: only those are searched by name again (a longer text is
    // found in no other name), so each further typed letter costs less.
    QList<int> narrow(const QList<int> &shown, const QString &text) const;

private:
    QList<Json> _items;
    QStringList _names;
    QHash<QString, int> _idIndex;
    QHash<QString, Match> _firstMatch;       // code -> what a scan adds
    QHash<QString, QList<int>> _codeOwners;  // code -> every item showing for it
};

// An item's id as text, whatever its JSON type ("local:…" for one written
// on this device and not sent yet).
QString itemIdOf(const Json &record);
