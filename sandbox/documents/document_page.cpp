/*
 * Turns a requested path into a complete printable HTML page. DocumentPages::draw hands label
 * sheets and reports to their own drawers and resolves other paths through the resource catalogue,
 * giving either one record with its lines or a filtered list. The page body is built in order as
 * header, content, closing and footer, and printed::page then wraps it with the styles for the
 * paper and the company's look. Values become plain text in cellText and are escaped only when
 * they are placed into markup, so the table helpers expect unescaped text. An unknown path or
 * record gives nullopt instead of a page.
 */
#include "documents/document_page.h"

#include "auth/companies.h"
#include "company/company_assets.h"
#include "http/fields.h"
#include "http/html.h"
#include "storage/record_store.h"
#include "records/resource_routes.h"
#include "records/resources.h"

#include <QDateTime>

namespace {

// Caps both a printed list and the related records under a single record. The count above a list
// comes from the query's total, not from the rows printed.
constexpr qint64 maxListedRows = 1000;

using printed::Title;

// Headings of the documents people print most; other paths print under their name.
const Title titles[] = {
    {"invoices", "Invoice", "فاتورة", "Fatura"},
    {"quotes", "Quotation", "عرض سعر", "Teklif"},
    {"purchase-orders", "Purchase order", "أمر شراء", "Satın alma siparişi"},
    {"contracts", "Contract", "عقد", "Sözleşme"},
    {"payments", "Receipt or payment voucher", "سند قبض أو صرف", "Tahsilat veya ödeme makbuzu"},
    {"expenses", "Expense", "مصروف", "Gider"},
    {"incomes", "Other income", "إيراد آخر", "Diğer gelir"},
    {"journals", "Journal entry", "قيد يومية", "Yevmiye kaydı"},
    {"cheques", "Cheque", "شيك", "Çek"},
    {"cash-transfers", "Cash transfer", "تحويل نقدي", "Nakit transferi"},
    {"stock-transfers", "Stock transfer", "تحويل مخزني", "Stok transferi"},
    {"stock-counts", "Stock count", "جرد مخزون", "Stok sayımı"},
    {"payrolls", "Payroll run", "مسير رواتب", "Bordro"},
    {"items", "Items", "الأصناف", "Ürünler"},
    {"contacts", "Customers & suppliers", "العملاء والموردون", "Müşteriler ve tedarikçiler"},
    {"accounts", "Chart of accounts", "دليل الحسابات", "Hesap planı"},
    {"assets", "Fixed assets", "الأصول الثابتة", "Duran varlıklar"},
    {"pos/sessions", "Point-of-sale shift", "وردية نقطة البيع", "Satış noktası vardiyası"},
};

// The whole resource path must match, so "pos/sessions" is found as one entry. For example,
// "invoices" in Turkish gives "Fatura", while a path without an entry is returned unchanged.
QString titleOf(const QString &path, Lang lang)
{
    for (const Title &title : titles)
        if (path == QLatin1String(title.path))
            return title.in(lang);
    return path;
}

} // namespace

