/*
 * Loads the rows behind references, from a local table or page by page from the server, and keeps
 * them in one cache for the whole process. loadRef looks in the cache first, fills it on a miss
 * and applies the caller's row test to the result. Clearing the cache makes the next loadRef read
 * its source again.
 */
#include "ref_source.h"

#include "core/app_state.h"
#include "core/format.h"
#include "core/repo.h"
#include "core/sync_engine.h"

#include <QHash>

namespace {

// Built on first use and returned by reference, so loading and clearing work on the same lists.
QHash<QString, QList<Json>> &cache()
{
    static QHash<QString, QList<Json>> lists;
    return lists;
}

// A picker is no search: past these many rows a kind needs a screen of its own.
constexpr int refPageSize = 500;
// With 500 rows a page, reading stops after 20 * 500 = 10000 rows.
constexpr int maxRefPages = 20;

// An empty test keeps all rows; otherwise the order of the kept rows is unchanged.
QList<Json> filtered(const QList<Json> &rows, const RowTest &where)
{
    if (!where)
        return rows;
    QList<Json> kept;
    for (const Json &row : rows)
        if (where(row))
            kept << row;
    return kept;
}

} // namespace

// A reply with no list in either place gives an empty result, not an error.
QList<Json> unwrap(const Json &reply)
{
    const Json &list = reply.is_object() ? json::member(reply, "data") : reply;
    QList<Json> rows;
    if (list.is_array())
        for (const Json &row : list)
            if (row.is_object())
                rows << row;
    return rows;
}

// The key joins company, source and resource: company 7 with the server list "accounts" gives
// "7:false:accounts", and no company counts as 0. `ref.where` is not part of it, so pickers with
// different tests share one cached list, which must therefore be stored unfiltered.
QCoro::Task<QList<Json>> loadRef(AppState &state, RefSpec ref)
{
    const QString key = QStringLiteral("%1:%2:%3")
                            .arg(state.companyId().value_or(0))
                            .arg(ref.local ? QStringLiteral("true") : QStringLiteral("false"), ref.resource);
    if (!cache().contains(key)) {
        if (ref.local) {
            const Repo repo(state.db(), [&state] { return state.companyId(); });
            cache().insert(key, repo.all(ref.resource));
        } else {
            QList<Json> rows;
            for (int page = 1; page <= maxRefPages; ++page) {
                // Built before the await: GCC 12 cannot hold this initializer list across it.
                Json query = Json::object();
                query["page"] = page;
                query["per_page"] = refPageSize;
                // A failed request throws out of the function before the insert below, so no
                // partial list is cached.
                const Json reply = co_await state.api().get(ref.resource, query);
                rows << unwrap(reply);
                const Json &meta = reply.is_object() ? json::member(reply, "meta") : Json();
                // A reply without "meta" counts as the whole list. With a last_page of 3, pages 1
                // and 2 go on and page 3 ends the loop.
                if (!meta.is_object() || page >= int(toNum(json::member(meta, "last_page"))))
                    break;
            }
            cache().insert(key, rows);
        }
    }
    co_return filtered(cache().value(key), ref.where);
}

void clearRefCache()
{
    cache().clear();
}

// `context` is the receiver, so Qt drops the connection when either it or the engine is destroyed.
void clearRefCacheOnPull(SyncEngine &engine, QObject *context)
{
    QObject::connect(&engine, &SyncEngine::pulled, context, [] { clearRefCache(); });
}
