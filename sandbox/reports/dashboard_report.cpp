/*
 * Gathers the home screen's figures into one JSON answer for a GET-style report route. _dashboard
 * reads balances and movements from the postings, counts overdue invoices in the cached digests,
 * and asks the stock and cash box helpers for their parts. _monthly supplies the year's income and
 * expenses, and its last month doubles as the current month's result. _recent picks the latest
 * invoices from the digests, then loads their stored records for display. Amounts stay in
 * thousandths until money() turns them into text.
 */
#include "reports/dashboard_report.h"

#include "http/fields.h"
#include "http/router.h"
#include "ledger/account_roles.h"
#include "reports/cash_box_balances.h"
#include "reports/record_facts.h"
#include "reports/report_basis.h"
#include "reports/stock_levels.h"
#include "storage/record_store.h"

#include <QDate>

#include <algorithm>
#include <functional>

using namespace reports;

namespace {

// The latest invoices the home screen lists.
constexpr qint64 recentInvoices = 8;

} // namespace

// The handler captures this object, so it must live as long as the router can still call it.
void DashboardReport::addRoutes(Router &router)
{
    addReport(router, "reports/dashboard", [this](const Call &call) { return _dashboard(call); });
}

// The month's figures come from the same list as the yearly chart, so the two agree. back() needs
// a non-empty list, which _monthly guarantees by always adding twelve months.
Json DashboardReport::_dashboard(const Call &call)
{
    const qint64 company = call.company();
    const QDate day = QDate::currentDate();
    const QString today = day.toString(Qt::ISODate);
    const QList<Month> months = _monthly(call);
    const Month &thisMonth = months.back();

    // One query covers both accounts, and value() gives zero figures for an account that nothing
    // was posted to.
    const RoleAccounts roles(_records, company);
    const qint64 receivable = roles(AccountRole::Receivable);
    const qint64 payable = roles(AccountRole::Payable);
    // Every date sorts after the empty text: balances, not a period's movements.
    const QHash<qint64, Figures> held = movementsOf(_database, company, {receivable, payable}, {QStringLiteral(""), today, {}});
    // An invoice due today does not count yet, since the test is strictly before today. Drafts,
    // paid invoices and other kinds are left out.
    int overdue = 0;
    for (const InvoiceFacts &invoice : _digests.invoices.of(company))
        if (invoice.kind == InvoiceKind::SalesInvoice && invoice.posted && invoice.balance > 0 && invoice.dueDate < day)
            ++overdue;

    Json cash = Json::array();
    for (const CashBoxBalances::Balance &balance : _cash.at(call.member(), today))
        cash.push_back({{"id", balance.box.at("id")},
                        {"kind", balance.box.value("kind", Json())},
                        {"name", balance.box.value("name", Json(""))},
                        {"balance", money(balance.own)},
                        {"currency", balance.box.value("currency", Json())},
                        {"balance_base", money(balance.base)}});
    Json monthly = Json::array();
    for (const Month &month : months)
        monthly.push_back({{"month", month.month}, {"income", money(month.income)}, {"expense", money(month.expense)}});

    // Payables stand on the credit side, so their net is negated: 200,000 debit and 500,000 credit
    // net to -300,000 and show as 300 owed. Receivables keep their sign.
    return {{"currency", call.member().baseCurrency()},
            {"month_revenue", money(thisMonth.income)},
            {"month_expenses", money(thisMonth.expense)},
            {"month_profit", money(thisMonth.income - thisMonth.expense)},
            {"receivables", money(held.value(receivable).net())},
            {"customers", contactsOwing(_database, company, receivable, today)},
            {"payables", money(-held.value(payable).net())},
            {"overdue_invoices", overdue},
            {"low_stock", _stock.lowCount(company)},
            {"cash", cash},
            {"monthly", monthly},
            {"recent", _recent(call)}};
}

// Runs one movements query per month, twelve in all, and sorts each account's net into income or
// expense by its class. A month without postings is still added, with zeros.
QList<DashboardReport::Month> DashboardReport::_monthly(const Call &call)
{
    const QList<Account> chart = chartOf(_records, call.company(), call.lang());
    // Movements come back keyed by account id alone, so the class is looked up here.
    QHash<qint64, AccountClass> classes;
    for (const Account &account : chart)
        classes.insert(account.id, account.type);
    // Asking for just these two classes is what lets the loop below treat whatever is not income
    // as an expense.
    const QList<qint64> accounts = accountsOf(chart, {AccountClass::Income, AccountClass::Expenses});
    const QDate today = QDate::currentDate();
    QList<Month> months;
    for (int back = 11; back >= 0; --back) {
        // Counting back from the first of the month avoids the shortening of days that addMonths
        // does on a 31st. In March, 11 back is last year's April and 0 back is March itself.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
        Month month = {.month = first.toString(QStringLiteral("yyyy-MM"))};
        // The last day is the day before the next month's first, which is right for months of any
        // length. The current month therefore runs to its end, past today.
        const Period period = {first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate), {}};
        const QHash<qint64, Figures> moved = movementsOf(_database, call.company(), accounts, period);
        for (auto account = moved.cbegin(); account != moved.cend(); ++account) {
            // Income stands on the credit side, expenses on the debit side.
            if (classes.value(account.key()) == AccountClass::Income)
                month.income -= account->net();
            else
                month.expense += account->net();
        }
        months.append(month);
    }
    return months;
}

// Orders light date and id pairs from the digests first, so that only the few invoices shown are
// loaded in full.
Json DashboardReport::_recent(const Call &call)
{
    // The latest by the documents' own dates, not by when they were stored:
    // a bill entered today for last week is not news, and the demo stores
    // its returns after everything else.
    using Dated = std::pair<QDate, qint64>;
    QList<Dated> dated;
    const QHash<qint64, InvoiceFacts> &invoices = _digests.invoices.of(call.company());
    dated.reserve(invoices.size());
    for (auto invoice = invoices.cbegin(); invoice != invoices.cend(); ++invoice)
        dated.append({invoice->date, invoice.key()});
    // partial_sort needs its middle within the list, so a company with three invoices sorts and
    // shows three, not eight.
    const qsizetype shown = std::min<qsizetype>(recentInvoices, dated.size());
    // Pairs compare by date and then by id, so of two invoices on one day the higher id comes
    // first. Past the shown ones the order is left unspecified.
    std::partial_sort(dated.begin(), dated.begin() + shown, dated.end(), std::greater<>());
    Json recent = Json::array();
    for (qsizetype i = 0; i < shown; ++i) {
        // An invoice known to the digests but not found in the store is skipped without a
        // replacement, so the list can be shorter than the limit.
        const std::optional<Json> found = _records.find(call.company(), QStringLiteral("invoices"), dated[i].second);
        if (!found)
            continue;
        const Json &invoice = *found;
        recent.push_back({{"id", invoice.at("id")},
                          {"number", invoice.value("number", Json())},
                          {"contact", localized(invoice.value("contact_name", Json("")), call.lang())},
                          {"kind", invoice.value("kind", Json())},
                          {"date", invoice.value("date", Json())},
                          {"due_date", invoice.value("due_date", Json())},
                          {"total", invoice.value("total", Json(0))},
                          {"currency", invoice.value("currency", Json())},
                          {"status", invoice.value("status", Json())},
                          {"balance", invoice.value("balance", Json(0))}});
    }
    return recent;
}
