#pragma once

// What can be done with one invoice, bill or return as the service holds it,
// by the person signed in: the rules behind the buttons of its detail and
// the money movements written against it.

#include "common/decimal.h"
#include "core/json.h"

#include <QString>

// Posted and not fully settled.
bool isOpenDocument(const Json &invoice);
// Open with a due date before `today` (both yyyy-MM-dd, compared as text).
bool isOverdue(const Json &invoice, const QString &today);

struct InvoiceOffers {
    bool returnNote = false;  // a credit note (sales) or debit note (purchases) against it
    bool settle = false;      // "Collect" for a sales invoice, "Payment" otherwise
    bool applyAdvance = false;
    bool eInvoiceXml = false;
    bool paymentLink = false;
};

InvoiceOffers offersFor(const Json &invoice, bool canWrite, const QString &role);

// The kind of a return written against a document of `kind`.
QString returnKindFor(const QString &kind);

// An advance settles the balance, or as much of it as the advance holds.
Decimal advanceAmount(Decimal balance, Decimal available);

// "receipt" when the document brings money in (a sales invoice, a purchase
// return), "payment" when it sends money out.
QString settlementKind(const QString &invoiceKind);

// The "payment.create" data for `amount` of `invoice` into `cashBox`: set
// against the invoice only when the box holds the invoice's currency, else
// recorded on the contact alone.
Json settlementFor(const Json &invoice, const Json &cashBox, Decimal amount, const QString &date);

// Which of `cashBoxes` a sheet starts with: the first in `currency`, else the
// first; -1 when there is none.
int defaultCashBox(const QList<Json> &cashBoxes, const QString &currency);
