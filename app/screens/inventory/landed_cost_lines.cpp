/*
 * Turns the allocation lines of a saved record into a card with a table of five columns, set in a
 * sideways scroller. The lines are filtered first, and the card then gets them together with one
 * function per column that makes a cell's widget from a line.
 */
#include "landed_cost_lines.h"

#include "components/data_card.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "sideways_scroll.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace {

// A free function has no tr() of its own. This one looks texts up in the LandedCostForm context,
// so their translations have to be filed there.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LandedCostForm)
};

// Five columns of figures stay readable only from this width; narrower
// windows scroll the table sideways instead of squeezing it.
constexpr int tableMinimumWidth = 640;

QWidget *figure(const QString &text)
{
    return new Amount(text);
}

} // namespace

QWidget *landedCostLinesSection(AppState &state, const Json &row)
{
    // Entries that are not objects are dropped. When "lines" is not an array, or nothing is left
    // of it, the result is a null pointer, which the caller has to check before placing it.
    QList<Json> lines;
    const Json &allocated = json::member(row, "lines");
    if (allocated.is_array())
        for (const Json &line : allocated)
            if (line.is_object())
                lines << line;
    if (lines.isEmpty())
        return nullptr;

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 8);
    headerRow->addWidget(new SectionTitle(Tr::tr("Allocation")));
    // The item column's function keeps a reference to the state, so the state has to outlive the
    // table.
    auto *table = new DataCard({
        .rows = lines,
        .columns = {{.label = Tr::tr("Item"),
                     .cell = [&state](const Json &line) -> QWidget * {
                         auto *name = new ThemedLabel(state.t(json::member(line, "name")));
                         name->setElided(true);
                         return name;
                     },
                     .flex = 3},
                    {.label = Tr::tr("Qty"),
                     .cell = [](const Json &line) -> QWidget * { return figure(qty(json::member(line, "qty"))); },
                     .flex = 2,
                     .end = true},
                    {.label = Tr::tr("Share"),
                     .cell = [](const Json &line) -> QWidget * { return figure(money(json::member(line, "share"))); },
                     .flex = 2,
                     .end = true},
                    {.label = Tr::tr("To inventory"),
                     .cell = [](const Json &line) -> QWidget * { return figure(money(json::member(line, "to_inventory"))); },
                     .flex = 2,
                     .end = true},
                    {.label = Tr::tr("To cost of sales"),
                     .cell = [](const Json &line) -> QWidget * { return figure(money(json::member(line, "to_cogs"))); },
                     .flex = 2,
                     .end = true}},
        .header = header,
    });
    table->setObjectName(QStringLiteral("allocationTable"));
    table->setMinimumWidth(tableMinimumWidth);

    auto *scroll = new SidewaysScroll(table);
    scroll->setObjectName(QStringLiteral("landedCostLines"));
    return scroll;
}
