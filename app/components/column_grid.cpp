/*
 * Arranges widgets in equal columns whose number is worked out anew from the width at each pass.
 * The layout asks its rule for the columns, and a single routine both measures and places the
 * rows, so heightForWidth and setGeometry agree. StatGrid and FormGrid only supply a rule and gaps
 * to that layout.
 */
#include "column_grid.h"

#include <QStyle>

int statGridColumns(int width, int minCardWidth, int count)
{
    // Guards the division below and keeps the clamp's upper bound at 1 or more.
    if (count <= 0 || minCardWidth <= 0)
        return 1;
    const int fit = std::clamp(width / minCardWidth, 1, std::min(count, 6));
    // The first hit is the largest divisor. Eight cards with room for six: 4 divides 8 and 2 * 4 >
    // 6, so 4 and 4. Nine with room for six: 3 divides, but 2 * 3 is not over 6, so six stay.
    for (int divisor = fit; divisor >= 2; --divisor)
        if (count % divisor == 0)
            return 2 * divisor > fit ? divisor : fit;
    return fit;
}

int formGridColumns(int width, int minFieldWidth)
{
    if (minFieldWidth <= 0)
        return 1;
    return std::clamp(width / minFieldWidth, 1, 3);
}

double columnWidth(int width, int columns, int gap)
{
    return double(width - (columns - 1) * gap) / columns;
}

ColumnGridLayout::ColumnGridLayout(ColumnRule rule, int horizontalGap, int verticalGap, QWidget *parent)
    : QLayout(parent), _rule(std::move(rule)), _horizontalGap(horizontalGap), _verticalGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

ColumnGridLayout::~ColumnGridLayout()
{
    // A QLayout subclass owns its items; takeAt returns null once the list is empty, which ends
    // the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

int ColumnGridLayout::columnsFor(int width) const
{
    // _arrange divides by this number and steps its loop by it, so a rule's 0 must not get
    // through.
    return std::max(1, _rule(width, int(_visibleItems().size())));
}

void ColumnGridLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *ColumnGridLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QList<QLayoutItem *> ColumnGridLayout::_visibleItems() const
{
    QList<QLayoutItem *> visible;
    // A hidden widget's item counts as empty, so it takes no cell and the rest close up.
    for (QLayoutItem *item : _items)
        if (!item->isEmpty())
            visible.append(item);
    return visible;
}

int ColumnGridLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize ColumnGridLayout::minimumSize() const
{
    // The height depends on the width; parents ask heightForWidth for it.
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ColumnGridLayout::sizeHint() const
{
    const int width = minimumSize().width();
    return {width, heightForWidth(width)};
}

void ColumnGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

// Returns the full height, margins included; items are moved only when `apply` is set.
int ColumnGridLayout::_arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem *> items = _visibleItems();
    const int columns = columnsFor(area.width());
    const double cellWidth = columnWidth(area.width(), columns, _horizontalGap);
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;

    int top = area.top();
    for (qsizetype first = 0; first < items.size(); first += columns) {
        const qsizetype last = std::min(items.size(), first + columns);
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            const QLayoutItem *item = items[i];
            // Measured at the width rounded down; the box placed below is never narrower than
            // that.
            const int height = item->hasHeightForWidth() ? item->heightForWidth(int(cellWidth))
                                                         : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        if (apply) {
            for (qsizetype i = first; i < last; ++i) {
                const int column = int(i - first);
                // Both edges are rounded from exact positions, so errors do not add up. Width 500,
                // four columns, gap 14: cells of 114.5 start at 0, 129, 257 and 386, and the last
                // ends at 500.
                const int left = qRound(column * (cellWidth + _horizontalGap));
                const int right = qRound(column * (cellWidth + _horizontalGap) + cellWidth);
                const QRect box(area.left() + left, top, right - left, rowHeight);
                items[i]->setGeometry(QStyle::visualRect(direction, area, box));
            }
        }
        top += rowHeight + (last < items.size() ? _verticalGap : 0);
    }
    return top - rect.top() + contentsMargins().bottom();
}

StatGrid::StatGrid(QList<QWidget *> cards, int minCardWidth, QWidget *parent)
    : QWidget(parent),
      _layout(new ColumnGridLayout(
          [minCardWidth](int width, int count) { return statGridColumns(width, minCardWidth, count); }, 14, 14,
          this))
{
    for (QWidget *card : cards)
        addCard(card);
}

void StatGrid::addCard(QWidget *card)
{
    _layout->addWidget(card);
}

int StatGrid::columns() const
{
    return _layout->columnsFor(contentsRect().width());
}

// The rule ignores the number of fields, so a last row may stay short.
FormGrid::FormGrid(QList<QWidget *> fields, int minFieldWidth, QWidget *parent)
    : QWidget(parent),
      _layout(new ColumnGridLayout(
          [minFieldWidth](int width, int) { return formGridColumns(width, minFieldWidth); }, 16, 4, this))
{
    for (QWidget *field : fields)
        addField(field);
}

void FormGrid::addField(QWidget *field)
{
    _layout->addWidget(field);
}

int FormGrid::columns() const
{
    return _layout->columnsFor(contentsRect().width());
}
