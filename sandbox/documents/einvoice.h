#pragma once

#include "http/json.h"

#include <QByteArray>
#include <QHash>

// An issued sales invoice or sales return as a UBL 2.1 Invoice document. A
// return is an Invoice with type code 381 (credit note) that names the
// invoice it returns, the form e-invoicing authorities that count documents
// with an ICV take; a sale is type 388. Amounts are written as exact
// decimals with two places, each with its currency.
//
// `taxes`: the company's taxes by id, for the rate of each line's taxes.
QByteArray ublInvoice(const Json &invoice, const Json &company, const Json &customer, const QHash<qint64, Json> &taxes);
