#pragma once

#include "common/decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

class DocumentEntries;
struct InvoiceFacts;
struct Membership;

// Base currency per unit of a document's currency on its date, as the ledger
// books documents, asked of the ledger once per currency and day however
// many documents share them.
class DocumentRates {
public:
    DocumentRates(DocumentEntries &entries, const Membership &member);

    Decimal on(const QString &currency, const QDate &date);
    // Thousandths of the invoice's currency in thousandths of the base
    // currency, rounded to the cent as the ledger books each line.
    qint64 inBase(const InvoiceFacts &invoice, qint64 milli);

private:
    DocumentEntries &_entries;
    const Membership &_member;
    QString _base;
    QHash<std::pair<QString, qint64>, Decimal> _known;  // by currency and day
};
