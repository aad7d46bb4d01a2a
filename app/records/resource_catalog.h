#pragma once
// Every description, registered once: each section's catalogue file lists
// its own, and this one joins the sections. The menu and the tests find a
// description by its server path.

#include "resource_spec.h"

#include <QList>
#include <QStringList>

const QList<const ResourceSpec *> &resourceCatalog();

// The description of that path, or nothing when the catalogue lacks it.
const ResourceSpec *findResourceSpec(const QString &path);

// The tables the synchronisation pull keeps on this device: what a local
// reference may read.
const QStringList &localTables();
