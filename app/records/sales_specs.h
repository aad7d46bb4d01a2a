#pragma once
// The sales section of the catalogue: quotations, recurring invoices,
// contracts, other income and salespeople.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> salesCatalog();

const ResourceSpec &quotesSpec();
const ResourceSpec &recurringSpec();
const ResourceSpec &contractsSpec();
const ResourceSpec &incomesSpec();
const ResourceSpec &salespeopleSpec();
