#include "reports/reports.h"

#include "http/fields.h"
#include "ledger/ledger.h"

#include <QUrl>

namespace {

// Lets a report route run for a member admitted already, the way the
// interface would have admitted them.
class Admitted : public Gate {
public:
    explicit Admitted(const Membership &member) : _member(member) {}

    User authenticate(const Request &) override { return {.id = _member.userId, .name = _member.userName}; }
    Membership admit(const User &, const Request &) override { return _member; }

private:
    const Membership &_member;
};

} // namespace

Reports::Reports(Database &database, RecordStore &records, Ledger &ledger, Companies &companies, const UrlSigner &signer,
                 const ServerAddress &address)
    : digests(database), statements(database), stockLevels(digests), cashBoxes(database, records, ledger.entries),
      ledgerReports(database, records), statementReports(database, records), aging(database, records, digests, ledger.entries),
      stock(stockLevels), dashboard(database, records, digests, stockLevels, cashBoxes),
      accountTables(database, records, statements), partyTables(database, records, digests, ledger.entries),
      itemTables(digests, ledger.entries), invoiceProfit(digests, ledger.entries),
      statementShare(records, companies, statements, signer, address), budget(database, records)
{
}

void Reports::addRoutes(Router &router)
{
    ledgerReports.addRoutes(router);
    statementReports.addRoutes(router);
    aging.addRoutes(router);
    stock.addRoutes(router);
    dashboard.addRoutes(router);
    accountTables.addRoutes(router);
    partyTables.addRoutes(router);
    itemTables.addRoutes(router);
    invoiceProfit.addRoutes(router);
    statementShare.addRoutes(router);
    budget.addRoutes(router);
}

Json Reports::answer(const QString &path, const Json &parameters, Lang lang, const Membership &member)
{
    // A router of the reports alone: the path is matched, and the route's
    // access check and reading of the query run, as for a request.
    Admitted gate(member);
    Router router(gate);
    addRoutes(router);
    QByteArray query;
    for (const auto &[name, value] : parameters.items())
        query += (query.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(QString::fromStdString(name)) + '='
                 + QUrl::toPercentEncoding(textOf(value));
    Request request;
    request.method = "GET";
    request.segments = QStringList{QStringLiteral("api"), QStringLiteral("v1")} + path.split(u'/');
    request.query = QueryParameters(query);
    request.lang = lang;
    // Reports answer at once: none of them works on another thread.
    const Response response = std::get<Response>(router.dispatch(request));
    return Json::parse(response.body.toStdString());
}
