/*
 * Describes the table reports as data and turns a reply's JSON into cell texts and total lines.
 * tableReportNamed finds a report by its key, the report's pathFor makes the address to ask from
 * the picked record, and reportTotalLines reads the reply through valueAtPath for the lines under
 * the table. No report is kept between calls: the catalogue is built anew for each lookup, so its
 * texts are translated at that moment.
 */
#include "table_reports.h"

#include "core/format.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Free functions have no tr() of their own. This lends them one with the context "TableReports",
// which the translations of these texts must use too.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TableReports)
};

// A report at a fixed path.
std::function<QString(const QString &)> at(const char *path)
{
    // The lambda keeps the pointer and not the characters, so path must be a string literal or
    // live as long as the report.
    return [path](const QString &) { return QString::fromLatin1(path); };
}

// A report about the record picked.
std::function<QString(const QString &)> about(const char *path, const char *after = "")
{
    return [path, after](const QString &picked) -> QString {
        // The picked key is percent-encoded so that a slash in it can't add a step to the path:
        // "a/b" in the share address gives "reports/statement/a%2Fb/share-link".
        return QString::fromLatin1(path) + QString::fromUtf8(QUrl::toPercentEncoding(picked)) + QString::fromLatin1(after);
    };
}

// Purchases by supplier and sales by customer share these columns, so a change here alters both
// tables.
QList<ReportColumn> partyColumns()
{
    return {{"name", Tr::tr("Contact")},   {"count", Tr::tr("Invoices")},   {"returns", Tr::tr("Returns")},
            {"net", Tr::tr("Net"), true}, {"tax", Tr::tr("Tax"), true},      {"total", Tr::tr("Total"), true}};
}

QList<ReportTotal> partyTotals()
{
    return {{"totals.net", Tr::tr("Net")}, {"totals.total", Tr::tr("Total")}};
}

// Shared by the ledger and the contact statement. Neither lists totals, so the one line
// reportTotalLines can give them is the closing balance.
QList<ReportColumn> statementColumns()
{
    return {{"date", Tr::tr("Date")},         {"number", Tr::tr("Number")},     {"memo", Tr::tr("Description")},
            {"debit", Tr::tr("Debit"), true}, {"credit", Tr::tr("Credit"), true}, {"balance", Tr::tr("Balance"), true}};
}

