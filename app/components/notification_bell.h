#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QPointer>
#include <QToolButton>

#include <chrono>
#include <functional>

class AppState;
class PageStack;
class QTimer;

// The bell of the home shell's top bar: how many notifications are unread,
// asked for when it is first shown and then every ten minutes while it is
// shown (a failed request keeps the last count); shown again after a
// while, it asks at once only when the ten minutes have passed. Pressing it
// opens the notifications, and the count is asked for again when they
// close. The timer dies with the bell.
class NotificationBell : public QToolButton {
    Q_OBJECT

public:
    // `openList` builds the notifications screen the bell opens.
    NotificationBell(AppState &state, std::function<QWidget *()> openList, QWidget *parent = nullptr);

    int unread() const { return _unread; }
    // What the badge reads: nothing at 0, "99+" from 100.
    static QString badgeText(int unread);

    static std::chrono::milliseconds refreshInterval();
    // For tests, which cannot wait ten minutes.
    static void setRefreshInterval(std::chrono::milliseconds interval);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> _fetch(int generation);
    QCoro::Task<> _openList();
    PageStack *_pageStack() const;
    void _setUnread(int unread);
    void _retranslate();

    AppState &_state;
    std::function<QWidget *()> _listScreen;
    QTimer *_timer;
    int _unread = 0;
    int _generation = 0;
    QElapsedTimer _sinceAsked;
    bool _listOpen = false;
};
