/*
 * Turns a request for barcode labels into a printable HTML page. LabelOrder::read parses the
 * parameters into items, counts and paper; LabelSheet::check uses it to refuse a bad request
 * before a link is given, and LabelSheet::draw uses it again when the page is opened. In between,
 * items may change or disappear, so draw looks each one up afresh. The entry chosen from the size
 * table drives both the style sheet and the way labels are grouped, so the two have to agree on
 * how many fit a sheet.
 */
#include "documents/labels_sheet.h"

#include "auth/companies.h"
#include "documents/labels_barcode.h"
#include "http/fields.h"
#include "http/html.h"
#include "storage/record_store.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Roll labels at their own size; "a4" is a sheet of three by eight 70 × 37 mm labels.
const LabelSize sizes[] = {
    {"50x30", 50, 30, 11, 1}, {"40x25", 40, 25, 8, 1}, {"38x25", 38, 25, 8, 1},
    {"60x40", 60, 40, 17, 1}, {"a4", 70, 37, 14, 24},
};

// Room left around the bars inside a label, in millimetres.
constexpr double labelPadding = 1.5;
// A retail barcode has no use for more width than this.
constexpr double widestBars = 46;

// An empty or unknown name gives the first entry, so 50x30 is the paper of a request that names no
// size, and moving it in the table changes that default.
const LabelSize &sizeNamed(const QString &value)
{
    for (const LabelSize &size : sizes)
        if (value == QLatin1String(size.value))
            return size;
    return sizes[0];
}

// Taken from the table itself, so a size added there is accepted in requests without another list
// to keep in step.
QStringList sizeValues()
{
    QStringList values;
    for (const LabelSize &size : sizes)
        values << QString::fromLatin1(size.value);
    return values;
}

QString titleIn(Lang lang)
{
    switch (lang) {
    case Lang::Ar: return QStringLiteral("ملصقات الباركود");
    case Lang::Tr: return QStringLiteral("Barkod etiketleri");
    case Lang::En: break;
    }
    return QStringLiteral("Barcode labels");
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral("mm");
}

// The markup in draw() and these rules go together: .sheet is used when perSheet is above 1,
// .labels otherwise. The dashed border is for the screen and is removed in print.
QString pageStyle(const LabelSize &size)
{
    const bool sheet = size.perSheet > 1;
    const QString width = millimetres(size.width);
    const QString height = millimetres(size.height);
    // The 25 mm labels take the 7pt text; those of 30 mm and more take 8pt.
    const bool small = size.height < 30;
    QString style = QStringLiteral(
        ".labels{display:flex;flex-wrap:wrap;gap:4mm}"
        ".label{box-sizing:border-box;width:%1;height:%2;padding:%3;overflow:hidden;display:flex;"
        "flex-direction:column;align-items:center;justify-content:center;text-align:center;"
        "border:1px dashed #C5CCDA;font-size:%4;line-height:1.15;color:#000}"
        ".label div{max-width:100%;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}"
        ".name{font-weight:600}.price{font-weight:700;font-size:1.2em}.bars{display:block;margin:0.6mm 0 0.8mm}")
                        .arg(width, height, millimetres(labelPadding), small ? QStringLiteral("7pt") : QStringLiteral("8pt"));
    // Three columns of 70 mm fill the 210 mm of A4, and eight rows of 37 mm with 0.5 mm above them
    // make 296.5 mm, just inside its 297 mm. Larger rows or padding would push the last row onto
    // another page. A roll instead gets a page as large as one label and a break after each.
    if (sheet)
        style += QStringLiteral("@page{size:A4;margin:0}.sheet{display:grid;grid-template-columns:repeat(3,%1);"
                                "grid-auto-rows:%2;width:210mm;margin-bottom:8mm}"
                                "@media print{body{margin:0}.sheet{margin:0;padding-top:0.5mm;break-after:page}"
                                ".label{border:0}}")
                     .arg(width, height);
    else
        style += QStringLiteral("@page{size:%1 %2;margin:0}"
                                "@media print{body{margin:0}.labels{display:block}.label{border:0;break-after:page}}")
                     .arg(width, height);
    return style;
}

// One label's markup, the same for every copy of the item.
QString labelOf(const Json &item, const LabelOrder &order, const QString &companyName, const QString &currency,
                Lang lang)
{
    const LabelSize &size = *order.size;
    const QString code = labelCode(item);
    QString label = QStringLiteral("<div class=\"label\">");
    if (order.companyName)
        label += QStringLiteral("<div class=\"company\">%1</div>").arg(html::escaped(companyName));
    label += QStringLiteral("<div class=\"name\">%1</div>").arg(html::escaped(localized(item.value("name", Json("")), lang)));
    // One more millimetre is kept free beside the padding: 40x25 gives 40 - 3 - 1 = 36 mm, while
    // 60x40 would give 56 mm and is held to 46.
    const double barWidth = std::min(size.width - 2 * labelPadding - 1, widestBars);
    // Without a drawable barcode the image is left out, and the label still carries its name and
    // code text.
    if (const std::optional<QByteArray> svg = labelBarcodeSvg(code, barWidth, size.barHeight))
        // An image of its own: the SVG stays a document apart from the page's markup.
        label += QStringLiteral("<img class=\"bars\" alt=\"\" src=\"data:image/svg+xml;base64,%1\">")
                     .arg(QString::fromLatin1(svg->toBase64()));
    label += QStringLiteral("<div class=\"code ltr\">%1</div>").arg(html::escaped(code));
    if (order.price) {
        const QString price = moneyText(toNumber(item.value("sale_price", Json(0))))
                              + (currency.isEmpty() ? QString() : u' ' + currency);
        label += QStringLiteral("<div class=\"price ltr\">%1</div>").arg(html::escaped(price));
    }
    return label + QStringLiteral("</div>");
}

} // namespace

