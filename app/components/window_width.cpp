#include "window_width.h"

#include <QEvent>
#include <QWidget>

int pagePadFor(int windowWidth)
{
    return windowWidth >= Breakpoints::roomyPage ? 24 : 14;
}

bool isWide(const QWidget *context)
{
    return context->window()->width() >= Breakpoints::wide;
}

int pagePad(const QWidget *context)
{
    return pagePadFor(context->window()->width());
}

WindowWidthWatcher::WindowWidthWatcher(QWidget *widget, std::function<void(int)> onResize)
    : QObject(widget), _widget(widget), _onResize(std::move(onResize))
{
    widget->installEventFilter(this);
    _attach();
}

int WindowWidthWatcher::width() const
{
    return _widget->window()->width();
}

void WindowWidthWatcher::_attach()
{
    QWidget *window = _widget->window();
    if (window == _window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    if (window != _widget)
        window->installEventFilter(this);
}

bool WindowWidthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        _attach();
        _onResize(width());
    } else if (watched == _window && event->type() == QEvent::Resize) {
        _onResize(width());
    }
    return false;
}
