/*
 * Answers what credit a contact has by joining the limit on the contact, the company's credit mode
 * and the exposure that customerCredit works out. The route asks for read access to contacts and
 * sales, finds the contact in the caller's company and lets _credit build the reply.
 */
#include "ledger/credit_routes.h"

#include "company/company_settings.h"
#include "ledger/amounts.h"
#include "ledger/customer_credit.h"
#include "http/fields.h"
#include "storage/record_store.h"
#include "http/router.h"

void CreditRoutes::addRoutes(Router &router)
{
    router.api("GET", QStringLiteral("contacts/{id}/credit"), Access::Member, [this](Call &call) {
        // The limit is the contact's, the exposure comes from sales documents.
        call.requireRead(QStringLiteral("contacts"));
        call.requireRead(QStringLiteral("sales"));
        const std::optional<Json> contact = _records.find(call.company(), QStringLiteral("contacts"), call.id());
        if (!contact)
            throw HttpError::recordNotFound();
        return Response::json(_credit(call.member(), *contact));
    });
}

Json CreditRoutes::_credit(const Membership &member, const Json &contact)
{
    const CustomerCredit credit = customerCredit(_records, member, contact);
    const Json limit = contact.value("credit_limit", Json());
    // A limit that is not a number goes out as null, matching customerCredit, which then sets
    // none; the exposure is still reported.
    return {{"limit", limit.is_number() ? limit : Json()},
            {"mode", companySettings::creditModeOf(member.company)},
            {"currency", credit.currency},
            {"exposure", storedMoney(credit.exposure)}};
}
