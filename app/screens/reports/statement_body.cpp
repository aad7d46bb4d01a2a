/*
 * Turns a report reply into widgets in two ways. For the sectioned statements, statementSections()
 * and statementResult() map the reply to plain data by report kind, and statementBody() draws that
 * data as summary cards with a panel of StatementLine rows per section. comparativeBody() skips
 * that step and reads the reply straight into cards and two grids of current, previous and change
 * figures. Totals and results are taken from the reply as they come; nothing is added up here.
 * Both paths end in column(), which stacks the finished parts.
 */
#include "statement_body.h"

#include "components/column_grid.h"
#include "components/panel.h"
#include "components/stat_card.h"
#include "components/ui.h"
#include "core/format.h"
#include "report_cells.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Gives the free functions here a tr() with the context ReportBodies, as they have no QObject
// class of their own. Translations are looked up by that context, so renaming it would leave these
// texts untranslated until the catalogues follow.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ReportBodies)
};

// The summary cards are at least this wide.
constexpr int summaryCardWidth = 200;

// Reads the theme on each call, so a repaint after a switch between light and dark already gets
// the matching shade.
QColor groupBand()
{
    const bool dark = QuibelTheme::current().brightness == Brightness::Dark;
    return tint(QColor(dark ? "#13264A" : "#F1F4F9"), 0.6);
}

// Cash-flow rows read "code  name" and carry their net as the balance.
QList<Json> cashFlowRows(const Json &reply, std::string_view section)
{
    // The rows built here carry no is_group, so StatementLine draws them as plain lines, not
    // groups. A row with code 1010, name Cash and net 250 becomes the name "1010  Cash" with the
    // balance 250.
    QList<Json> rows;
    for (const Json &row : objectsUnder(json::member(reply, "sections"), section))
        rows.append(Json{{"name", QString(json::text(json::member(row, "code")) + QStringLiteral("  ")
                                              + json::text(json::member(row, "name")))},
                         {"balance", json::member(row, "net")}});
    return rows;
}

// Rows keep the order of the reply. Only the row at index 0 is told it is the first, which keeps a
// line from being drawn right under the panel's title.
QWidget *sectionPanel(const StatementSection &section)
{
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < section.rows.size(); ++i)
        column->addWidget(new StatementLine(section.rows[i], i == 0));
    // This is the section's own total from the reply, not a sum of the rows above, so the two can
    // only agree if the server's figures do.
    auto *total = new Amount(money(section.total), section.tone, 15);
    auto *panel = new Panel({.icon = section.icon, .title = section.title, .trailing = total,
                             .child = lines, .padding = {0, 4, 0, 4}, .color = section.tone});
    panel->setObjectName(QStringLiteral("statementSection"));
    return panel;
}

// A text after a gap at the start edge; box layouts mirror the gap in
// right-to-left screens, which contents margins would not.
QWidget *indented(QWidget *content, int gap)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addSpacing(gap);
    line->addWidget(content, 1);
    return box;
}