namespace printed {

// The three texts are UTF-8 bytes, and a language other than Arabic or Turkish gets the English
// one.
QString Title::in(Lang lang) const
{
    return QString::fromUtf8(lang == Lang::Ar ? ar : lang == Lang::Tr ? tr : en);
}

// Makes a label from the member name, so "due_date" becomes "Due date" in every language. The
// empty check is needed because label[0] must not be touched on an empty string.
QString labelOf(const std::string &key)
{
    QString label = QString::fromStdString(key).replace(u'_', u' ');
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

namespace {

// One language member is enough, so a text that is only partly translated still counts.
bool isMultilingual(const Json &value)
{
    return value.is_object() && (value.contains("ar") || value.contains("en") || value.contains("tr"));
}

// Quantities, rates and percentages keep their own precision; other decimal
// numbers are money.
bool isQuantity(const std::string &key)
{
    // Matching is by exact member name. A new fractional quantity or rate has to be added here, or
    // cellText will print it as money.
    static const QList<std::string> quantities = {"qty", "counted_qty", "qty_on_hand", "factor", "reorder_level",
                                                  "discount_percent", "rate", "commission_rate", "adjust_percent",
                                                  "margin", "change", "used_percent"};
    return quantities.contains(key);
}

} // namespace

// The order of the tests matters: an object with language members is taken as a text itself before
// its "name" is considered. What matches no case, whole numbers included, goes to textOf.
QString cellText(const std::string &key, const Json &value, Lang lang)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Twelve significant digits hide binary rounding noise: 2.5 stays "2.5", and
        // 0.30000000000000004 prints as "0.3".
        return isQuantity(key) ? QString::number(number, 'g', 12) : moneyText(number);
    }
    if (isMultilingual(value))
        return localized(value, lang);
    if (value.is_object() && value.contains("name"))
        return localized(value["name"], lang);
    if (value.is_array()) {
        QStringList parts;
        // Elements keep the key of their array, so the choice between quantity and money is the
        // same for them as for a single value.
        for (const Json &element : value)
            parts.append(cellText(key, element, lang));
        return parts.join(QStringLiteral(", "));
    }
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("✓") : QStringLiteral("—");
    return textOf(value);
}

QString header(const QString &title, const Json &company, Lang lang, const Look &look)
{
    QStringList contact = {companySettings::detail(company, "address"), companySettings::detail(company, "phone"),
                           companySettings::detail(company, "tax_number")};
    // Empty details are dropped before joining, so a company without a phone gets "address · tax
    // number" with no doubled separator.
    contact.removeAll(QString());
    const QString logo = look.logo.isEmpty() ? QString()
                                             : QStringLiteral("<img class=\"logo\" src=\"%1\" alt=\"\">").arg(look.logo);
    const QString tagline = look.design.headerText.isEmpty()
                                ? QString()
                                : QStringLiteral("<div class=\"tagline\">%1</div>").arg(html::escaped(look.design.headerText));
    // All values are passed in a single arg call, which fills the markers in one pass. With
    // chained calls, a title or company name containing "%3" would be taken for a marker. The logo
    // and tagline are already markup here and must not be escaped again.
    return QStringLiteral("<header>%1<div><h1>%2</h1><div><strong>%3</strong></div>%4<div class=\"muted ltr\">%5</div></div></header>")
        .arg(logo, html::escaped(title), html::escaped(localized(company.value("name", Json("")), lang)), tagline,
             html::escaped(contact.join(QStringLiteral(" · "))));
}

QString closing(Lang lang, const Look &look)
{
    QString text;
    if (!look.design.terms.isEmpty())
        text += QStringLiteral("<section class=\"terms\"><h2>%1</h2><p>%2</p></section>")
                    .arg(html::escaped(translate(Msg::DocumentTerms, lang)), html::escaped(look.design.terms));
    // The stamp sits under the seller's signature when signatures are shown, and in a section of
    // its own otherwise. With neither, no section is written.
    const QString stamp =
        look.stamp.isEmpty() ? QString() : QStringLiteral("<img class=\"stamp\" src=\"%1\" alt=\"\">").arg(look.stamp);
    if (look.design.showSignature)
        text += QStringLiteral("<section class=\"signatures\"><div class=\"signature\">%1%2</div>"
                               "<div class=\"signature\">%3</div></section>")
                    .arg(html::escaped(translate(Msg::DocumentSellerSignature, lang)), stamp,
                         html::escaped(translate(Msg::DocumentRecipientSignature, lang)));
    else if (!stamp.isEmpty())
        text += QStringLiteral("<section class=\"signatures\">%1</section>").arg(stamp);
    return text;
}

