#pragma once
// The inventory section of the catalogue: item categories, warehouses, stock
// transfers and stock counts.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> inventoryCatalog();

const ResourceSpec &itemCategoriesSpec();
const ResourceSpec &warehousesSpec();
const ResourceSpec &stockTransfersSpec();
const ResourceSpec &stockCountsSpec();