// Lays out one grid: headers in row 0, then a line per account, then the total. The total object
// is read with the same keys as a row (current, previous, change), which lets one helper draw
// both.
QWidget *comparativePanel(const QString &title, Tone tone, const QList<Json> &rows, const Json &total)
{
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    const QStringList headers{Tr::tr("Account"), Tr::tr("Current"), Tr::tr("Comparison"), Tr::tr("Change %")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new ThemedLabel(headers[c], {.color = &ThemeColors::muted, .size = 13, .weight = 700}), 0, c,
                        c == 0 ? Qt::AlignLeading : Qt::AlignTrailing);
    // Row 0 holds the headers, so accounts start at 1. addLine holds r by reference and moves it
    // on after each line; two accounts take rows 1 and 2, and the total lands in row 3.
    int r = 1;
    const auto addLine = [&](QWidget *name, const Json &values, bool bold) {
        grid->addWidget(name, r, 0, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(numCell(json::member(values, "current"), bold), r, 1, Qt::AlignTrailing);
        grid->addWidget(numCell(json::member(values, "previous"), bold), r, 2, Qt::AlignTrailing);
        grid->addWidget(new ThemedLabel(ltr(changeText(json::member(values, "change"))), {.weight = bold ? 700 : 500}), r, 3,
                        Qt::AlignTrailing);
        ++r;
    };
    for (const Json &row : rows) {
        // Only a JSON true makes a group; null or the text "true" does not.
        const bool group = json::member(row, "is_group") == Json(true);
        auto *name = new ThemedLabel(json::text(json::member(row, "name")), {.weight = group ? 700 : 400});
        // Each level of depth moves the name 14 pixels in, so depth 2 gives 28. A group shows by
        // its bold name alone here: its figures stay in normal weight, and only the total line has
        // them bold.
        addLine(indented(name, 14 * int(toNum(json::member(row, "depth")))), row, false);
    }
    addLine(new ThemedLabel(Tr::tr("Total"), {.weight = 700}), total, true);
    // The account column takes the spare width, which keeps the three figure columns together at
    // the end.
    grid->setColumnStretch(0, 1);
    // Wide tables scroll sideways inside the panel instead of squeezing.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The table grows with the panel when there is room, but is not squeezed below its minimum
    // size, and that is when the sideways bar comes in.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(table);
    // Has to be measured after the last line is added. With the vertical bar off, a lower area
    // would cut off rows with no bar to reach them; the 16 extra pixels leave some room for the
    // sideways bar. A hint of 300 gives a minimum of 316.
    scroll->setMinimumHeight(table->sizeHint().height() + 16);
    // The selector goes through the viewport to the table inside it, so that the panel's own
    // background shows behind the figures.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The icon follows from the tone: Emerald points up and any other tone points down, so a
    // caller that changes the tone of the income panel changes its icon too.
    return new Panel({.icon = tone == Tone::Emerald ? QStringLiteral("trending_up") : QStringLiteral("trending_down"),
                      .title = title, .child = scroll, .padding = {0, 0, 0, 0},
                      .color = tone});
}

QWidget *column(QList<QWidget *> parts)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    for (QWidget *part : parts)
        layout->addWidget(part);
    // Takes up the height left over, so short reports stay at the top instead of having their
    // panels spread apart.
    layout->addStretch();
    return body;
}

} // namespace

// Maps a reply to sections in the order they are shown, for both the cards and the panels. Kinds
// other than the three handled here give an empty list.
QList<StatementSection> statementSections(ReportKind kind, const Json &reply)
{
    const auto part = [&reply](QString title, const char *rows, const char *total, Tone tone, const char *icon) {
        return StatementSection{std::move(title), objectsUnder(reply, rows), json::member(reply, total), tone,
                                QString::fromLatin1(icon)};
    };
    switch (kind) {
    case ReportKind::incomeStatement:
        return {part(Tr::tr("Income"), "income", "total_income", Tone::Emerald, "trending_up"),
                part(Tr::tr("Expenses"), "expense", "total_expense", Tone::Rose, "trending_down")};
    case ReportKind::balanceSheet:
        return {part(Tr::tr("Assets"), "assets", "total_assets", Tone::Blue, "account_balance"),
                part(Tr::tr("Liabilities"), "liabilities", "total_liabilities", Tone::Amber, "credit_card"),
                part(Tr::tr("Equity"), "equity", "total_equity", Tone::Purple, "pie_chart")};
    case ReportKind::cashFlow: {
        // Cash flow nests its figures: section totals sit under "totals" and rows under
        // "sections", both by the same key, while opening cash lies at the top of the reply.
        const Json &totals = json::member(reply, "totals");
        const auto flow = [&](QString title, const char *key, Tone tone, const char *icon) {
            return StatementSection{std::move(title), cashFlowRows(reply, key), json::member(totals, key), tone,
                                    QString::fromLatin1(icon)};
        };
        // Opening cash is a section without rows, so it gets a card and a panel with just a title
        // and an amount.
        return {flow(Tr::tr("Operating activities"), "operating", Tone::Blue, "sync_alt"),
                flow(Tr::tr("Investing activities"), "investing", Tone::Amber, "domain"),
                flow(Tr::tr("Financing activities"), "financing", Tone::Purple, "account_balance_wallet"),
                {Tr::tr("Opening cash"), {}, json::member(reply, "opening_cash"), Tone::Teal, QStringLiteral("savings")}};
    }
    default:
        return {};
    }
}

StatementResult statementResult(ReportKind kind, const Json &reply)
{
    switch (kind) {
    case ReportKind::incomeStatement:
        return {Tr::tr("Net profit"), json::member(reply, "net_profit")};
    case ReportKind::balanceSheet:
        // The amount is total_assets in both cases; only the title depends on "balanced", and only
        // a JSON true gives the check mark.
        return {json::member(reply, "balanced") == Json(true) ? Tr::tr("Balanced") + QStringLiteral(" ✓")
                                                             : Tr::tr("Total assets"),
                json::member(reply, "total_assets")};
    case ReportKind::cashFlow:
        return {Tr::tr("Closing cash"), json::member(reply, "closing_cash")};
    default:
        return {};
    }
}

