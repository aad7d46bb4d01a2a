/*
 * Prepares the application's window on a chosen screen and shows it. On Windows the native handle
 * is created early, so that placement, theme and cloaking are applied before the window is shown.
 * Two helpers then stay active: one passes native messages on, the other lifts the cloak after the
 * first update.
 */
#include "host_window.h"
#include "host_rules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include "windows/win_host.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>
#endif

namespace {

// Clamps the point into each screen's area and compares squared distances, so a screen that
// contains the point scores 0. On a tie the earlier screen wins; with no screens the result is the
// null primary screen.
QScreen *screenNearest(const QPoint &point)
{
    QScreen *nearest = QGuiApplication::primaryScreen();
    qint64 best = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                            std::clamp(point.y(), area.top(), area.bottom()));
        const qint64 distance = qint64(inside.x() - point.x()) * (inside.x() - point.x())
                                + qint64(inside.y() - point.y()) * (inside.y() - point.y());
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

#ifdef Q_OS_WIN
// Hands the window's own messages to the Windows layer; the toolkit still gets them all.
class WindowMessages : public QAbstractNativeEventFilter {
public:
    explicit WindowMessages(HWND window) : _window(window) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG") {
            const auto *msg = static_cast<const MSG *>(message);
            // The filter is installed on the whole application, so messages for other windows are
            // passed over here.
            if (msg->hwnd == _window)
                host::win::observeMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        }
        return false;
    }

private:
    HWND _window;
};

// Uncloaks the window once the toolkit has painted and flushed its first frame.
class FirstFrame : public QObject {
public:
    // Being a child of the window, the object is freed with it even if no frame is ever drawn.
    FirstFrame(QWidget &window, HWND handle) : QObject(&window), _handle(handle) { window.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            watched->removeEventFilter(this);
            // The event arrives before the widget has handled it. The zero timer waits for the
            // event loop, by which time the painting is done, and is dropped if this object dies
            // first.
            QTimer::singleShot(0, this, [this] {
                host::win::setCloaked(_handle, false);
                deleteLater();
            });
        }
        return false;
    }

private:
    HWND _handle;
};
#endif

} // namespace

bool showHostWindow(QWidget &window)
{
    const host::Rect logical = host::initialWindow;
    QScreen *screen = screenNearest(QPoint(logical.x, logical.y));
    if (!screen) {
        std::fputs("Failed to create the window: there is no screen to show it on.\n", stderr);
        return false;
    }
    window.setWindowTitle(QStringLiteral("Quibelar"));
    window.setScreen(screen);
    window.move(logical.x, logical.y);
    window.resize(logical.width, logical.height);
#ifdef Q_OS_WIN
    // Asking for the id forces the native window into existence while it is still hidden.
    const auto handle = reinterpret_cast<HWND>(window.winId());
    host::win::placeOnNearestMonitor(handle, logical);
    host::win::applyTitleBarTheme(handle);
    // Static because the application keeps a pointer to the filter after this function returns.
    static WindowMessages messages(handle);
    QCoreApplication::instance()->installNativeEventFilter(&messages);
    // Must come before show(): a cloaked window can be shown and painted without appearing on the
    // screen.
    host::win::setCloaked(handle, true);
    new FirstFrame(window, handle);
#endif
    window.show();
    return true;
}
