/*
 * Sets each line of a budget against what its accounts booked between the budget's own dates. The
 * lines are first matched to the chart and widened to the accounts beneath them, then the
 * movements of all those accounts are read at once, and last each line adds up its share. A line
 * whose account is no longer found is left out of the rows and of both totals.
 */
#include "reports/budget_report.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/amounts.h"
#include "reports/report_basis.h"
#include "storage/record_store.h"

#include <algorithm>

using namespace reports;

void BudgetReport::addRoutes(Router &router)
{
    // Budgets are records of the books: whoever may read those may read this.
    addReport(router, "budgets/{id}/report", [this](const Call &call) { return _report(call); }, "accounting");
}

Json BudgetReport::_report(const Call &call)
{
    const qint64 company = call.company();
    const std::optional<Json> budget = _records.find(company, QStringLiteral("budgets"), call.id());
    if (!budget)
        throw HttpError::recordNotFound();
    // A locale in the request goes before the caller's language; one that is missing or unknown
    // falls back to it.
    const Lang lang = langFromCode(call.request.param(QStringLiteral("locale"))).value_or(call.lang());
    const QList<Account> chart = chartOf(_records, company, lang);
    // The dates come from the budget, not from the request, and no branch is set.
    const Period period = {textOf(budget->value("start_date", Json())), textOf(budget->value("end_date", Json())), {}};

    struct Line {
        // Points into `chart`, which must outlive the lines and stay unchanged.
        const Account *account;
        QList<qint64> accounts;  // itself and what lies beneath it
        Decimal amount;
    };
    QList<Line> lines;
    QList<qint64> read;
    for (const Json &line : budget->value("lines", Json::array())) {
        // A line without a usable account id gives an empty optional, which equals no account's
        // id, so it is skipped like an account that is gone.
        const std::optional<qint64> id = toId(line.value("account_id", Json()));
        const auto account = std::find_if(chart.cbegin(), chart.cend(), [&](const Account &a) { return a.id == id; });
        if (account == chart.cend())
            continue;  // an account taken out of the chart since
        lines.append({&*account, withDescendants(chart, account->id), decimalOf(line.value("amount", Json(0)))});
        read.append(lines.back().accounts);
    }
    const QHash<qint64, Figures> moved = movementsOf(_database, company, read, period);

    Json rows = Json::array();
    Decimal totalBudget;
    Decimal totalActual;
    for (const Line &line : lines) {
        qint64 net = 0;
        for (const qint64 account : line.accounts)
            net += moved.value(account).net();
        // Income is earned on the credit side, everything else spent on the debit side.
        const bool income = line.account->type == AccountClass::Income;
        // A net of -800 on an income account becomes an actual of 800, comparable with a budget
        // written as a positive amount.
        const Decimal actual = decimalOfMilli(income ? -net : net);
        // A budget of zero has no percentage, so null is sent instead of dividing by it.
        rows.push_back({{"account_id", line.account->id},
                        {"code", line.account->code},
                        {"name", line.account->name},
                        {"type", income ? "income" : "expense"},
                        {"budget", money(line.amount)},
                        {"actual", money(actual)},
                        {"used_percent", line.amount.isZero() ? Json() : Json(percent(actual, line.amount))}});
        totalBudget += line.amount;
        totalActual += actual;
    }
    return {{"id", call.id()},
            {"name", budget->value("name", Json(""))},
            {"from", period.from},
            {"to", period.to},
            {"rows", rows},
            {"total_budget", money(totalBudget)},
            {"total_actual", money(totalActual)}};
}