// Both values are trimmed, so a barcode made of blanks counts as none and the sku takes its place.
QString labelCode(const Json &item)
{
    const QString barcode = textOf(item.value("barcode", Json(""))).trimmed();
    return barcode.isEmpty() ? textOf(item.value("sku", Json(""))).trimmed() : barcode;
}

LabelOrder LabelOrder::read(const Json &parameters)
{
    // Fifteen digits fit a qint64 and six fit an int, so converting a matched entry cannot
    // overflow.
    static const QRegularExpression entryPattern(QStringLiteral("^\\s*(\\d{1,15})\\s*:\\s*(\\d{1,6})\\s*$"));
    Fields fields(parameters);
    LabelOrder order;
    order.size = &sizeNamed(fields.choice("size", sizeValues()).value_or(QString()));
    order.price = fields.choice("price", {QStringLiteral("0"), QStringLiteral("1")}).value_or(QStringLiteral("1")) == u"1";
    order.companyName =
        fields.choice("company_name", {QStringLiteral("0"), QStringLiteral("1")}).value_or(QStringLiteral("0")) == u"1";

    const QString labels = fields.text("labels", Fields::Required).value_or(QString());
    qint64 total = 0;
    bool readable = true;
    for (const QString &text : labels.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entryPattern.match(text);
        if (!match.hasMatch() || match.captured(1).toLongLong() <= 0) {
            readable = false;
            break;
        }
        const qint64 itemId = match.captured(1).toLongLong();
        const int count = match.captured(2).toInt();
        // Added before entries are merged or dropped, so the limit applies to printed labels and
        // not to entries: "7:600,3:401" comes to 1001 and is refused.
        total += count;
        if (count == 0)
            continue;
        // Searching the list keeps items in the order they were first named: "7:2,3:1,7:1" becomes
        // three labels of item 7, then one of item 3.
        const auto named = std::ranges::find(order.entries, itemId, &Entry::itemId);
        if (named != order.entries.end())
            named->count += count;
        else
            order.entries.append({itemId, count});
    }
    // Tested first because the loop stops at an unreadable entry, leaving a total that covers only
    // those before it. The ok() test below keeps a missing member, already reported, from being
    // reported again as empty.
    if (!readable)
        fields.fail(QStringLiteral("labels"), {Msg::FieldChoice, {QStringLiteral("labels")}});
    else if (total > maxLabels)
        fields.fail(QStringLiteral("labels"), {Msg::FieldTooLarge, {QStringLiteral("labels"), QString::number(maxLabels)}});
    else if (order.entries.isEmpty() && fields.ok())
        fields.fail(QStringLiteral("labels"), {Msg::FieldRequired, {QStringLiteral("labels")}});
    fields.check();
    return order;
}

// Stops at the first item that is missing or has no code; the error names the labels member, not
// the item.
void LabelSheet::check(qint64 company, const Json &parameters)
{
    const LabelOrder order = LabelOrder::read(parameters);
    for (const LabelOrder::Entry &entry : order.entries) {
        const std::optional<Json> item = _records.find(company, QStringLiteral("items"), entry.itemId);
        if (!item || labelCode(*item).isEmpty())
            throw HttpError::invalid(QStringLiteral("labels"), {Msg::FieldReference, {QStringLiteral("labels")}});
    }
}

// Reads the parameters again, so it can throw the same 422 as check(). An item that has lost its
// code since then still gets a label, without bars.
QString LabelSheet::draw(qint64 company, const Json &parameters, Lang lang, bool openPrintDialog)
{
    const LabelOrder order = LabelOrder::read(parameters);
    const Json companyRecord = _companies.find(company).value_or(Json::object());
    const QString companyName = localized(companyRecord.value("name", Json("")), lang);
    const QString currency = textOf(companyRecord.value("base_currency", Json("")));

    QStringList labels;
    for (const LabelOrder::Entry &entry : order.entries) {
        // An item deleted since the link was handed out prints no labels.
        const std::optional<Json> item = _records.find(company, QStringLiteral("items"), entry.itemId);
        if (!item)
            continue;
        // The barcode is drawn once per item, however many copies follow.
        const QString label = labelOf(*item, order, companyName, currency, lang);
        for (int copy = 0; copy < entry.count; ++copy)
            labels << label;
    }

    QString body = QStringLiteral("<p class=\"no-print\"><button onclick=\"window.print()\">%1</button></p>")
                       .arg(html::escaped(translate(Msg::DocumentPrint, lang)));
    const int perSheet = order.size->perSheet;
    if (perSheet > 1) {
        // Thirty labels on a4 make two sheets, of 24 and 6: mid() simply stops at the end of the
        // list.
        for (qsizetype first = 0; first < labels.size(); first += perSheet)
            body += QStringLiteral("<div class=\"sheet\">%1</div>").arg(labels.mid(first, perSheet).join(QString()));
    } else {
        body += QStringLiteral("<div class=\"labels\">%1</div>").arg(labels.join(QString()));
    }
    // The load event waits for the images, so the bars are in place when the dialog opens.
    if (openPrintDialog)
        body += QStringLiteral("<script>window.addEventListener('load', () => window.print());</script>");
    return html::page(lang, titleIn(lang), body, pageStyle(*order.size));
}
