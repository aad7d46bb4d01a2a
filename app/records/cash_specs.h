#pragma once
// The cash section of the catalogue: cash boxes and bank accounts, transfers
// between them, cheques with their life cycle, and exchange rates.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> cashCatalog();

const ResourceSpec &cashBoxesSpec();
const ResourceSpec &cashTransfersSpec();
const ResourceSpec &chequesSpec();
const ResourceSpec &exchangeRatesSpec();