QList<TableReport> catalogue()
{
    // Named initialisers must keep the order in which TableReport declares its members. A member
    // left out keeps its default, so a report is ranged and asks for no record unless its entry
    // says otherwise. Keys must be unique, as the lookup stops at the first match.
    return {
        {.key = "taxReport",
         .title = Tr::tr("Tax report"),
         .pathFor = at("reports/taxes"),
         .columns = {{"code", Tr::tr("Code")},
                     {"name", Tr::tr("Account")},
                     {"debit", Tr::tr("Debit"), true},
                     {"credit", Tr::tr("Credit"), true},
                     {"balance", Tr::tr("Balance"), true}},
         .totals = {{"net_payable", Tr::tr("Net tax payable")}}},
        {.key = "costCenterReport",
         .title = Tr::tr("Cost centres"),
         .pathFor = at("reports/cost-centers"),
         .columns = {{"code", Tr::tr("Code")},
                     {"name", Tr::tr("Cost center")},
                     {"income", Tr::tr("Income"), true},
                     {"expense", Tr::tr("Expenses"), true},
                     {"result", Tr::tr("Result"), true}},
         .totals = {{"totals.result", Tr::tr("Result")}}},
        {.key = "purchasesByItem",
         .title = Tr::tr("Purchases by item"),
         .pathFor = at("reports/purchases-by-item"),
         .columns = {{"name", Tr::tr("Item")},
                     {"qty", Tr::tr("Qty")},
                     {"avg_cost", Tr::tr("Avg cost"), true},
                     {"value", Tr::tr("Value"), true}},
         .totals = {{"totals.value", Tr::tr("Total")}}},
        {.key = "purchasesBySupplier",
         .title = Tr::tr("Purchases by supplier"),
         .pathFor = at("reports/purchases-by-supplier"),
         .columns = partyColumns(),
         .totals = partyTotals()},
        {.key = "salesBySalesperson",
         .title = Tr::tr("Sales and commission by salesperson"),
         .pathFor = at("reports/sales-by-salesperson"),
         .columns = {{"name", Tr::tr("Salesperson")},
                     {"count", Tr::tr("Invoices"), true},
                     {"net", Tr::tr("Amount"), true},
                     {"rate", Tr::tr("Commission rate %"), true},
                     {"commission", Tr::tr("Commission"), true}},
         .totals = {{"net", Tr::tr("Amount")}, {"commission", Tr::tr("Commission")}}},
        {.key = "salesByCustomer",
         .title = Tr::tr("Sales by customer"),
         .pathFor = at("reports/sales-by-customer"),
         .columns = partyColumns(),
         .totals = partyTotals()},
        {.key = "invoiceProfit",
         .title = Tr::tr("Invoice profitability"),
         .pathFor = at("reports/invoice-profit"),
         .columns = {{"number", Tr::tr("Number")},
                     {"date", Tr::tr("Date")},
                     {"contact", Tr::tr("Customer")},
                     {"sales", Tr::tr("Sales"), true},
                     {"cost", Tr::tr("Cost"), true},
                     {"profit", Tr::tr("Profit"), true},
                     {"margin", Tr::tr("Margin %")}},
         .totals = {{"sales", Tr::tr("Sales")}, {"cost", Tr::tr("Cost")}, {"profit", Tr::tr("Profit")}}},
        {.key = "salesByItem",
         .title = Tr::tr("Sales by item"),
         .pathFor = at("reports/sales-by-item"),
         .columns = {{"name", Tr::tr("Item")}, {"qty", Tr::tr("Qty"), true}, {"net", Tr::tr("Amount"), true}},
         .totals = {{"total", Tr::tr("Total")}}},
        {.key = "ledger",
         .title = Tr::tr("Ledger"),
         .pathFor = about("reports/ledger/"),
         .columns = statementColumns(),
         .ref = _postable(),
         .refHint = Tr::tr("Account")},
        {.key = "statement",
         .title = Tr::tr("Contact statement"),
         .pathFor = about("reports/statement/"),
         .sharePathFor = about("reports/statement/", "/share-link"),
         .columns = statementColumns(),
         .ref = _localContacts(),
         .refHint = Tr::tr("Contact")},
        {.key = "batchesReport",
         .title = Tr::tr("Batches and expiry"),
         .pathFor = at("reports/batches"),
         .columns = {{"name", Tr::tr("Item")},
                     {"warehouse", Tr::tr("Warehouse")},
                     {"batch_no", Tr::tr("Batch no.")},
                     {"expiry_date", Tr::tr("Expiry date")},
                     {"days_left", Tr::tr("Days left")},
                     {"qty", Tr::tr("Qty"), true}},
         .ranged = false},
    };
}

} // namespace

std::optional<TableReport> tableReportNamed(const QString &key)
{
    // The list belongs to this call alone and lives until the loop ends, so moving a report out of
    // it takes nothing from other callers.
    for (TableReport &report : catalogue())
        if (report.key == key)
            return std::move(report);
    return std::nullopt;
}

std::optional<Json> valueAtPath(const Json &reply, const QString &path)
{
    const Json *at = &reply;
    for (const QString &step : path.split(u'.')) {
        // The member is checked first because operator[] on a const object must not be asked for a
        // missing one. With "totals.net", the first step moves to the totals object and the second
        // to its net; if totals were a number, the second step would end the search.
        if (!at->is_object() || !at->contains(step.toStdString()))
            return std::nullopt;
        at = &(*at)[step.toStdString()];
    }
    // A null found here is returned as a value and not as "nothing", which is why reportTotalLines
    // tests for null itself.
    return *at;
}

QString reportCellText(const Json &value, bool numeric)
{
    if (numeric)
        return money(value);
    // Compiled once and reused for all cells. The T right after the date marks a date-time, so
    // "2024-05-01 paid" stays whole.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT"));
    const QString text = json::text(value);
    return text.size() > 10 && text.contains(dateTime) ? text.left(10) : text;
}

QList<ReportTotalLine> reportTotalLines(const TableReport &report, const Json &reply)
{
    QList<ReportTotalLine> lines;
    // A missing or null total gets no line, but a zero does: {"totals":{"net":0}} gives a supplier
    // report its Net line and no Total line.
    for (const ReportTotal &total : report.totals)
        if (const std::optional<Json> value = valueAtPath(reply, total.path); value && !value->is_null())
            lines.append({total.label, *value});
    if (const std::optional<Json> closing = valueAtPath(reply, QStringLiteral("closing")); closing && !closing->is_null())
        lines.append({Tr::tr("Closing balance"), *closing});
    return lines;
}
