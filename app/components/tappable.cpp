#include "tappable.h"

#include "theme/accents.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

Tappable::Tappable(QWidget *parent) : QAbstractButton(parent)
{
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

void Tappable::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own key; Enter activates cards and rows too, as
    // it does links and list entries elsewhere.
    if (_interactive && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool Tappable::hitButton(const QPoint &pos) const
{
    return _interactive && QAbstractButton::hitButton(pos);
}

void Tappable::paintBackground(QPainter &) {}

void Tappable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    if (!_interactive)
        return;
    const ThemeColors &colors = QuibelTheme::current().colors;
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