Tone resultTone(const Json &amount)
{
    return toNum(amount) < 0 ? Tone::Rose : Tone::Teal;
}

QString changeText(const Json &change)
{
    // The type is tested before get<std::string>(), which throws on a value that is not a string.
    // A change of 0 is neither null nor empty, so it still gets its percent sign.
    if (change.is_null() || (change.is_string() && change.get<std::string>().empty()))
        return QStringLiteral("—");
    return json::text(change) + u'%';
}

// Cards and panels are made from the same list, so their order, titles and totals match. The
// result adds one more card at the end but no panel: an income statement has three cards over two
// panels, a cash flow five over four.
QWidget *statementBody(ReportKind kind, const Json &reply)
{
    const QList<StatementSection> sections = statementSections(kind, reply);
    const StatementResult result = statementResult(kind, reply);
    auto *summary = new StatGrid({}, summaryCardWidth);
    summary->setObjectName(QStringLiteral("statementSummary"));
    for (const StatementSection &section : sections)
        summary->addCard(
            new StatCard({.tone = section.tone, .icon = section.icon, .label = section.title, .value = money(section.total)}));
    auto *resultCard = new StatCard({.tone = resultTone(result.amount),
                                     .icon = QStringLiteral("insights"),
                                     .label = result.title,
                                     .value = money(result.amount)});
    resultCard->setObjectName(QStringLiteral("resultCard"));
    summary->addCard(resultCard);
    QList<QWidget *> parts{summary};
    for (const StatementSection &section : sections)
        parts << sectionPanel(section);
    return column(parts);
}

QWidget *comparativeBody(const Json &reply)
{
    // Both are references into the reply, so they may be used only while it lives; the widgets
    // below are given finished texts.
    const Json &net = json::member(reply, "net_profit");
    const Json &previous = json::member(reply, "previous_period");
    auto *summary = new StatGrid(
        {new StatCard({.tone = Tone::Teal,
                       .icon = QStringLiteral("insights"),
                       .label = Tr::tr("Net profit") + QStringLiteral(" · ") + Tr::tr("Current"),
                       .value = money(json::member(net, "current"))}),
         new StatCard({.tone = Tone::Blue,
                       .icon = QStringLiteral("compare_arrows"),
                       .label = Tr::tr("Comparison") + QStringLiteral(" (")
                                + ltr(json::text(json::member(previous, "from")) + QStringLiteral(" → ")
                                      + json::text(json::member(previous, "to")))
                                + u')',
                       .value = money(json::member(net, "previous"))}),
         new StatCard({.tone = Tone::Amber, .icon = QStringLiteral("percent"), .label = Tr::tr("Change %"), .value = changeText(json::member(net, "change"))})},
        summaryCardWidth);
    summary->setObjectName(QStringLiteral("comparativeSummary"));
    return column({summary,
                   comparativePanel(Tr::tr("Income"), Tone::Emerald, objectsUnder(reply, "income"),
                                    json::member(reply, "total_income")),
                   comparativePanel(Tr::tr("Expenses"), Tone::Rose, objectsUnder(reply, "expense"),
                                    json::member(reply, "total_expense"))});
}

// The indent is 16 pixels plus 18 per level of depth, so depth 0 gives 16 and depth 2 gives 52.
StatementLine::StatementLine(const Json &row, bool first, QWidget *parent)
    : QWidget(parent), _group(json::member(row, "is_group") == Json(true)), _first(first),
      _indent(16 + 18 * int(toNum(json::member(row, "depth"))))
{
    setObjectName(QStringLiteral("statementLine"));
    auto *line = new QHBoxLayout(this);
    // There are no side margins because the indent belongs to the name, not to the line; the band
    // and the thin line can then run over the full width.
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto *name = new ThemedLabel(json::text(json::member(row, "name")), {.weight = _group ? 700 : 400});
    // A long name is shortened to the space it has, so it does not push the amount out of the
    // panel.
    name->setElided(true);
    line->addWidget(indented(name, _indent), 1);
    line->addWidget(numCell(json::member(row, "balance"), _group));
    line->addSpacing(16);
}

// The band goes first and the thin line over it; the other way round, a group's band would cover
// its line. The labels are child widgets and are painted on top afterwards.
void StatementLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (_group)
        painter.fillRect(rect(), groupBand());
    if (!_first)
        painter.fillRect(QRect(0, 0, width(), 1), QuibelTheme::current().colors.border);
}
