#pragma once

#include "components/renewal.h"
#include "nav_menu.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AnnouncementsBar;
class AppState;
class NotificationBell;
class PageStack;
class QBoxLayout;
class Sidebar;
class SyncBanner;
class WindowWidthWatcher;

// The frame around a company's work: the menu, the content area in which the
// screens run, and the status of the whole session (synchronisation,
// notifications, language, theme, user). Wide windows get a sidebar and a top
// bar; narrow ones an app bar, a drawer and a bottom navigation.
//
// The frame is built again only when the layout or the application state
// changes, never to move between entries; the content area, the bell, the
// announcements and the synchronisation banner live as long as the shell and
// move into each new frame.
class HomeShell : public QWidget, public Renewable {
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
    // may not see does nothing; otherwise, once every open page agreed to be
    // left (at once when none holds unsaved work), the content starts afresh
    // with the entry's screen.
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

    // Follows a new interface language in place: the pages open in the
    // content area and over the window are built again with what was typed.
    QWidget *renewed() override;

private:
    QList<NavSection> _menu() const;
    QCoro::Task<> _selectOnceLeft(QString key);
    void _rebuildFrame();
    void _showCurrent();
    void _fillBreadcrumb(const QList<NavSection> &menu);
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
    QWidget *_crumbs = nullptr;
    QWidget *_bottom = nullptr;
    NotificationBell *_bell = nullptr;
    AnnouncementsBar *_announcements = nullptr;
    SyncBanner *_syncBanner = nullptr;
    WindowWidthWatcher *_width = nullptr;
};
