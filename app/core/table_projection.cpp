/*
 * Gathers the keys changed in one store until a projection's refresh takes them.
 */
#include "table_projection.h"

StoreChanges::StoreChanges(const LocalDb &db, QString store)
    : _db(db)
    , _store(std::move(store))
    , _listener(db.addChangeListener([this](const QString &store, const QString &key) {
        if (store == _store)
            _keys.insert(key);
    }))
{
}

StoreChanges::~StoreChanges()
{
    // The listener captures `this`, so it must not outlive the object.
    _db.removeChangeListener(_listener);
}

quint64 StoreChanges::nextRevision()
{
    static quint64 last = 0;   // the user-interface thread's, as the store is
    // The first is 1; 0 means not yet refreshed.
    return ++last;
}
