/*
 * Works out what a customer owes on posted sales documents and whether a further amount would pass
 * their limit. customerCredit gathers the figures once, and exceededBy compares against that
 * snapshot, so documents posted later are not counted.
 */
#include "ledger/customer_credit.h"

#include "auth/identity.h"
#include "http/fields.h"
#include "ledger/amounts.h"
#include "storage/record_store.h"

// With a limit of 1000 and an exposure of 900, another 100 is accepted and 100.01 is not. Without
// a limit, or in another currency, the answer is false.
bool CustomerCredit::exceededBy(Decimal amount, const QString &documentCurrency) const
{
    return limit && documentCurrency == currency && exposure + amount > *limit;
}

CustomerCredit customerCredit(RecordStore &records, const Membership &member, const Json &contact)
{
    CustomerCredit credit;
    const Json limit = contact.value("credit_limit", Json());
    if (limit.is_number())
        credit.limit = decimalOf(limit);
    const Json contactCurrency = contact.value("currency", Json());
    credit.currency = contactCurrency.is_string() && !contactCurrency.get<std::string>().empty()
                          ? contactCurrency.get<QString>()
                          : member.baseCurrency();

    // Invoices add their open balance, returns take theirs off.
    ListQuery query;
    query.equals = {{QStringLiteral("contact_id"), textOf(contact.value("id", Json()))},
                    {QStringLiteral("status"), QStringLiteral("posted")},
                    {QStringLiteral("currency"), credit.currency}};
    for (const Json &document : records.list(member.companyId, QStringLiteral("invoices"), query).rows) {
        const QString kind = textOf(document.value("kind", Json()));
        if (kind != u"sales_invoice" && kind != u"sales_return")
            continue;
        // Floored per document, so an invoice of 100 with 120 paid counts as 0 and does not offset
        // other invoices.
        const Decimal open = std::max(decimalOf(document.value("total", Json())) - decimalOf(document.value("paid", Json())), Decimal());
        credit.exposure += kind == u"sales_invoice" ? open : -open;
    }
    // Returns can outweigh invoices; the surplus does not widen the limit.
    credit.exposure = std::max(credit.exposure, Decimal());
    return credit;
}
