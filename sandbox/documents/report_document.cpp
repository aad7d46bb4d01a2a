#include "documents/report_document.h"

#include "auth/companies.h"
#include "documents/document_page.h"
#include "http/fields.h"
#include "http/html.h"
#include "http/router.h"
#include "reports/reports.h"
#include "storage/record_store.h"

#include <algorithm>

namespace {

using printed::Title;

// Headings by the segment after "reports/"; other reports print under their name.
const Title titles[] = {
    {"trial-balance", "Trial balance", "ميزان المراجعة", "Mizan"},
    {"income-statement", "Income statement", "قائمة الدخل", "Gelir tablosu"},
    {"balance-sheet", "Balance sheet", "الميزانية العمومية", "Bilanço"},
    {"general-journal", "General journal", "دفتر اليومية العامة", "Yevmiye defteri"},
    {"cash-flow", "Cash flow", "التدفقات النقدية", "Nakit akışı"},
    {"comparative-income", "Comparative income statement", "قائمة الدخل المقارنة", "Karşılaştırmalı gelir tablosu"},
    {"aging", "Receivables aging", "أعمار الذمم المدينة", "Alacak yaşlandırma"},
    {"stock", "Stock on hand", "المخزون الحالي", "Eldeki stok"},
    {"dashboard", "Overview", "نظرة عامة", "Genel bakış"},
    {"taxes", "Tax report", "تقرير الضرائب", "Vergi raporu"},
    {"cost-centers", "Cost centres", "مراكز التكلفة", "Maliyet merkezleri"},
    {"ledger", "Account ledger", "دفتر الأستاذ", "Muavin defteri"},
    {"statement", "Statement of account", "كشف حساب", "Hesap ekstresi"},
    {"sales-by-item", "Sales by item", "المبيعات حسب الصنف", "Ürüne göre satışlar"},
    {"purchases-by-item", "Purchases by item", "المشتريات حسب الصنف", "Ürüne göre alımlar"},
    {"batches", "Batches in stock", "دفعات المخزون", "Stoktaki partiler"},
    {"sales-by-customer", "Sales by customer", "المبيعات حسب العميل", "Müşteriye göre satışlar"},
    {"purchases-by-supplier", "Purchases by supplier", "المشتريات حسب المورد", "Tedarikçiye göre alımlar"},
    {"sales-by-salesperson", "Sales by salesperson", "المبيعات حسب مندوب المبيعات", "Satış temsilcisine göre satışlar"},
    {"invoice-profit", "Profit by invoice", "ربحية الفواتير", "Fatura kârlılığı"},
};

const Title branchLabel = {"", "Branch", "الفرع", "Şube"};

QString titleOf(const QString &path, Lang lang)
{
    const QString report = path.section(u'/', 1, 1);
    for (const Title &title : titles)
        if (report == QLatin1String(title.path))
            return title.in(lang);
    return printed::labelOf(report.toStdString());
}

// Names of the members most replies share, in the page's language; others
// are labelled by their names.
const Title labels[] = {
    {"date", "Date", "التاريخ", "Tarih"},
    {"number", "Number", "الرقم", "Numara"},
    {"memo", "Description", "البيان", "Açıklama"},
    {"code", "Code", "الرمز", "Kod"},
    {"name", "Name", "الاسم", "Ad"},
    {"account", "Account", "الحساب", "Hesap"},
    {"contact", "Contact", "جهة التعامل", "Cari"},
    {"debit", "Debit", "مدين", "Borç"},
    {"credit", "Credit", "دائن", "Alacak"},
    {"balance", "Balance", "الرصيد", "Bakiye"},
    {"opening", "Opening balance", "الرصيد الافتتاحي", "Açılış bakiyesi"},
    {"closing", "Closing balance", "الرصيد الختامي", "Kapanış bakiyesi"},
    {"closing_debit", "Closing debit", "رصيد مدين", "Borç bakiyesi"},
    {"closing_credit", "Closing credit", "رصيد دائن", "Alacak bakiyesi"},
    {"qty", "Quantity", "الكمية", "Miktar"},
    {"value", "Value", "القيمة", "Değer"},
    {"net", "Net", "الصافي", "Net"},
    {"tax", "Tax", "الضريبة", "Vergi"},
    {"total", "Total", "الإجمالي", "Toplam"},
    {"totals", "Totals", "الإجماليات", "Toplamlar"},
    {"lines", "Lines", "البنود", "Satırlar"},
    {"entries", "Entries", "القيود", "Kayıtlar"},
    {"assets", "Assets", "الأصول", "Varlıklar"},
    {"liabilities", "Liabilities", "الخصوم", "Yükümlülükler"},
    {"equity", "Equity", "حقوق الملكية", "Özkaynaklar"},
    {"income", "Income", "الإيرادات", "Gelirler"},
    {"expense", "Expenses", "المصروفات", "Giderler"},
    {"total_assets", "Total assets", "إجمالي الأصول", "Toplam varlıklar"},
    {"total_liabilities", "Total liabilities", "إجمالي الخصوم", "Toplam yükümlülükler"},
    {"total_equity", "Total equity", "إجمالي حقوق الملكية", "Toplam özkaynaklar"},
    {"total_income", "Total income", "إجمالي الإيرادات", "Toplam gelir"},
    {"total_expense", "Total expenses", "إجمالي المصروفات", "Toplam gider"},
    {"net_profit", "Net profit", "صافي الربح", "Net kâr"},
};

QString labelIn(const std::string &key, Lang lang)
{
    for (const Title &label : labels)
        if (key == label.path)
            return label.in(lang);
    return printed::labelOf(key);
}

bool isRowList(const Json &value)
{
    return value.is_array() && !value.empty() && value.front().is_object();
}

bool isScalar(const Json &value)
{
    return !value.is_object() && !isRowList(value);
}

// Members that lay a row out rather than being read: ids, and the depth and
// group mark of a chart's rows, which indent and embolden the row instead.
bool isColumn(const std::string &key)
{
    return key != "id" && !key.ends_with("_id") && key != "depth" && key != "is_group";
}

// A value as the page shows it, escaped; numbers stay left to right inside
// right-to-left text.
QString shown(const std::string &key, const Json &value, Lang lang)
{
    if (value.is_array() && value.empty())
        return QStringLiteral("—");
    const QString text = html::escaped(printed::cellText(key, value, lang));
    return value.is_number() ? QStringLiteral("<span dir=\"ltr\">%1</span>").arg(text) : text;
}

QString rowsTable(const Json &rows, Lang lang);

// A cell: amounts right-aligned, a row's first text indented by its depth in
// the chart, a list of rows as a table of its own (a journal entry's lines).
QString cell(const std::string &key, const Json &value, Lang lang, int indent = 0)
{
    if (isRowList(value))
        return QStringLiteral("<td>%1</td>").arg(rowsTable(value, lang));
    if (value.is_number())
        return QStringLiteral("<td class=\"num\">%1</td>").arg(shown(key, value, lang));
    if (indent > 0)
        return QStringLiteral("<td style=\"padding-inline-start:%1px\">%2</td>")
            .arg(8 + 16 * std::min(indent, 8))
            .arg(shown(key, value, lang));
    return QStringLiteral("<td>%1</td>").arg(shown(key, value, lang));
}

// The columns of a list: every member any row has, in the order first met.
QList<std::string> columnsOf(const Json &rows)
{
    QList<std::string> columns;
    for (const Json &row : rows)
        if (row.is_object())
            for (const auto &[key, value] : row.items())
                if (isColumn(key) && !columns.contains(key))
                    columns.append(key);
    return columns;
}

QString rowsTable(const Json &rows, Lang lang)
{
    const QList<std::string> columns = columnsOf(rows);
    QString text = QStringLiteral("<table><tr>");
    for (const std::string &column : columns)
        text += QStringLiteral("<th>%1</th>").arg(html::escaped(labelIn(column, lang)));
    text += QStringLiteral("</tr>");
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        const Json depth = row.value("depth", Json(0));
        text += row.value("is_group", Json(false)) == Json(true) ? QStringLiteral("<tr class=\"group\">") : QStringLiteral("<tr>");
        for (qsizetype index = 0; index < columns.size(); ++index)
            text += cell(columns[index], row.value(columns[index], Json()), lang,
                         index == 0 && depth.is_number_integer() ? depth.get<int>() : 0);
        text += QStringLiteral("</tr>");
    }
    return text + QStringLiteral("</table>");
}

