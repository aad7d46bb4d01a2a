#pragma once
// Every description by the name the menu gives it ("quotesSpec").

#include "resource_spec.h"

#include <QList>
#include <QStringList>
#include <utility>

const QList<std::pair<QString, const ResourceSpec *>> &resourceCatalog();

// The description of that name, or nothing when the catalogue lacks it.
const ResourceSpec *findResourceSpec(const QString &name);

// The tables the synchronisation pull keeps on this device: what a local
// reference may read.
const QStringList &localTables();
