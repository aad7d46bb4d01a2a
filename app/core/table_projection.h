#pragma once

// A projection of one store of the local store: per record only what a
// screen needs, kept up to date as records are written. The first refresh
// reads every record; later ones read again only the records written since,
// so a list over tens of thousands of rows costs nothing to show again and
// little after a sync.

#include "local_db.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <string_view>

// The keys of one store that commits wrote or removed since they were last
// taken. Listens from its construction to its destruction; the store must
// outlive it.
class StoreChanges {
public:
    StoreChanges(const LocalDb &db, QString store);
    ~StoreChanges();
    StoreChanges(const StoreChanges &) = delete;
    StoreChanges &operator=(const StoreChanges &) = delete;

    const QString &store() const { return _store; }
    QSet<QString> take() { return std::exchange(_keys, {}); }

    // A number never handed out before in this process: revisions of
    // different projections never meet, so a revision alone tells whether
    // what was derived from a projection is still current.
    static quint64 nextRevision();

private:
    const LocalDb &_db;
    QString _store;
    qint64 _listener;
    QSet<QString> _keys;
};

template <typename Entry>
class TableProjection {
public:
    // What the projection keeps of a record, from its key and raw JSON text.
    using Project = std::function<Entry(const QString &key, std::string_view raw)>;
    // Told about each entry as it comes and before it goes, for structures
    // kept beside the entries (orders, lookups by another member).
    struct Hooks {
        std::function<void(const Entry &)> added{};
        std::function<void(const Entry &)> removing{};
    };

    TableProjection(const LocalDb &db, QString store, Project project, Hooks hooks = {})
        : _db(db), _changes(db, std::move(store)), _project(std::move(project)), _hooks(std::move(hooks))
    {
    }

    // Brings the entries up to date with the store; true when any changed.
    bool refresh()
    {
        if (!_loaded) {
            _changes.take();   // all of them are read now
            _db.forEachRaw(_changes.store(), [this](const QString &key, std::string_view raw) { _add(key, raw); });
            _loaded = true;
            _revision = StoreChanges::nextRevision();
            return true;
        }
        const QSet<QString> keys = _changes.take();
        for (const QString &key : keys) {
            if (const auto found = _entries.find(key); found != _entries.end()) {
                if (_hooks.removing)
                    _hooks.removing(found->second);
                _entries.erase(found);
            }
            if (const std::optional<std::string_view> raw = _db.raw(_changes.store(), key))
                _add(key, *raw);
        }
        if (keys.isEmpty())
            return false;
        _revision = StoreChanges::nextRevision();
        return true;
    }

    // By record key, as of the last refresh.
    const std::map<QString, Entry> &entries() const { return _entries; }
    // Changes with every refresh that changed something (StoreChanges::nextRevision),
    // so whatever is derived from the entries knows when to derive it again.
    quint64 revision() const { return _revision; }

private:
    void _add(const QString &key, std::string_view raw)
    {
        // The first refresh reads the store in key order: each record goes at the end.
        const Entry &entry = _entries.insert_or_assign(_entries.end(), key, _project(key, raw))->second;
        if (_hooks.added)
            _hooks.added(entry);
    }

    const LocalDb &_db;
    StoreChanges _changes;
    Project _project;
    Hooks _hooks;
    std::map<QString, Entry> _entries;   // nodes stay put, so hooks may keep pointers
    bool _loaded = false;
    quint64 _revision = 0;
};
