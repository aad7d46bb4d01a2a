#pragma once
// Where reference pickers and read-only reference values get their rows. A
// list is read once per company and source (so a form opens its pickers at
// once) until something may have changed it: a synchronisation brought rows,
// or this device saved a record. A failed load is forgotten, so the next use
// asks again. A server list is read page by page, to its end.

#include "records/resource_spec.h"

#include <QCoroTask>
#include <QList>

class QObject;
class SyncEngine;

// The rows of a list reply: the "data" list of an object, or the list itself;
// elements that are not objects are dropped.
QList<Json> unwrap(const Json &reply);

QCoro::Task<QList<Json>> loadRef(AppState &state, RefSpec ref);

// Forgets every cached list.
void clearRefCache();

// Clears the cache whenever `engine` stores pulled rows, while `context` lives.
void clearRefCacheOnPull(SyncEngine &engine, QObject *context);
