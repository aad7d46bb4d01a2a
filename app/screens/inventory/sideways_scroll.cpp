/*
 * Makes a scroll area report its content's height as its own, so that it scrolls only sideways.
 * Changes in the content or the scroll bar reach eventFilter, and changes of width reach
 * resizeEvent; both call updateGeometry, which makes the surrounding layout ask sizeHint again.
 */
#include "sideways_scroll.h"

#include <QEvent>
#include <QScrollBar>

SidewaysScroll::SidewaysScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
    // The content's height changes with its width (wrapped rows) and with
    // what it holds: the area follows.
    content->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

QSize SidewaysScroll::sizeHint() const
{
    const QWidget *content = widget();
    // Content is never laid out narrower than its minimum: with a viewport of 300 and a minimum of
    // 480, the height is measured for 480.
    const int width = std::max(viewport()->width(), content->minimumWidth());
    int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    if (horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->sizeHint().height();
    return {content->sizeHint().width(), height};
}

QSize SidewaysScroll::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool SidewaysScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScroll::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateGeometry();
}
