#pragma once
// Where reference pickers and read-only reference values get their rows. A
// list is read once per company and source for the life of the process (so a
// form opens its pickers at once); a failed load is forgotten, so the next
// use asks again.

#include "records/resource_spec.h"

#include <QCoroTask>
#include <QList>

// The rows of a list reply: the "data" list of an object, or the list itself;
// elements that are not objects are dropped.
QList<Json> unwrap(const Json &reply);

QCoro::Task<QList<Json>> loadRef(AppState &state, RefSpec ref);

// Forgets every cached list (a test starts from nothing).
void clearRefCache();