// An object of figures (totals, an account's card): their names over them.
QString totalsTable(const Json &figures, Lang lang)
{
    QString names;
    QString values;
    for (const auto &[key, value] : figures.items())
        if (isColumn(key)) {
            names += QStringLiteral("<th>%1</th>").arg(html::escaped(labelIn(key, lang)));
            values += cell(key, value, lang);
        }
    return QStringLiteral("<table class=\"totals\"><tr>%1</tr><tr>%2</tr></table>").arg(names, values);
}

// The one layout of every reply: lists of rows as tables, objects of figures
// as totals tables, objects of lists as sections, other values as labelled
// lines, all in the reply's order.
QString members(const Json &object, Lang lang, int level, const QList<std::string> &shownAbove = {})
{
    QString text;
    for (const auto &[key, value] : object.items()) {
        if (!isColumn(key) || shownAbove.contains(key))
            continue;
        const QString heading = QStringLiteral("<h%1>%2</h%1>").arg(std::min(level, 6)).arg(html::escaped(labelIn(key, lang)));
        if (isRowList(value))
            // A report's one list needs no heading beside its title.
            text += (key == "rows" ? QString() : heading) + rowsTable(value, lang);
        else if (value.is_object() && std::all_of(value.begin(), value.end(), isScalar))
            text += heading + totalsTable(value, lang);
        else if (value.is_object())
            text += heading + members(value, lang, level + 1);
        else
            text += QStringLiteral("<p class=\"line\">%1: %2</p>").arg(html::escaped(labelIn(key, lang)), shown(key, value, lang));
    }
    return text;
}

