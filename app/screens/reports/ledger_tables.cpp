/*
 * Builds the report bodies for the trial balance, the aging of contacts' balances and the stock on
 * hand. Each function describes its table as DataCardOptions, with columns for the wide layout and
 * a compactRow for narrow windows, and makes a TotalRow to match. tableWithTotal then stacks the
 * truncation notice, the card and the band into one widget. Column flex values and the weights of
 * the wide total cells are set separately and must agree, or the totals no longer stand under
 * their columns. The callbacks hold copies of the data they read, since they outlive the call.
 */
#include "ledger_tables.h"

#include "components/badge.h"
#include "components/data_card.h"
#include "components/initials.h"
#include "components/ui.h"
#include "core/format.h"
#include "report_cells.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Must keep the context name "ReportBodies", which the QT_TRANSLATE_NOOP entries in agingBody
// repeat; with another name their labels would not be found in the translations.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ReportBodies)
};

const QColor overdueRed("#E11D48");
const QColor creditRed("#A0053E");
const QColor lowStockAmber("#D97706");

QString textOf(const Json &row, std::string_view key)
{
    return json::text(json::member(row, key));
}

// A data card over its total band, as one widget, under the notice of a
// list the service cut short.
QWidget *tableWithTotal(const Json &reply, DataCardOptions options, TotalRow *total)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A null notice means there is nothing to announce, and then the gap below it is left out too.
    if (QWidget *notice = truncationNotice(reply)) {
        column->addWidget(notice);
        column->addSpacing(10);
    }
    // Has to come before the options are moved into the card. A caller that sets its own empty
    // widget keeps it.
    if (!options.empty)
        options.empty = new EmptyState(QStringLiteral("inbox"), Tr::tr("Nothing to show for this period"));
    auto *card = new DataCard(std::move(options));
    // As tall as its rows: the band follows the last of them.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(card);
    column->addWidget(total);
    // Takes the spare height, so the card and its band stay together at the top.
    column->addStretch();
    return body;
}

// A tile for narrow windows: what leads, then the figures stacked at the end.
QWidget *compactTile(QList<QWidget *> leading, QList<QWidget *> figures)
{
    auto *tile = new QWidget;
    auto *line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    // Only the last leading widget stretches. In a tile with a tag and a name, the tag keeps its
    // size and the name takes the rest, pushing the figures to the end.
    for (QWidget *part : leading)
        line->addWidget(part, part == leading.back() ? 1 : 0);
    auto *end = new QVBoxLayout;
    for (QWidget *figure : figures)
        end->addWidget(figure, 0, Qt::AlignTrailing);
    line->addLayout(end);
    return tile;
}

QWidget *nameCell(const Json &row, int weight = 600)
{
    auto *name = new ThemedLabel(textOf(row, "name"), {.weight = weight});
    // A long name is shortened to fit its column and does not force the column wider.
    name->setElided(true);
    return name;
}

// The contact's initials and name, as aging rows lead.
QWidget *contactCell(const Json &row, int badgeSize)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new Initials(textOf(row, "name"), badgeSize));
    line->addWidget(nameCell(row), 1);
    return cell;
}

QWidget *stockIcon(const Json &row)
{
    // Only a JSON true counts as low; a missing or null flag keeps the primary colour.
    const bool low = json::member(row, "low") == Json(true);
    return new IconTile(QStringLiteral("inventory_2"), 32, low ? ColorRef(lowStockAmber) : ColorRef(&ThemeColors::primary));
}

} // namespace

