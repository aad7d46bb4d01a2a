#pragma once

#include "reports/account_statements.h"
#include "reports/account_tables.h"
#include "reports/aging_report.h"
#include "reports/budget_report.h"
#include "reports/cash_box_balances.h"
#include "reports/dashboard_report.h"
#include "reports/invoice_profit_report.h"
#include "reports/item_tables.h"
#include "reports/ledger_reports.h"
#include "reports/party_tables.h"
#include "reports/record_facts.h"
#include "reports/statement_reports.h"
#include "reports/statement_share.h"
#include "reports/stock_levels.h"
#include "reports/stock_report.h"

class Companies;
class Database;
struct Membership;
class RecordStore;
class UrlSigner;
struct Ledger;
struct ServerAddress;

// Every report of the service, and what they share: the digests of the
// records they read and the figures more than one of them shows.
struct Reports {
    Reports(Database &database, RecordStore &records, Ledger &ledger, Companies &companies, const UrlSigner &signer,
            const ServerAddress &address);

    void addRoutes(Router &router);

    // What the GET route `path` of a report answers `member` asked with
    // `parameters` (an object of texts, as a query holds them) in `lang`: the
    // route itself runs, with its checks and refusals (HttpError), so that a
    // report printed later is the one the screen shows.
    Json answer(const QString &path, const Json &parameters, Lang lang, const Membership &member);

    RecordDigests digests;
    AccountStatements statements;
    StockLevels stockLevels;
    CashBoxBalances cashBoxes;
    LedgerReports ledgerReports;
    StatementReports statementReports;
    AgingReport aging;
    StockReport stock;
    DashboardReport dashboard;
    AccountTables accountTables;
    PartyTables partyTables;
    ItemTables itemTables;
    InvoiceProfitReport invoiceProfit;
    StatementShare statementShare;
    BudgetReport budget;
};
