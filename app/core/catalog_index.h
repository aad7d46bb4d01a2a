#pragma once

// The items or the contacts of one company as the catalogue lists them: each
// record projected once to the members the list shows, searches and exports,
// refreshed only where the local store changed, so the list of tens of
// thousands of records opens again and filters per keystroke without reading
// the store.

#include "json.h"
#include "table_projection.h"

#include <QString>

#include <map>
#include <optional>

class LocalDb;

enum class Catalog { Items, Contacts };

// The local table a catalogue lists: "items" or "contacts".
QString catalogTable(Catalog catalog);

struct CatalogEntry {
    QString key;    // the record's key in the store
    Json members;   // only the members the list reads (name, codes, details, figures, "_status")
    // The id the server gave; none for a record written on this device and
    // not sent yet (its id is "local:…"), or any id that is not a positive
    // whole number.
    std::optional<qint64> serverId;
};

class CatalogIndex {
public:
    CatalogIndex(const LocalDb &db, qint64 company, Catalog catalog);

    Catalog catalog() const { return _catalog; }
    // Brings the entries up to date with the store: true when any changed.
    bool refresh();
    quint64 revision() const { return _rows.revision(); }
    // By record key, as of the last refresh.
    const std::map<QString, CatalogEntry> &entries() const { return _rows.entries(); }
    // The whole stored record, for a form that edits all of it; nothing when
    // it is no longer stored.
    std::optional<Json> record(const QString &key) const;

private:
    const LocalDb &_db;
    Catalog _catalog;
    QString _store;
    TableProjection<CatalogEntry> _rows;
};