QWidget *trialBalanceBody(const Json &reply)
{
    const Json &totals = json::member(reply, "totals");
    // Makes the cell callback for one amount column. Storing the bare key pointer works because
    // the callers pass string literals, which live as long as the program.
    const auto num = [](const char *key, bool bold = false) {
        return [key, bold](const Json &row) { return numCell(json::member(row, key), bold); };
    };
    DataCardOptions options{
        .rows = objectsUnder(reply, "rows"),
        .columns = {{.label = Tr::tr("Code"), .cell = [](const Json &row) { return new NumberTag(textOf(row, "code")); },
                     .flex = 2},
                    {.label = Tr::tr("Account"), .cell = [](const Json &row) { return nameCell(row); }, .flex = 4},
                    {.label = Tr::tr("Debit"), .cell = num("debit"), .flex = 3, .end = true},
                    {.label = Tr::tr("Credit"), .cell = num("credit"), .flex = 3, .end = true},
                    {.label = Tr::tr("Balance") + u' ' + Tr::tr("Debit"), .cell = num("closing_debit", true), .flex = 3,
                     .end = true},
                    {.label = Tr::tr("Balance") + u' ' + Tr::tr("Credit"), .cell = num("closing_credit", true), .flex = 3,
                     .end = true}},
        .compactRow = [](const Json &row) {
            // Zero sides are dropped: a row with a closing debit of 120 and a closing credit of 0
            // shows one figure, marked as debit. A row with both at 0 shows its code and name
            // alone.
            QList<QWidget *> figures;
            if (toNum(json::member(row, "closing_debit")) != 0)
                figures << new Amount(money(json::member(row, "closing_debit")) + u' ' + Tr::tr("Debit"));
            if (toNum(json::member(row, "closing_credit")) != 0)
                figures << new Amount(money(json::member(row, "closing_credit")) + u' ' + Tr::tr("Credit"), creditRed);
            return compactTile({new NumberTag(textOf(row, "code")), nameCell(row)}, figures);
        },
    };
    // The weights 2, 4, 3, 3, 3, 3 repeat the column flex values above, with a blank widget
    // holding the place of the code column. Capturing totals copies the object itself, although
    // the name is a reference into the reply. The second, shorter set carries only the closing
    // debit.
    auto *total = new TotalRow(
        [totals] {
            return QList<TotalCell>{{new QWidget, 2},
                                    {totalLabel(), 4},
                                    totalAmount(json::member(totals, "debit"), 3),
                                    totalAmount(json::member(totals, "credit"), 3),
                                    totalAmount(json::member(totals, "closing_debit"), 3),
                                    totalAmount(json::member(totals, "closing_credit"), 3)};
        },
        [totals] { return QList<TotalCell>{{totalLabel(), 1}, totalAmount(json::member(totals, "closing_debit"), 1)}; });
    return tableWithTotal(reply, std::move(options), total);
}

bool isOverdueAmount(std::string_view bucket, const Json &value)
{
    // Amounts not yet due and the row's total never count as overdue, and neither does zero or a
    // negative balance. For example, 50 in "31_60" is overdue, while -50 there or 50 in "total" is
    // not.
    return bucket != "current" && bucket != "total" && toNum(value) > 0;
}