QString footer(Lang lang, bool openPrintDialog, const Look &look)
{
    QString text = look.design.footerText.isEmpty()
                       ? QString()
                       : QStringLiteral("<footer class=\"company-footer\">%1</footer>").arg(html::escaped(look.design.footerText));
    // The time is the local time of the machine that draws the page, taken at the moment of
    // drawing.
    text += QStringLiteral("<p class=\"muted\">%1</p><p class=\"no-print\"><button onclick=\"window.print()\">%2</button></p>")
                .arg(html::escaped(Text{Msg::DocumentFooter, {QDateTime::currentDateTime().toString(Qt::ISODate)}}.in(lang)),
                     html::escaped(translate(Msg::DocumentPrint, lang)));
    // The load event fires after the images have loaded, so the logo and stamp are in place when
    // the print dialog opens.
    if (openPrintDialog)
        text += QStringLiteral("<script>window.addEventListener('load', () => window.print());</script>");
    return text;
}

} // namespace printed

namespace {

using printed::cellText;
using printed::labelOf;

// Headings and cells are escaped here, so callers pass plain text; markup would show up literally.
// Empty headings leave out the heading row, as the label and value table of a single record needs.
QString table(const QStringList &headings, const QList<QStringList> &rows)
{
    QString text = QStringLiteral("<table>");
    if (!headings.isEmpty()) {
        text += QStringLiteral("<tr>");
        for (const QString &heading : headings)
            text += QStringLiteral("<th>%1</th>").arg(html::escaped(heading));
        text += QStringLiteral("</tr>");
    }
    for (const QStringList &row : rows) {
        text += QStringLiteral("<tr>");
        for (const QString &cell : row)
            text += QStringLiteral("<td>%1</td>").arg(html::escaped(cell));
        text += QStringLiteral("</tr>");
    }
    return text + QStringLiteral("</table>");
}

// The columns of rows: the preferred members that any row has, in that order.
QList<std::string> columnsOf(const Json &rows, const QList<std::string> &preferred, qsizetype most)
{
    // The outer loop runs over the preferred names, so their order decides the columns, not the
    // order within a row. If one row has only "qty" and another only "description", the result is
    // description, then qty. Once the limit is reached, later names are dropped even if rows have
    // them.
    QList<std::string> columns;
    for (const std::string &key : preferred)
        for (const Json &row : rows)
            if (row.is_object() && row.contains(key) && columns.size() < most && !columns.contains(key)) {
                columns.append(key);
                // One row with the member is enough to earn the column.
                break;
            }
    return columns;
}

// Each row must be a JSON object, since value() throws on other kinds. A member missing from a row
// is passed on as null, which keeps the cells aligned with the headings.
QString rowsTable(const Json &rows, const QList<std::string> &columns, Lang lang)
{
    QStringList headings;
    for (const std::string &column : columns)
        headings.append(labelOf(column));
    QList<QStringList> cells;
    for (const Json &row : rows) {
        QStringList line;
        for (const std::string &column : columns)
            line.append(cellText(column, row.value(column, Json()), lang));
        cells.append(line);
    }
    return table(headings, cells);
}

// Members that are bookkeeping of the record rather than its content.
bool shownInDetail(const std::string &key, const Json &value, const Resource &resource)
{
    static const QList<std::string> hidden = {"id", "created_at", "updated_at", "lines", "units", "components",
                                              "prices", "allocations", "returns", "contact_name"};
    // The resource's own secrets are withheld here as well, so a member listed there never reaches
    // the detail table.
    if (hidden.contains(key) || resource.secrets.contains(QString::fromStdString(key)))
        return false;
    // Ids of linked records, such as "contact_id", mean nothing on paper, and null members would
    // only print a label.
    if (key.ends_with("_id") || value.is_null())
        return false;
    // An array is judged by its first element: a list of objects does not fit in one cell and is
    // left out, while a list of plain values prints joined by commas. The empty test must come
    // before value[0].
    return !(value.is_array() && !value.empty() && value[0].is_object());
}

} // namespace

