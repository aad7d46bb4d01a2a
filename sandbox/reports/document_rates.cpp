/*
 * Converts document amounts into the base currency at the rate of the document's day, keeping each
 * rate it has asked the ledger for.
 */
#include "reports/document_rates.h"

#include "auth/identity.h"
#include "ledger/document_entries.h"
#include "ledger/postings.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"

// The entries and the membership are held by reference and must outlive this object.
DocumentRates::DocumentRates(DocumentEntries &entries, const Membership &member)
    : _entries(entries), _member(member), _base(member.baseCurrency())
{
}

Decimal DocumentRates::on(const QString &currency, const QDate &date)
{
    // Most documents are in the base currency: no rate to look up.
    if (currency.isEmpty() || currency == _base)
        return Decimal(1);
    const std::pair<QString, qint64> key = {currency, date.toJulianDay()};
    const auto known = _known.constFind(key);
    if (known != _known.constEnd())
        return *known;
    // insert() returns an iterator to the new value, so the first and later calls answer alike.
    return *_known.insert(key, _entries.rateOn(_member, currency, date.toString(Qt::ISODate)));
}

// At a rate of 3.7, 12,340 thousandths become 12.34 × 3.7 = 45.658, rounded to 45.66 and returned
// as 45,660. A rate of one returns the amount untouched, without rounding.
qint64 DocumentRates::inBase(const InvoiceFacts &invoice, qint64 milli)
{
    const Decimal rate = on(invoice.currency, invoice.date);
    if (rate == Decimal(1))
        return milli;
    return Postings::toMilli((reports::decimalOfMilli(milli) * rate).rounded(2));
}
