/*
 * Lays items out in rows that wrap at the available width, like words in a paragraph. Measuring
 * and placing share _arrange, so heightForWidth reports the height that setGeometry will use for
 * the same width. Rows are worked out left to right and mirrored only when applied, following the
 * parent's direction. Empty items, such as hidden widgets, take no room.
 */
#include "flow_layout.h"

#include <QStyle>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int horizontalGap, int verticalGap)
    : QLayout(parent), _horizontalGap(horizontalGap), _verticalGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The widest and the tallest minimum are enough, since items can wrap to one per row.
    for (const QLayoutItem *item : _items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything: what the layout asks for when room is plenty.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        width += (width ? _horizontalGap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QWidget *owner = parentWidget();
    const Qt::LayoutDirection direction = owner ? owner->layoutDirection() : Qt::LeftToRight;
    const bool packAtEnd = alignment() & Qt::AlignTrailing;

    struct Placed {
        QLayoutItem *item;
        QRect box;  // in left-to-right terms, from the area's left edge
    };
    QList<Placed> row;
    int top = area.top();
    int rowHeight = 0;
    int x = 0;

    const auto flushRow = [&] {
        if (apply) {
            // QRect::right() is the last column inside the box, so a box at 0 that is 40 wide
            // gives 39, and 1 is added.
            const int rowWidth = row.isEmpty() ? 0 : row.last().box.right() + 1;
            const int shift = packAtEnd ? area.width() - rowWidth : 0;
            for (const Placed &placed : row) {
                // Items shorter than their row sit in its middle.
                QRect box = placed.box.translated(area.left() + shift, top);
                box.moveTop(top + (rowHeight - box.height()) / 2);
                placed.item->setGeometry(QStyle::visualRect(direction, area, box));
            }
        }
        row.clear();
    };

    for (QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint();
        // An item shrinks to the area but not below its minimum: a hint of 300 in an area of 200
        // becomes 200, or 250 if that is its minimum.
        hint.setWidth(std::max(item->minimumSize().width(), std::min(hint.width(), area.width())));
        // With an area of 100, a gap of 10 and items 40 wide, the second ends at 90 and the third
        // would end at 140, so it wraps. The first item of a row is always accepted, so an
        // overwide one leaves no blank row above it.
        if (!row.isEmpty() && x + _horizontalGap + hint.width() > area.width()) {
            flushRow();
            top += rowHeight + _verticalGap;
            rowHeight = 0;
            x = 0;
        }
        const int left = row.isEmpty() ? 0 : x + _horizontalGap;
        row.append({item, QRect(left, 0, hint.width(), hint.height())});
        x = left + hint.width();
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The loop flushes a row only when another item wraps, so the last one is placed here.
    flushRow();
    return top + rowHeight - rect.top() + contentsMargins().bottom();
}