namespace printed {

// The paper's size; a till roll prints one narrow column in small type.
QString paperStyle(PaperFormat format)
{
    // The body width is the roll less its margins: 80 mm minus twice 3 mm leaves 74 mm.
    if (format == PaperFormat::Receipt80mm)
        return QStringLiteral("@page{size:80mm auto;margin:3mm}"
                              "body{width:74mm;margin:0 auto;font-size:11px}"
                              "h1{font-size:15px;margin:0 0 8px}h2{font-size:13px}"
                              "th,td{padding:2px 3px}.muted{font-size:10px}");
    return QStringLiteral("@page{size:A4;margin:15mm}");
}

namespace {

// The company's template in its brand colour. The colour is checked as "#"
// and six hexadecimal digits before it is stored and again when read, so it
// goes into the style as it is.
QString lookStyle(const Look &look)
{
    const QString color = look.design.color;
    // These rules apply to every template; the branches below add only what differs.
    QString style = QStringLiteral(
        "header{display:flex;gap:16px;align-items:center}"
        "img.logo{max-height:72px;max-width:200px}img.stamp{max-height:100px;max-width:160px;display:block;margin-top:8px}"
        ".tagline{margin-top:2px}.terms p{white-space:pre-wrap}"
        ".signatures{display:flex;gap:48px;margin-top:40px}"
        ".signature{flex:1;min-height:110px;border-top:1px solid #012148;padding-top:6px}"
        ".company-footer{margin-top:24px;text-align:center}");
    // One arg call replaces every "%1" in its string, so a single colour fills all the places. A
    // name other than "modern" or "minimal" gets the last branch.
    if (look.design.templateName == u"modern")
        style += QStringLiteral("header{background:%1;color:#fff;padding:16px 20px;border-radius:8px;margin-bottom:16px}"
                                "header .muted{color:#fff}th{background:%1;color:#fff}h2{color:%1}")
                     .arg(color);
    else if (look.design.templateName == u"minimal")
        style += QStringLiteral("header{margin-bottom:20px}h1{font-weight:400;color:%1}"
                                "th{background:none;border-bottom:1px solid %1;font-weight:600}td{border-bottom-color:#EEF1F6}")
                     .arg(color);
    else
        style += QStringLiteral("header{border-bottom:3px solid %1;padding-bottom:12px;margin-bottom:16px}h1{color:%1}"
                                "th{border-bottom:2px solid %1}")
                     .arg(color);
    return style;
}

} // namespace

QString page(Lang lang, const QString &title, const QString &body, PaperFormat format, const Look &look, const QString &extraStyle)
{
    // The body must already be finished markup. The styles are joined in order of precedence:
    // where selectors weigh the same, the look overrides the paper and extraStyle overrides both.
    return html::page(lang, title,
                      QStringLiteral("<main class=\"template-%1\">%2</main>").arg(look.design.templateName, body),
                      paperStyle(format) + lookStyle(look) + extraStyle);
}

} // namespace printed

