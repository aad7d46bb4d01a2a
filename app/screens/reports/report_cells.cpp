/*
 * Builds what stands around a report table: amounts, the total band below it and the notice for a
 * list cut short. A TotalRow is given two functions that make cells rather than the cells
 * themselves, because it deletes its cells and asks for new ones when the window changes between
 * wide and narrow. It decides by dataCardUsesTable, the data cards' own rule, once at construction
 * and again from the width watcher.
 */
#include "report_cells.h"

#include "components/data_card.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/format.h"
#include "theme/quibel_theme.h"

#include <QHBoxLayout>
#include <QPainter>

QWidget *numCell(const Json &value, bool bold)
{
    auto *amount = new Amount(money(value));
    amount->setTextStyle({.weight = bold ? 700 : 500});
    return amount;
}

TotalCell totalAmount(const Json &value, int flex)
{
    return {numCell(value, true), flex, true};
}

// Copies the entries, so the result outlives the reply. A key that holds no list gives an empty
// result.
QList<Json> objectsUnder(const Json &reply, std::string_view key)
{
    QList<Json> objects;
    const Json &list = json::member(reply, key);
    if (list.is_array())
        for (const Json &entry : list)
            if (entry.is_object())
                objects.append(entry);
    return objects;
}

TotalRow::TotalRow(std::function<QList<TotalCell>()> wide, std::function<QList<TotalCell>()> narrow, QWidget *parent)
    : QWidget(parent), _wideCells(std::move(wide)), _narrowCells(std::move(narrow)), _line(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("totalRow"));
    // The same insets and gaps as a data card's rows, so the figures stand
    // under their columns.
    _line->setContentsMargins(16, 12, 16, 12);
    _line->setSpacing(12);
    _watcher = new WindowWidthWatcher(this, [this](int width) { _arrange(dataCardUsesTable(width, true)); });
    _arrange(dataCardUsesTable(_watcher->width(), true));
}

void TotalRow::_arrange(bool wide)
{
    // A width change within the same layout keeps the cells. _built lets the first call through,
    // since _wide already starts as true.
    if (_built && wide == _wide)
        return;
    _built = true;
    _wide = wide;
    while (QLayoutItem *item = _line->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<TotalCell> cells = wide ? _wideCells() : _narrowCells();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        auto *box = new QWidget;
        // Ignored takes the content's width out of the sharing, so flex decides: flex 3 beside
        // flex 1 gets three quarters of the free width.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *inner = new QHBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        // Of three cells the last goes to the end edge even without its end flag; of two it stays
        // at the start.
        const bool atEnd = cells[i].end || (cells.size() > 2 && i == cells.size() - 1);
        inner->addWidget(cells[i].widget, 0, (atEnd ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
        _line->addWidget(box, cells[i].flex);
    }
}

void TotalRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ThemeColors &colors = QuibelTheme::current().colors;
    painter.fillRect(rect(), tint(colors.primary, 0.06));
    painter.fillRect(QRect(0, 0, width(), 1), colors.border);
}

QWidget *truncationNotice(const Json &reply)
{
    // Only the boolean true counts; otherwise the caller gets null and has no widget to add.
    if (json::member(reply, "truncated") != Json(true))
        return nullptr;
    auto *notice = new ThemedLabel(TotalRow::tr("Only the first 2,000 rows are shown; the totals include every row."),
                                   {.color = &ThemeColors::muted, .weight = 600});
    notice->setObjectName(QStringLiteral("truncated"));
    notice->setWordWrap(true);
    return notice;
}

QWidget *totalLabel()
{
    return new ThemedLabel(TotalRow::tr("Total"), {.weight = 700});
}
