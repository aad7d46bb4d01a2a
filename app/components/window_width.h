#pragma once

// Layout by the width of the window, in logical pixels. Every rule that
// depends on it is checked again whenever the window is resized.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace Breakpoints {
inline constexpr int wide = 1000;      // the home shell's desktop layout
inline constexpr int tableRows = 760;  // tables below it draw compact rows
inline constexpr int roomyPage = 700;  // page margins grow from here
} // namespace Breakpoints

int pagePadFor(int windowWidth);

// Whether the window holding `context` is at least 1000 wide.
bool isWide(const QWidget *context);
// The horizontal page margin for the window holding `context`: 24, or 14 below 700.
int pagePad(const QWidget *context);

// Calls `onResize` with the width of the window that holds `widget` whenever
// that window is resized, and when the widget comes to be shown in a window
// (it may be built before it has one).
class WindowWidthWatcher : public QObject {
public:
    WindowWidthWatcher(QWidget *widget, std::function<void(int width)> onResize);

    int width() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _attach();

    QWidget *_widget;
    QPointer<QWidget> _window;
    std::function<void(int)> _onResize;
};