std::optional<QString> DocumentPages::draw(const DocumentRequest &request)
{
    // Label sheets and reports are tested before the catalogue lookup, since they are drawn by
    // their own classes. Label sheets come first because they do not take the look prepared below.
    if (request.path == LabelSheet::path())
        return _labels.draw(request.company, request.parameters, request.lang, request.openPrintDialog);
    // A company that is not found becomes an empty object, so the page is still drawn.
    const Json company = _companies.find(request.company).value_or(Json::object());
    const printed::Look look = lookOf(request.company, company);
    if (ReportDocument::isReport(request.path))
        return _reports.draw(request, look);
    const Lang lang = request.lang;
    const QStringList path = request.path.split(u'/');
    // Receives how many path parts name the resource. For "pos/sessions/7" that is 2, so path[2]
    // holds the record id; with no part left over, the list is printed.
    qsizetype consumed = 0;
    const Resource *found = _catalog.byPath(path, consumed);
    if (!found)
        return std::nullopt;
    const Resource &resource = *found;
    const QString title = titleOf(resource.path, lang);

    QString body = printed::header(title, company, lang, look);
    if (path.size() > consumed) {
        // A part that is not a number converts to 0, and a record that is not found ends in
        // nullopt.
        const std::optional<Json> row = _records.find(request.company, resource.table, path[consumed].toLongLong());
        if (!row)
            return std::nullopt;
        QList<QStringList> details;
        for (const auto &[key, value] : row->items())
            if (shownInDetail(key, value, resource))
                details.append({labelOf(key), cellText(key, value, lang)});
        body += table({}, details);
        // These members are kept out of the detail table by shownInDetail and get tables of their
        // own here. Empty ones are skipped so that no heading stands alone.
        for (const char *listed : {"lines", "allocations", "components"}) {
            const Json lines = row->value(listed, Json::array());
            if (!lines.is_array() || lines.empty())
                continue;
            const QList<std::string> columns = columnsOf(
                lines, {"description", "name", "employee", "item_id", "account_id", "qty", "counted_qty", "price",
                        "discount_percent", "net", "tax", "debit", "credit", "amount", "gross", "total", "number"},
                8);
            body += QStringLiteral("<h2>%1</h2>").arg(html::escaped(translate(Msg::DocumentLines, lang))) + rowsTable(lines, columns, lang);
        }
        if (const std::optional<PrintedList> &listed = resource.printedWith) {
            ListQuery query;
            // Picks the related records whose linking member equals this record's id. Their
            // columns come from the resource's own list, so the heading row appears even when
            // there are no rows.
            query.equals = {{listed->member, textOf(row->at("id"))}};
            query.limit = maxListedRows;
            Json rows = Json::array();
            for (const Json &related : _records.list(request.company, listed->table, query).rows)
                rows.push_back(related);
            body += QStringLiteral("<h2>%1</h2>").arg(html::escaped(translate(listed->heading, lang)))
                  + rowsTable(rows, listed->columns, lang);
        }
        // Terms, signatures and stamp belong to a single record; lists go without them.
        body += printed::closing(lang, look);
    } else {
        const Json &parameters = request.parameters;
        ListQuery query;
        // The search text is trimmed before it is cut, so leading spaces do not use up the allowed
        // length.
        query.search = textOf(parameters.value("q", Json(""))).trimmed().left(ListQuery::maxSearchLength);
        // Only filters the resource declares are read, and other parameters are ignored. The
        // contains test is required because indexing a const object by a missing key is undefined.
        for (const QString &filter : resource.filters)
            if (parameters.contains(filter.toStdString()))
                query.equals.append({filter, textOf(parameters[filter.toStdString()])});
        query.newestFirst = resource.newestFirst;
        query.limit = maxListedRows;
        const ListPage listed = _records.list(request.company, resource.table, query);
        Json rows = Json::array();
        // Rows pass through the resource's shown form before the columns are chosen, so columnsOf
        // sees only what that form holds.
        for (const Json &row : listed.rows)
            rows.push_back(ResourceRoutes::shown(resource, row));
        const QList<std::string> columns = columnsOf(
            rows, {"number", "code", "sku", "name", "title", "contact", "kind", "date", "due_date", "qty_on_hand",
                   "sale_price", "total", "amount", "balance", "currency", "status"},
            8);
        body += QStringLiteral("<p class=\"muted\">%1</p>")
                    .arg(html::escaped(Text{Msg::DocumentRecords, {QString::number(listed.total)}}.in(lang)))
              + rowsTable(rows, columns, lang);
    }
    body += printed::footer(lang, request.openPrintDialog, look);
    return printed::page(lang, title, body, request.format, look);
}

printed::Look DocumentPages::lookOf(qint64 company, const Json &record)
{
    // Designated initializers must follow the order in which Look declares its members. An empty
    // logo or stamp address makes header and closing leave the image out.
    return {.design = companySettings::designOf(record),
            .logo = _assets.dataAddress(company, QStringLiteral("logo")),
            .stamp = _assets.dataAddress(company, QStringLiteral("stamp"))};
}
