#pragma once
// The purchasing section of the catalogue: purchase orders, landed costs,
// expenses, and the receipts and payment vouchers.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> purchasingCatalog();

const ResourceSpec &purchaseOrdersSpec();
const ResourceSpec &landedCostsSpec();
const ResourceSpec &expensesSpec();
const ResourceSpec &paymentsSpec();
