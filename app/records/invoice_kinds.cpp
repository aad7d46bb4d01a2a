/*
 * Finds the translated label of a document kind by comparing it with the known kinds in turn,
 * using the "Invoices" translation context.
 */
#include "invoice_kinds.h"

#include <QCoreApplication>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

} // namespace

QString kindLabel(const QString &kind)
{
    if (kind == InvoiceKinds::salesReturn)
        return Tr::tr("Sales return");
    if (kind == InvoiceKinds::purchaseBill)
        return Tr::tr("Purchase bill");
    if (kind == InvoiceKinds::purchaseReturn)
        return Tr::tr("Purchase return");
    return Tr::tr("Sales invoice");
}
