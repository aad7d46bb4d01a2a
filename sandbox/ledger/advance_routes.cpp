/*
 * Serves two member endpoints on top of Payments: one lists the advances that can be set against
 * an invoice, the other applies a payment. Applying loads the payment first, then changes it and
 * records the audit entry inside one transaction.
 */
#include "ledger/advance_routes.h"

#include "storage/audit_log.h"
#include "storage/database.h"
#include "ledger/invoice_access.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"
#include "http/router.h"

void AdvanceRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("invoices/{id}/advances"), Access::Member, [this](Call &call) {
        const Json invoice = invoiceOfCall(call, _records);
        Json advances = Json::array();
        // A field the payment lacks goes out as null, except the id, which at() insists on.
        for (const Json &payment : _ledger.payments.advancesFor(call.company(), invoice))
            advances.push_back({{"id", payment.at("id")},
                                {"number", payment.value("number", Json())},
                                {"date", payment.value("date", Json())},
                                {"available", payment.value("available", Json())},
                                {"currency", payment.value("currency", Json())}});
        return Response::json(advances);
    });

    router.api("POST", QStringLiteral("payments/{id}/apply"), Access::Member, [this](Call &call) {
        const std::optional<Json> before = _records.find(call.company(), QStringLiteral("payments"), call.id());
        if (!before)
            throw HttpError::recordNotFound();
        // Spans the change and its audit entry, so that they are committed together; an exception
        // from either leaves before commit() is reached.
        Database::Transaction transaction(_database);
        const Json after = _ledger.payments.apply(call.member(), *before, call.request.json());
        _audit.changed(call.member(), QStringLiteral("payments"), *before, after, QStringLiteral("apply"));
        transaction.commit();
        return Response::json(after);
    });
}
