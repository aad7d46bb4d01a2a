#pragma once

// The four kinds of invoice and the two families they form: sales (invoices
// and returns to customers) and purchases (bills and returns to suppliers).

#include <QString>
#include <QStringList>

namespace InvoiceKinds {

inline const QString salesInvoice = QStringLiteral("sales_invoice");
inline const QString salesReturn = QStringLiteral("sales_return");
inline const QString purchaseBill = QStringLiteral("purchase_bill");
inline const QString purchaseReturn = QStringLiteral("purchase_return");

inline bool isSales(const QString &kind) { return kind.startsWith(u"sales_"); }

// The two kinds of a family, its default kind first.
inline QStringList family(bool sales)
{
    return sales ? QStringList{salesInvoice, salesReturn} : QStringList{purchaseBill, purchaseReturn};
}

} // namespace InvoiceKinds

// The kind's label in the interface language; an unknown or missing kind is
// labelled as a sales invoice.
QString kindLabel(const QString &kind);
