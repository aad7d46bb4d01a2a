#pragma once

#include "nav_menu.h"

#include <QPointer>
#include <QWidget>

class AppState;
class PageStack;
class QBoxLayout;
class Sidebar;
class WindowWidthWatcher;

// The frame around a company's work: the menu, the content area in which the
// screens run, and the status of the whole session (synchronisation,
// notifications, language, theme, user). Wide windows get a sidebar and a top
// bar; narrow ones an app bar, a drawer and a bottom navigation.
class HomeShell : public QWidget {
    Q_OBJECT

public:
    static constexpr int topBarHeight = 58;
    static constexpr int bottomBarHeight = 64;
    static constexpr int drawerWidth = 300;

    explicit HomeShell(AppState &state, QWidget *parent = nullptr);

    // Selects `key` in the shell that holds `context`, as a click in the menu
    // would.
    static void open(const QWidget *context, const QString &key);

    // The one way to change screens from the menu: a group or a key the role
    // may not see does nothing; otherwise the content starts afresh with the
    // entry's screen.
    void select(const QString &key);

    QString current() const { return _current; }
    bool compact() const { return _compact; }
    bool sidebarCollapsed() const { return _collapsed; }
    PageStack *content() const { return _content; }
    // The stack around the whole frame: pages opened from the frame itself
    // (the verification reminder, the notifications) cover the window.
    PageStack *cover() const { return _cover; }
    bool drawerOpen() const;
    void openDrawer();
    void closeDrawer();

private:
    QList<NavSection> _menu() const;
    void _rebuildFrame();
    QWidget *_desktopFrame(const QList<NavSection> &menu);
    QWidget *_compactFrame();
    QWidget *_topBar(const QList<NavSection> &menu);
    QWidget *_appBar();
    QWidget *_bottomBar();
    QWidget *_verificationBanner();
    QWidget *_languageMenu();
    QWidget *_themeButton();
    QWidget *_userMenu();
    void _addBodyTo(QBoxLayout *column);
    Sidebar *_newSidebar(const QList<NavSection> &menu, QWidget *parent);
    void _focusMenuSearch();
    void _openVerification();

    AppState &_state;
    QString _current;
    bool _collapsed = false;
    bool _compact = false;
    PageStack *_content = nullptr;
    PageStack *_cover = nullptr;
    QWidget *_holder = nullptr;  // the cover's root page, holding the frame
    QWidget *_frame = nullptr;
    QPointer<QWidget> _drawer;
    QPointer<Sidebar> _sidebar;
    WindowWidthWatcher *_width = nullptr;
};