// Amounts stand right whichever way the text runs; a group's row stands out.
const QString reportStyle = QStringLiteral(
    ".num{text-align:right;white-space:nowrap}"
    "tr.group td{font-weight:600}"
    "table.totals th,table.totals td{border-bottom:0}"
    "td table{margin:0}");

} // namespace

bool ReportDocument::isReport(const QString &path)
{
    return path.startsWith(QLatin1String("reports/"));
}

void ReportDocument::check(const Call &call, const QString &path, const Json &parameters)
{
    _reports.answer(path, parameters, call.lang(), call.member());
}

std::optional<QString> ReportDocument::draw(const DocumentRequest &request, const printed::Look &look)
{
    const std::optional<Json> company = _companies.find(request.company);
    if (!company)
        return std::nullopt;
    // The link was handed to a member who could read the report, and opening
    // it needs no sign-in: the page reads the company's books as any reader
    // of its reports would.
    const Membership reader{.companyId = request.company, .role = QStringLiteral("viewer"), .company = *company};
    Json reply;
    try {
        reply = _reports.answer(request.path, request.parameters, request.lang, reader);
    } catch (const HttpError &) {
        return std::nullopt;
    }
    const QString title = titleOf(request.path, request.lang);
    QString body = printed::header(title, *company, request.lang, look) + _scope(request, reply);
    body += members(reply, request.lang, 2, {"from", "to", "date"});
    body += printed::footer(request.lang, request.openPrintDialog, look);
    return printed::page(request.lang, title, body, request.format, look, reportStyle);
}

QString ReportDocument::_scope(const DocumentRequest &request, const Json &reply)
{
    const Lang lang = request.lang;
    QStringList lines;
    if (reply.contains("from") && reply.contains("to"))
        lines.append(Text{Msg::StatementPeriod, {textOf(reply["from"]), textOf(reply["to"])}}.in(lang));
    else if (reply.contains("date"))
        lines.append(translate(Msg::StatementDate, lang) + u": " + textOf(reply["date"]));
    if (const std::optional<qint64> branch = toId(request.parameters.value("branch_id", Json()))) {
        const std::optional<Json> record = _records.find(request.company, QStringLiteral("branches"), *branch);
        lines.append(branchLabel.in(lang) + u": "
                     + (record ? localized(record->value("name", Json()), lang) : QString::number(*branch)));
    }
    QString text;
    for (const QString &line : lines)
        text += QStringLiteral("<p class=\"muted\">%1</p>").arg(html::escaped(line));
    return text;
}
