#pragma once
// What a person has typed on the opening balance form, for both of its lists
// at once (switching between contacts and stock keeps both), and the lines
// that each list sends: only rows with a positive amount or quantity.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

struct ContactEntry {
    QString amount{};
    QString side{};  // empty until the person chooses one
};

struct StockEntry {
    QString qty{};
    QString cost{};
    QString serials{};
    QString batchNo{};
    QString expiry{};  // empty until a date is picked
};

class OpeningEntries {
public:
    // "receivable" for a customer (also when the contact does not say),
    // "payable" for a contact that is not one.
    static QString defaultSide(const Json &contact);
    static QString idOf(const Json &row) { return json::text(json::member(row, "id")); }

    ContactEntry &contact(const Json &contact);
    // Created with the item's purchase price as its cost.
    StockEntry &item(const Json &item);
    QString sideOf(const Json &contact);

    // The serial numbers set the quantity to their count; with none the
    // quantity stays as typed. Returns the quantity text that follows.
    QString setSerials(const Json &item, const QString &text);

    // {"contact_id", "amount", "side"} of every contact, in list order,
    // whose amount is a number above 0.
    Json contactLines(const QList<Json> &contacts);
    // {"item_id", "qty"} and what else was typed of every item whose
    // quantity is a number above 0.
    Json stockLines(const QList<Json> &items);

private:
    QHash<QString, ContactEntry> _contacts;
    QHash<QString, StockEntry> _items;
};
