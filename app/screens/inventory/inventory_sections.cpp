/*
 * Builds the read-only line lists of a stock count and of an opening balance straight from the
 * record's JSON. Both sections walk the record's "lines", skip entries that are not objects, and
 * feed a DenseLines list with a title, a muted second line and a widget for the figure. The
 * finished list then becomes the child of a Panel, which is returned without a parent for the
 * caller to place. Nothing is kept afterwards, so a changed record needs a new section.
 */
#include "inventory_sections.h"

#include "components/panel.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "difference_cell.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives the free functions here a tr() of their own. The name is the context under which
// translations are looked up, so changing it would lose them.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(InventoryLines)
};

const Json &linesOf(const Json &row)
{
    // A record without a proper list reads as one with no lines. The fallback is static because a
    // reference to it is returned.
    static const Json none = Json::array();
    const Json &lines = json::member(row, "lines");
    return lines.is_array() ? lines : none;
}

// The line's name in the interface language, else "#" and the id it names.
QString lineName(const AppState &state, const Json &line, const char *idKey)
{
    // A null name never reaches the translation. With no name to show, an item_id of 42 appears as
    // "#42".
    const Json &name = json::member(line, "name");
    const QString shown = name.is_null() ? QString() : state.t(name);
    return shown.isEmpty() ? ltr(u'#' + json::text(json::member(line, idKey))) : shown;
}

// One dense line: the name, a muted line under it and a figure at the end.
class DenseLines {
public:
    // The list widget starts without a parent. This class does not delete it, so whoever calls
    // widget() has to give it one, as both sections do through the panel.
    DenseLines() : _list(new QWidget), _layout(new QVBoxLayout(_list))
    {
        _layout->setContentsMargins(0, 0, 0, 0);
        _layout->setSpacing(0);
    }

    void add(const QString &title, const QString &second, QWidget *end)
    {
        // The divider goes before each row but the first, so three rows get two dividers and none
        // hangs at the end.
        if (_layout->count() > 0) {
            auto *divider = new QFrame;
            divider->setProperty("role", "divider");
            divider->setFixedHeight(1);
            _layout->addWidget(divider);
        }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("line"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 6, 0, 6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new ThemedLabel(title, {.weight = 600});
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(name);
        texts->addWidget(new Sub(second));
        // The texts take the spare width, which pushes the figure to the row's end.
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(end);
        _layout->addWidget(row);
    }

    QWidget *widget() const { return _list; }

private:
    QWidget *_list;
    QVBoxLayout *_layout;
};

QString labelled(const QString &label, const QString &value)
{
    return label + QStringLiteral(": ") + value;
}

} // namespace

QWidget *stockCountLinesSection(AppState &state, const Json &row)
{
    DenseLines lines;
    for (const Json &line : linesOf(row)) {
        if (!line.is_object())
            continue;
        const Json &book = json::member(line, "system_qty");
        const Json &counted = json::member(line, "counted_qty");
        auto *difference = new DifferenceCell;
        // The cell takes the counted figure as text, since it also serves counts being typed. A
        // text that is not a number leaves it empty.
        difference->setCount(book, json::text(counted));
        lines.add(lineName(state, line, "item_id"),
                  labelled(Tr::tr("Book qty"), ltr(qty(book))) + QStringLiteral(" · ") +
                      labelled(Tr::tr("Counted"), ltr(qty(counted))),
                  difference);
    }
    // Surplus and shortage values are shown for a posted count alone; in other states the subtitle
    // stays empty.
    const bool posted = json::member(row, "status") == "posted";
    auto *panel = new Panel({.icon = QStringLiteral("fact_check"),
                             .title = Tr::tr("Items"),
                             .subtitle = posted ? labelled(Tr::tr("Surplus"), ltr(money(json::member(row, "gain_value")))) +
                                                      QStringLiteral(" · ") +
                                                      labelled(Tr::tr("Shortage"), ltr(money(json::member(row, "loss_value"))))
                                                : QString(),
                             .child = lines.widget()});
    panel->setObjectName(QStringLiteral("stockCountLines"));
    return panel;
}

QWidget *openingBalanceLinesSection(AppState &state, const Json &row)
{
    // The kind is read once from the record and applies to each of its lines, as well as to the
    // panel's icon and title.
    const bool stock = json::member(row, "kind") == "stock";
    DenseLines lines;
    for (const Json &line : linesOf(row)) {
        if (!line.is_object())
            continue;
        if (stock) {
            lines.add(lineName(state, line, "item_id"),
                      labelled(Tr::tr("Qty"), ltr(qty(json::member(line, "qty")))) + QStringLiteral(" · ") +
                          labelled(Tr::tr("Cost"), ltr(money(json::member(line, "unit_cost")))),
                      new Amount(money(json::member(line, "value"))));
            continue;
        }
        // Any side other than "payable", a missing one included, reads as a debit.
        QString side = json::member(line, "side") == "payable" ? Tr::tr("Credit (we owe)") : Tr::tr("Debit (owed to us)");
        if (const QString number = json::text(json::member(line, "number")); !number.isEmpty())
            side += QStringLiteral(" · ") + ltr(number);
        // The fallback id follows the line itself: without a contact_id the "#" name is made from
        // item_id.
        lines.add(lineName(state, line, json::member(line, "contact_id").is_null() ? "item_id" : "contact_id"), side,
                  new Amount(money(json::member(line, "amount"))));
    }
    auto *panel = new Panel({.icon = stock ? QStringLiteral("inventory_2") : QStringLiteral("people"),
                             .title = stock ? Tr::tr("Opening stock") : Tr::tr("Customers & suppliers"),
                             .subtitle = labelled(Tr::tr("Total"), ltr(money(json::member(row, "total")))),
                             .child = lines.widget()});
    panel->setObjectName(QStringLiteral("openingBalanceLines"));
    return panel;
}