QWidget *agingBody(const Json &reply)
{
    // The list is built once, so it holds untranslated texts that are only marked for translation;
    // the loop below translates them on each call and so follows the current language. The order
    // has to match agingBuckets, which the total band walks.
    static const QList<std::pair<const char *, const char *>> labels{
        {"current", QT_TRANSLATE_NOOP("ReportBodies", "Not due")},
        {"1_30", QT_TRANSLATE_NOOP("ReportBodies", "1-30 days")},
        {"31_60", QT_TRANSLATE_NOOP("ReportBodies", "31-60 days")},
        {"61_90", QT_TRANSLATE_NOOP("ReportBodies", "61-90 days")},
        {"over_90", QT_TRANSLATE_NOOP("ReportBodies", "Over 90 days")},
        {"total", QT_TRANSLATE_NOOP("ReportBodies", "Total")}};
    QList<Col> columns{{.label = Tr::tr("Contact"), .cell = [](const Json &row) { return contactCell(row, 30); }, .flex = 4}};
    for (const auto &[key, label] : labels) {
        // The comparison goes through string_view because comparing two char pointers would
        // compare addresses, not text.
        const bool total = std::string_view(key) == "total";
        columns << Col{.label = Tr::tr(label),
                       .cell = [key, total](const Json &row) -> QWidget * {
                           const Json &value = json::member(row, key);
                           auto *amount = new Amount(money(toNum(value)));
                           // Overdue amounts turn red bucket by bucket. The total column stays in
                           // the text colour and stands out by its weight instead.
                           amount->setTextStyle({.color = isOverdueAmount(key, value) ? ColorRef(overdueRed)
                                                                                      : ColorRef(&ThemeColors::text),
                                                 .weight = total ? 700 : 500});
                           return amount;
                       },
                       .flex = 2,
                       .end = true};
    }
    DataCardOptions options{
        .rows = objectsUnder(reply, "rows"),
        .columns = columns,
        .compactRow = [](const Json &row) {
            // A narrow tile has room for the contact's total only; the split into buckets is left
            // to the wide layout.
            return compactTile({new Initials(textOf(row, "name"), 32), nameCell(row)},
                               {new Amount(money(json::member(row, "total")))});
        },
    };
    const Json &totals = json::member(reply, "totals");
    auto *total = new TotalRow(
        [totals] {
            // The label takes 4 like the contact column, and each bucket takes 2 like its own
            // column.
            QList<TotalCell> cells{{totalLabel(), 4}};
            for (const char *bucket : agingBuckets)
                cells << totalAmount(json::member(totals, bucket), 2);
            return cells;
        },
        [totals] { return QList<TotalCell>{{totalLabel(), 1}, totalAmount(json::member(totals, "total"), 1)}; });
    return tableWithTotal(reply, std::move(options), total);
}

QWidget *stockBody(const Json &reply)
{
    // Shared by the wide cell and the compact tile, so both show the same quantity text. They
    // capture it by value because they run after this function has returned.
    const auto onHand = [](const Json &row) { return qty(json::member(row, "qty")); };
    DataCardOptions options{
        .rows = objectsUnder(reply, "rows"),
        .columns = {{.label = Tr::tr("Item"),
                     .cell = [](const Json &row) -> QWidget * {
                         auto *cell = new QWidget;
                         auto *line = new QHBoxLayout(cell);
                         line->setContentsMargins(0, 0, 0, 0);
                         line->setSpacing(10);
                         line->addWidget(stockIcon(row));
                         line->addWidget(nameCell(row), 1);
                         return cell;
                     },
                     .flex = 5},
                    {.label = Tr::tr("On hand"),
                     .cell = [onHand](const Json &row) -> QWidget * {
                         auto *cell = new QWidget;
                         auto *line = new QHBoxLayout(cell);
                         line->setContentsMargins(0, 0, 0, 0);
                         line->setSpacing(8);
                         line->addWidget(new ThemedLabel(ltr(onHand(row))));
                         if (json::member(row, "low") == Json(true))
                             line->addWidget(new SoftBadge(Tr::tr("Items below reorder level"), lowStockAmber));
                         // Keeps the quantity and its badge together at the start of the cell;
                         // without it they would spread over the column's width.
                         line->addStretch();
                         return cell;
                     },
                     .flex = 3},
                    {.label = Tr::tr("Total"),
                     .cell = [](const Json &row) { return numCell(json::member(row, "value")); },
                     .flex = 2,
                     .end = true}},
        .compactRow = [onHand](const Json &row) {
            // Name and quantity go into one widget so that they count as the last leading part,
            // the one compactTile lets stretch.
            auto *name = new QWidget;
            auto *lines = new QVBoxLayout(name);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(nameCell(row));
            lines->addWidget(new Sub(Tr::tr("On hand") + QStringLiteral(": ") + ltr(onHand(row))));
            return compactTile({stockIcon(row), name}, {new Amount(money(json::member(row, "value")))});
        },
    };
    // The grand total is read from "total" in the reply itself, not from a "totals" object as in
    // the other two reports. With just a label and one figure, the same cells serve for both
    // arguments of the TotalRow.
    const auto cells = [reply] {
        return QList<TotalCell>{{totalLabel(), 1}, totalAmount(json::member(reply, "total"), 1)};
    };
    auto *total = new TotalRow(cells, cells);
    return tableWithTotal(reply, std::move(options), total);
}
