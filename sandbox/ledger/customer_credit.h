#pragma once

#include "common/decimal.h"
#include "http/json.h"

#include <QString>

#include <optional>

class RecordStore;
struct Membership;

// A customer's standing against the credit limit on their card: what they owe
// on posted sales documents in the limit's currency (the contact's, else the
// company's base currency). Amounts in another currency cannot be added to it.
struct CustomerCredit {
    std::optional<Decimal> limit;
    QString currency;
    Decimal exposure;

    // True when a further amount in `documentCurrency` would take the customer
    // past the limit; reaching it exactly is allowed.
    bool exceededBy(Decimal amount, const QString &documentCurrency) const;
};

CustomerCredit customerCredit(RecordStore &records, const Membership &member, const Json &contact);
