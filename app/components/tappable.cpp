/*
 * Gives custom-painted widgets the behaviour of a button, and rows the movement by arrow keys. A
 * Tappable subclass supplies the background; the base paints it first, then the hover or press
 * tint, then the focus ring. RowKeys watches the key presses of a set of rows through an event
 * filter and moves the focus between those that can take it, so a Tappable that is not interactive
 * is passed over. PaintedRow holds helpers for rows drawn by hand.
 */
#include "tappable.h"

#include "theme/accents.h"
#include "theme/quibel_theme.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

Tappable::Tappable(QWidget *parent) : QAbstractButton(parent)
{
    // Has the widget repainted as the mouse enters and leaves, which the hover tint in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    setInteractive(true);
}

void Tappable::setInteractive(bool interactive)
{
    _interactive = interactive;
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Tappable::setRadius(int radius)
{
    _radius = radius;
    update();
}

QSize Tappable::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(40, 40);
}

QSize Tappable::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

bool Tappable::hitButton(const QPoint &pos) const
{
    // A press that does not hit the button is ignored by it and goes on to the parent widget.
    return _interactive && QAbstractButton::hitButton(pos);
}

void Tappable::paintBackground(QPainter &) {}

TappableCard::TappableCard(QWidget *parent) : Tappable(parent)
{
    setRadius(ThemeShapes::cardRadius);
}

void TappableCard::paintBackground(QPainter &painter)
{
    const ThemeColors &colors = QuibelTheme::current().colors;
    painter.setBrush(colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius(), radius());
}

void Tappable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    if (!_interactive)
        return;
    const ThemeColors &colors = QuibelTheme::current().colors;
    // One pixel in, the two-pixel focus ring lies inside the widget: its left stroke covers 0 to
    // 2.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint(colors.primary, isDown() ? 0.10 : 0.05));
        painter.drawRoundedRect(area, _radius, _radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, _radius, _radius);
    }
}

RowKeys::RowKeys(QObject *parent) : QObject(parent) {}

void RowKeys::setRows(const QList<QWidget *> &rows)
{
    // Rows dropped from the list must stop being watched; those destroyed meanwhile have turned
    // null.
    for (const QPointer<QWidget> &row : std::as_const(_rows))
        if (row)
            row->removeEventFilter(this);
    _rows.clear();
    for (QWidget *row : rows) {
        row->installEventFilter(this);
        _rows.append(row);
    }
}

QList<QWidget *> RowKeys::_reachable() const
{
    QList<QWidget *> rows;
    // Worked out afresh at each key press, as rows may be hidden, disabled or destroyed in
    // between.
    for (const QPointer<QWidget> &row : _rows)
        if (row && row->isVisible() && row->isEnabled() && row->focusPolicy() != Qt::NoFocus)
            rows.append(row);
    return rows;
}

void RowKeys::_focus(QWidget *row, Qt::FocusReason reason)
{
    row->setFocus(reason);
    for (QWidget *ancestor = row->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(ancestor)) {
            scroll->ensureWidgetVisible(row, 0, 0);
            break;
        }
}

bool RowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QList<QWidget *> rows = _reachable();
    const qsizetype index = rows.indexOf(qobject_cast<QWidget *>(watched));
    const auto *key = static_cast<QKeyEvent *>(event);
    // Past this test the watched row is in the list, so first() and last() have something to
    // return. Shift is let through for Shift+Tab, and the keypad flag because some platforms set
    // it on arrow keys.
    if (index < 0 || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    const bool backwards = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab then goes on from the list's edge: the window's own Tab
        // handling starts from the widget that has the focus.
        if (QWidget *edge = backwards ? rows.first() : rows.last(); edge != watched)
            edge->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // Not consumed, so the key still moves the focus on from the edge: with rows 0 to 4 and
        // the focus on 1, Tab first goes to 4 and then to the widget after it.
        return false;
    case Qt::Key_Up:
        if (index > 0)
            _focus(rows[index - 1], Qt::BacktabFocusReason);
        // Consumed even on the first row, so that a surrounding scroll area does not scroll
        // instead.
        return true;
    case Qt::Key_Down:
        if (index + 1 < rows.size())
            _focus(rows[index + 1], Qt::TabFocusReason);
        return true;
    case Qt::Key_Home:
        _focus(rows.first(), Qt::BacktabFocusReason);
        return true;
    case Qt::Key_End:
        _focus(rows.last(), Qt::TabFocusReason);
        return true;
    default:
        return false;
    }
}

void PaintedRow::setTableForm(bool table)
{
    if (table == _table)
        return;
    _table = table;
    updateGeometry();
    update();
}

QSize PaintedRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

QRect PaintedRow::visual(const QRect &logical) const
{
    // Left to right this changes nothing. Right to left it mirrors: in a row 300 wide, x 10 with
    // width 50 becomes x 240.
    return QStyle::visualRect(layoutDirection(), rect(), logical);
}

void PaintedRow::paintDivider(QPainter &painter) const
{
    // The render hint and the pen stay set on the painter for whatever the caller draws next.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QuibelTheme::current().colors.border);
    painter.drawLine(0, 0, width(), 0);   // the divider above each row
}
