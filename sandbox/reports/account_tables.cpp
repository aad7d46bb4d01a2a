/*
 * Answers four reports, each starting from the period in the call. The tax and cost centre tables
 * sum postings themselves and put each figure on its natural side, so that income and tax
 * collected read as positive. The ledger card and the contact statement first check that their
 * record exists, then leave the rows and balances to AccountStatements and add a heading to its
 * reply.
 */
#include "reports/account_tables.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/account_roles.h"
#include "reports/account_statements.h"
#include "reports/report_basis.h"
#include "storage/database.h"
#include "storage/record_store.h"

#include <algorithm>

using namespace reports;

void AccountTables::addRoutes(Router &router)
{
    // The handlers hold `this`, so this object has to live as long as they can be called.
    addReport(router, "reports/taxes", [this](const Call &call) { return _taxes(call); });
    addReport(router, "reports/cost-centers", [this](const Call &call) { return _costCenters(call); });
    addReport(router, "reports/ledger/{id}", [this](const Call &call) { return _ledger(call); });
    addReport(router, "reports/statement/{id}", [this](const Call &call) { return _statement(call); });
}

Json AccountTables::_taxes(const Call &call)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    const RoleAccounts roles(_records, company);
    // Tax collected on sales is owed to the tax office; tax paid on purchases
    // is owed back. The chart marks no other account as a tax account.
    const qint64 output = roles(AccountRole::VatPayable);
    const qint64 input = roles(AccountRole::VatReceivable);
    // Both accounts are read in one go; the row builder and the two balances below take their
    // figures from this map.
    const QHash<qint64, Figures> moved = movementsOf(_database, company, {output, input}, period);
    QHash<qint64, Account> byId;
    for (const Account &account : chartOf(_records, company, call.lang()))
        byId.insert(account.id, account);

    // Each account's balance stands on its own side: credit for what is
    // owed, debit for what is to be got back.
    const auto row = [&](qint64 account, qint64 balance) -> Json {
        const Figures figures = moved.value(account);
        return {{"id", account}, {"code", byId.value(account).code}, {"name", byId.value(account).name},
                {"debit", money(figures.debit)}, {"credit", money(figures.credit)}, {"balance", money(balance)}};
    };
    // A net figure is debit less credit, hence the sign change on this side alone. With 150
    // credited to the output account and 60 debited to the input account, collected is 150, paid
    // is 60 and 90 is payable; a negative result means the tax office owes the company.
    const qint64 collected = -moved.value(output).net();
    const qint64 paid = moved.value(input).net();
    const Json rows = Json::array({row(output, collected), row(input, paid)});
    const qint64 netPayable = collected - paid;
    return {{"from", period.from}, {"to", period.to}, {"rows", rows}, {"net_payable", money(netPayable)}};
}

Json AccountTables::_costCenters(const Call &call)
{
    const Period period = periodOf(call);
    const qint64 company = call.company();
    // The query below knows accounts by id alone, so their classes are laid out here for looking
    // up row by row.
    QHash<qint64, AccountClass> classes;
    for (const Account &account : chartOf(_records, company, call.lang()))
        classes.insert(account.id, account.type);

    QList<Json> centres = _records.list(company, QStringLiteral("cost_centers"), {}).rows;
    // Codes compare as text, so "10" comes before "9". The rows of the reply keep this order.
    std::sort(centres.begin(), centres.end(),
              [](const Json &a, const Json &b) { return textOf(a.value("code", Json())) < textOf(b.value("code", Json())); });
    QList<qint64> ids;
    for (const Json &centre : centres)
        ids.append(centre.at("id").get<qint64>());

    // Income and expenses booked to each centre; what else a line carries a
    // centre for (an asset, say) is no part of its result. The centres lead,
    // so that only their own lines are read.
    struct Result {
        // Both are kept positive on their own side, in the thousandths the postings use.
        qint64 income = 0;
        qint64 expense = 0;
    };
    QHash<qint64, Result> results;
    // Grouping by account as well as by centre is what lets each sum be sorted into income or
    // expense afterwards. One centre therefore gets several rows, which add up in its Result.
    for (const QSqlRecord &row : _database.all(
             QStringLiteral("SELECT cost_center_id, account_id, SUM(debit_milli - credit_milli) FROM json_each(?) centre"
                            " CROSS JOIN postings WHERE company_id = ? AND cost_center_id = centre.value"
                            " AND date >= ? AND date <= ?")
                 + branchClause + u" GROUP BY cost_center_id, account_id",
             {idList(ids), company, period.from, period.to, optionalId(period.branch), optionalId(period.branch)})) {
        Result &result = results[row.value(0).toLongLong()];
        const qint64 net = row.value(2).toLongLong();
        // An account that is not in the chart counts as Other and so enters neither figure.
        const AccountClass type = classes.value(row.value(1).toLongLong(), AccountClass::Other);
        // Income is booked in credit, so its net is negative: a net of -500 adds 500 to income,
        // and a debit that takes income back lowers it. Expenses keep their sign.
        if (type == AccountClass::Income)
            result.income -= net;
        else if (type == AccountClass::Expenses)
            result.expense += net;
    }

    Json rows = Json::array();
    Result totals;
    for (const Json &centre : centres) {
        // A centre without postings in the period has no entry, and value() gives it zeros, so it
        // is still listed.
        const Result result = results.value(centre.at("id").get<qint64>());
        rows.push_back({{"id", centre.at("id")}, {"code", textOf(centre.value("code", Json()))},
                        {"name", localized(centre.value("name", Json()), call.lang())}, {"income", money(result.income)},
                        {"expense", money(result.expense)}, {"result", money(result.income - result.expense)}});
        totals.income += result.income;
        totals.expense += result.expense;
    }
    return {{"from", period.from},
            {"to", period.to},
            {"rows", rows},
            {"totals",
             {{"income", money(totals.income)}, {"expense", money(totals.expense)}, {"result", money(totals.income - totals.expense)}}}};
}

Json AccountTables::_ledger(const Call &call)
{
    const Period period = periodOf(call);
    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    // Looking in the company's chart both checks the id and yields the account for the heading.
    // The iterator points into `chart`, which must stay unchanged until the reply is filled in.
    const auto account = std::find_if(chart.cbegin(), chart.cend(), [&](const Account &a) { return a.id == call.id(); });
    if (account == chart.cend())
        throw HttpError::recordNotFound();
    // A group's card is that of every account beneath it.
    Json reply = _statements.of(call.company(), withDescendants(chart, account->id), std::nullopt, period);
    // Added to the finished statement, beside its own keys.
    reply["account"] = {{"id", account->id}, {"code", account->code}, {"name", account->name}, {"is_group", account->group}};
    return reply;
}

Json AccountTables::_statement(const Call &call)
{
    const Period period = periodOf(call);
    // Checked before any posting is read; otherwise an unknown id would look like a contact with
    // an empty statement.
    const std::optional<Json> contact = _records.find(call.company(), QStringLiteral("contacts"), call.id());
    if (!contact)
        throw HttpError::recordNotFound();
    // Debit less credit over both accounts makes a positive balance what the contact owes. A sale
    // of 300 on the receivable account and a purchase of 100 on the payable one leave 200.
    const RoleAccounts roles(_records, call.company());
    // What the contact owes us and what we owe them, on one running balance.
    Json reply = _statements.of(call.company(), {roles(AccountRole::Receivable), roles(AccountRole::Payable)}, call.id(), period);
    reply["contact"] = {{"id", call.id()}, {"name", localized(contact->value("name", Json()), call.lang())}};
    return reply;
}
