/*
 * Puts together the window a signed-in user works in and swaps its frame between a wide and a
 * narrow layout. The menu is built from the application state on each request, and a chosen key
 * passes through one coroutine that asks the open pages, sets the current key, replaces the
 * content and refreshes the marks. A change of state or a crossing of the width breakpoint
 * discards the frame and builds another around the long-lived widgets, which must be taken out of
 * the old one first. Clicks that would destroy the clicked widget are queued, so that its handler
 * returns before the widget goes.
 */
#include "home_shell.h"

#include "screens/notifications_screen.h"
#include "screens/resources/ref_source.h"

#include "components/announcements_bar.h"
#include "components/initials.h"
#include "components/notification_bell.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/app_state.h"
#include "screen_directory.h"
#include "screens/verification_screen.h"
#include "sidebar.h"
#include "sync_status.h"
#include "theme/icons.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Fixed rather than taken from the theme, so the verification reminder keeps its hue in light and
// dark.
const QColor amber("#D97706");

// The menu of a narrow window: the sidebar sliding in from the start edge
// over a veil; clicking the veil or pressing Escape closes it.
class Drawer : public QWidget {
public:
    // Takes over the panel as a child, so it is destroyed together with the drawer. The parent
    // must not be null: its size is read here, and it is watched because no layout resizes the
    // drawer along with it.
    Drawer(QWidget *panel, QWidget *parent) : QWidget(parent), _panel(panel)
    {
        setObjectName(QStringLiteral("drawer"));
        _panel->setParent(this);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }

protected:
    // Returning false lets the parent handle its own resize, and everything else, as usual; the
    // drawer only copies the new size.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void resizeEvent(QResizeEvent *) override
    {
        // A window narrower than the panel's normal width gets a panel as wide as itself. Under a
        // right-to-left layout the panel sits at the far side: in a window 500 wide it starts at
        // 500 - 300 = 200.
        const int width = std::min(HomeShell::drawerWidth, this->width());
        _panel->setGeometry(isRightToLeft() ? this->width() - width : 0, 0, width, height());
    }

    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), scrimColor()); }

    void mousePressEvent(QMouseEvent *) override { close(); }

    // Needs keyboard focus in the drawer or in a child that ignores the key, which is why
    // openDrawer focuses it. Other keys go to the base class, which passes them on to the parent.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    QWidget *_panel;
};

QWidget *strip(QWidget *parent, int height, bool borderBelow)
{
    auto *bar = new QFrame(parent);
    bar->setFixedHeight(height);
    bar->setObjectName(QStringLiteral("shellBar"));
    // The rule names the object, so labels and frames inside the bar do not take on its background
    // and border. Colours are written into the text as they are now; a new theme needs a new
    // strip.
    bar->setStyleSheet(QStringLiteral("QFrame#shellBar { background: %1; border: none; %2 }")
                           .arg(QuibelTheme::current().colors.pageBackground.name(),
                                borderBelow ? QStringLiteral("border-bottom: 1px solid %1;")
                                                  .arg(QuibelTheme::current().colors.border.name())
                                            : QStringLiteral("border-top: 1px solid %1;")
                                                  .arg(QuibelTheme::current().colors.border.name())));
    return bar;
}

// A destination of the bottom navigation: icon over label.
class Destination : public Tappable {
public:
    // The highlight is settled at construction through colour and weight, with no way to change it
    // later; _showCurrent therefore replaces the whole bar when the current entry changes.
    Destination(const QString &icon, const QString &label, bool highlighted, QWidget *parent) : Tappable(parent)
    {
        setAccessibleName(label);
        setRadius(ThemeShapes::fieldRadius);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(4, 6, 4, 6);
        column->setSpacing(2);
        const ColorRef color = highlighted ? ColorRef(&ThemeColors::primary) : ColorRef(&ThemeColors::muted);
        auto *glyph = new IconView(icon, 22, color, this);
        column->addWidget(glyph, 0, Qt::AlignHCenter);
        auto *text = new ThemedLabel(label, {.color = color, .size = 12, .weight = highlighted ? 600 : 400}, this);
        text->setAlignment(Qt::AlignHCenter);
        text->setElided(true);
        column->addWidget(text);
        setProperty("highlighted", highlighted);
    }
};

} // namespace

// Works from the inside out: the lasting widgets and the first page come first, the frame last,
// because _rebuildFrame reparents those widgets and reads the width watcher.
HomeShell::HomeShell(AppState &state, QWidget *parent) : QWidget(parent), _state(state)
{
    setObjectName(QStringLiteral("homeShell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Set before the menu lookup and the first frame, which both read it. Cashiers start at the
    // point of sale, other roles on the dashboard.
    _current = _state.role() == u"cashier" ? QStringLiteral("pos") : QStringLiteral("dashboard");
    // The frame sits in a holder that is the root page of this stack, so it can be replaced while
    // pages pushed over it stay open.
    _cover = new PageStack(this);
    _cover->setObjectName(QStringLiteral("cover"));
    _holder = new QWidget(_cover);
    auto *holderLayout = new QVBoxLayout(_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    _cover->setRoot(_holder);
    layout->addWidget(_cover);

    _content = new PageStack(this);
    _content->setObjectName(QStringLiteral("content"));
    // Whatever a page holds, the window's minimum size stays the frame's:
    // pages scroll inside the room they are given.
    _content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _bell = new NotificationBell(_state, [this] { return new NotificationsScreen(_state); }, this);
    _announcements = new AnnouncementsBar(_state, this);
    _syncBanner = new SyncBanner(_state.sync(), this);
    // Pickers offer what the last synchronisation brought.
    clearRefCacheOnPull(_state.sync(), this);
    // If the role's menu lacks the starting key, or the key names a group, the content area is
    // left without a root page.
    if (const std::optional<NavEntry> start = _find(_menu(), _current); start && !start->isGroup())
        _content->setRoot(start->builder());

    // Resizing on one side of the breakpoint changes nothing; the frame is rebuilt only when the
    // window crosses it. _compact still holds the layout of the present frame at this point, as
    // _rebuildFrame is what updates it.
    _width = new WindowWidthWatcher(this, [this](int width) {
        if ((width < Breakpoints::wide) != _compact)
            _rebuildFrame();
    });
    _compact = _width->width() < Breakpoints::wide;
    // The check also protects _appBar, which dereferences the company without looking.
    connect(&_state, &AppState::changed, this, [this] {
        // Leaving the company takes the shell away; nothing to redraw then.
        if (_state.company())
            _rebuildFrame();
    });
    // Owned by the shell and not by a frame, so it survives each rebuild.
    auto *search = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(search, &QShortcut::activated, this, &HomeShell::_focusMenuSearch);
    _rebuildFrame();
}

// Climbs from the context widget itself through its parents to the nearest shell. With a null
// context, or one outside a shell, nothing happens. The cast is needed because selecting changes a
// shell found through a const pointer.
void HomeShell::open(const QWidget *context, const QString &key)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget())
        if (auto *shell = qobject_cast<HomeShell *>(const_cast<QWidget *>(widget)))
            return shell->select(key);
}

// Built anew on each call and not cached, so a change of role or state shows at the next lookup.
QList<NavSection> HomeShell::_menu() const
{
    return buildMenu(_state, screenDirectory(_state));
}

void HomeShell::select(const QString &key)
{
    // The task is dropped on purpose: a QCoro task starts at once and carries on after its handle
    // is gone, so the caller does not wait for the pages' answer.
    _selectOnceLeft(key);
}

// The key is taken by value because the coroutine may be suspended while a page asks the user, and
// a reference could be dangling by then. Choosing the current entry again is not filtered out: it
// builds the screen afresh.
QCoro::Task<> HomeShell::_selectOnceLeft(QString key)
{
    const std::optional<NavEntry> entry = _find(_menu(), key);
    if (!entry || entry->isGroup())
        co_return;
    // Pages holding unsaved work are asked first; without any, this goes on
    // at once.
    const QPointer<HomeShell> self(this);
    // The shell can be destroyed during the wait, so the guard is tested after the await and
    // before a member is touched. A refusal leaves the current key, the page and an open drawer as
    // they were.
    if (!co_await _content->mayLeave() || !self)
        co_return;
    _current = key;
    closeDrawer();
    _content->setRoot(entry->builder());
    _showCurrent();
}

// Refreshes the marks without a new frame. Breadcrumb and bottom bar are null in the layout that
// lacks them; in a narrow window the sidebar belongs to the drawer, which has just been closed,
// and is skipped.
void HomeShell::_showCurrent()
{
    if (_sidebar && !_compact)
        _sidebar->setCurrent(_current);
    if (_crumbs)
        _fillBreadcrumb(_menu());
    if (_bottom) {
        QWidget *old = _bottom;
        _bottom = _bottomBar();
        // replaceWidget hands back the old layout item, which is the caller's to delete. The old
        // bar itself is not deleted by this, hence the separate hiding and deferred deletion
        // below.
        delete _frame->layout()->replaceWidget(old, _bottom);
        _bottom->show();
        old->hide();
        old->deleteLater();
    }
}

QWidget *HomeShell::renewed()
{
    const std::optional<NavEntry> entry = _find(_menu(), _current);
    // An entry that has left the menu, or is a group, yields an empty function in place of a
    // builder. The shell itself is kept, so it returns itself.
    _content->renewPages(entry && !entry->isGroup() ? entry->builder : std::function<QWidget *()>());
    _cover->renewPages();
    return this;
}

bool HomeShell::drawerOpen() const
{
    // A closed drawer is hidden first and deleted later, so for a moment the pointer is still set;
    // visibility tells the two states apart.
    return _drawer && _drawer->isVisible();
}

void HomeShell::openDrawer()
{
    if (drawerOpen())
        return;
    // The sidebar is created without a parent because the drawer adopts it. Closing deletes both,
    // and the guarded pointers to them then become null.
    _drawer = new Drawer(_newSidebar(_menu(), nullptr), this);
    _drawer->setAttribute(Qt::WA_DeleteOnClose);
    _drawer->show();
    _drawer->raise();
    _drawer->setFocus();
}

void HomeShell::closeDrawer()
{
    if (_drawer)
        _drawer->close();
}

Sidebar *HomeShell::_newSidebar(const QList<NavSection> &menu, QWidget *parent)
{
    auto *sidebar = new Sidebar(_state, menu, _current, parent);
    // The menu can be rebuilt from its own click; selection waits for the
    // click to finish.
    connect(sidebar, &Sidebar::selected, this,
            [this](const QString &key) { QMetaObject::invokeMethod(this, [this, key] { select(key); }, Qt::QueuedConnection); });
    // Points at the newest sidebar, whether it stands in the wide frame or in the drawer; the
    // search shortcut relies on that.
    _sidebar = sidebar;
    return sidebar;
}

// Makes a sidebar available before focusing its field: narrow windows open the drawer, and a
// collapsed one is brought back. The rebuild is direct here, not queued, because the new sidebar
// is needed in the lines that follow.
void HomeShell::_focusMenuSearch()
{
    if (_compact) {
        openDrawer();
    } else if (_collapsed) {
        _collapsed = false;
        _rebuildFrame();
    }
    if (_sidebar) {
        _sidebar->searchField()->setFocus(Qt::ShortcutFocusReason);
        _sidebar->searchField()->selectAll();
    }
}

void HomeShell::_rebuildFrame()
{
    const QList<NavSection> menu = _menu();
    // Must be read before _compact is updated, since the old value tells whether the sidebar
    // belongs to a wide frame. What the drawer's sidebar remembers is not carried over.
    const std::optional<Sidebar::Memory> memory = _sidebar && !_compact ? std::optional(_sidebar->memory()) : std::nullopt;
    _compact = _width->width() < Breakpoints::wide;
    if (!_compact)
        closeDrawer();
    // What lives as long as the shell leaves the old frame first.
    for (QWidget *lasting : std::initializer_list<QWidget *>{_content, _bell, _announcements, _syncBanner})
        lasting->setParent(_holder);
    // Both belong to the old frame; each layout then sets the one it has, and _showCurrent tests
    // for null.
    _crumbs = nullptr;
    _bottom = nullptr;
    if (_frame) {
        // Hidden at once, deleted later: this may run inside one of its
        // own click handlers.
        _frame->hide();
        _frame->deleteLater();
    }
    // The frame builders assign _frame themselves before adding to it, because the bars and
    // buttons they create take it as their parent.
    _frame = _compact ? _compactFrame() : _desktopFrame(menu);
    _holder->layout()->addWidget(_frame);
    _frame->show();
    // Changing a widget's parent hides it, so the lasting ones have to be shown again.
    for (QWidget *lasting : std::initializer_list<QWidget *>{_content, _bell, _announcements, _syncBanner})
        lasting->show();
    // Restored only from one wide frame to the next; crossing the breakpoint in either direction
    // starts the sidebar afresh.
    if (memory && _sidebar && !_compact)
        _sidebar->restore(*memory);
}

// Shared by both layouts. The content alone has a stretch factor, so it takes the height the
// banners leave; a missing verification banner adds no row.
void HomeShell::_addBodyTo(QBoxLayout *column)
{
    column->addWidget(_syncBanner);
    column->addWidget(_announcements);
    if (QWidget *banner = _verificationBanner())
        column->addWidget(banner);
    column->addWidget(_content, 1);
}

QWidget *HomeShell::_desktopFrame(const QList<NavSection> &menu)
{
    _frame = new QWidget(_holder);
    auto *row = new QHBoxLayout(_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!_collapsed) {
        Sidebar *sidebar = _newSidebar(menu, _frame);
        sidebar->setFixedWidth(Sidebar::width);
        row->addWidget(sidebar);
        auto *edge = new QFrame(_frame);
        edge->setProperty("role", "divider");
        edge->setFixedWidth(1);
        edge->setStyleSheet(QStringLiteral("background: %1;").arg(QuibelTheme::current().colors.border.name()));
        row->addWidget(edge);
    }
    // Has no parent until it joins the row below, which also moves the widgets it holds into the
    // frame.
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(_topBar(menu));
    _addBodyTo(column);
    row->addLayout(column, 1);
    return _frame;
}

QWidget *HomeShell::_compactFrame()
{
    _frame = new QWidget(_holder);
    auto *column = new QVBoxLayout(_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_appBar());
    _addBodyTo(column);
    _bottom = _bottomBar();
    column->addWidget(_bottom);
    return _frame;
}

QWidget *HomeShell::_topBar(const QList<NavSection> &menu)
{
    QWidget *bar = strip(_frame, topBarHeight, true);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 0, 16, 0);
    line->setSpacing(8);

    QToolButton *toggle = iconButton(QStringLiteral("menu"), tr("Hide menu"), bar);
    toggle->setObjectName(QStringLiteral("toggleMenu"));
    connect(toggle, &QToolButton::clicked, this, [this] {
        // The flag flips at once but the rebuild is queued, as it discards the frame that holds
        // this very button.
        _collapsed = !_collapsed;
        QMetaObject::invokeMethod(this, &HomeShell::_rebuildFrame, Qt::QueuedConnection);
    });
    line->addWidget(toggle);
    auto *separator = new QFrame(bar);
    separator->setFixedSize(1, 22);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(QuibelTheme::current().colors.border.name()));
    line->addWidget(separator);

    _crumbs = new QWidget(bar);
    _crumbs->setObjectName(QStringLiteral("breadcrumb"));
    auto *crumbLine = new QHBoxLayout(_crumbs);
    crumbLine->setContentsMargins(4, 0, 0, 0);
    crumbLine->setSpacing(6);
    _fillBreadcrumb(menu);
    line->addWidget(_crumbs);
    line->addStretch(1);

    line->addWidget(new SyncIndicator(_state.sync(), bar));
    line->addWidget(_languageMenu());
    line->addWidget(_themeButton());
    line->addWidget(_bell);
    line->addWidget(_userMenu());
    return bar;
}

void HomeShell::_fillBreadcrumb(const QList<NavSection> &menu)
{
    QLayout *crumbLine = _crumbs->layout();
    // A layout item does not own its widget, so both are deleted; takeAt returns null once the
    // line is empty.
    while (QLayoutItem *item = crumbLine->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Dashboard, then the current entry when it is another one.
    QStringList trail{_find(menu, QStringLiteral("dashboard")) ? _find(menu, QStringLiteral("dashboard"))->label
                                                                : tr("Dashboard")};
    if (_current != u"dashboard")
        if (const std::optional<NavEntry> entry = _find(menu, _current))
            trail << entry->label;
    // An entry with an empty label would otherwise leave a chevron pointing at nothing.
    trail.removeAll(QString());
    for (int i = 0; i < trail.size(); ++i) {
        if (i > 0)
            crumbLine->addWidget(new IconView(QStringLiteral("chevron_right"), 18, &ThemeColors::muted, _crumbs));
        const bool last = i == trail.size() - 1;
        crumbLine->addWidget(new ThemedLabel(trail[i], {.color = last ? ColorRef(&ThemeColors::text) : ColorRef(&ThemeColors::muted),
                                                        .weight = last ? 600 : 400},
                                             _crumbs));
    }
    // _showCurrent refills a breadcrumb that is already on screen, and Qt expects children added
    // to a visible widget to be shown explicitly.
    for (QWidget *crumb : _crumbs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        crumb->show();
    _crumbs->setAccessibleName(trail.join(u" › "));
}

QWidget *HomeShell::_appBar()
{
    QWidget *bar = strip(_frame, topBarHeight, true);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(10);
    auto *icon = new QLabel(bar);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/quibelar-icon.png")).scaled(30, 30, Qt::KeepAspectRatio,
                                                                                  Qt::SmoothTransformation));
    line->addWidget(icon);
    // Requires a company to be open. The name takes the spare width and is shortened when too
    // long, so it does not push the bell and the user menu out.
    auto *name = new ThemedLabel(_state.t(json::member(*_state.company(), "name")), {.weight = 600}, bar);
    name->setObjectName(QStringLiteral("companyName"));
    name->setElided(true);
    line->addWidget(name, 1);
    line->addWidget(_bell);
    line->addWidget(_userMenu());
    return bar;
}

QWidget *HomeShell::_bottomBar()
{
    QWidget *bar = strip(_frame, bottomBarHeight, false);
    bar->setObjectName(QStringLiteral("bottomNavigation"));
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(6, 0, 6, 0);
    line->setSpacing(4);
    const std::array<std::tuple<QString, QString, QString>, 4> destinations{{
        {QStringLiteral("dashboard"), QStringLiteral("home"), tr("Home")},
        {QStringLiteral("sales"), QStringLiteral("receipt_long"), tr("Invoices")},
        {QStringLiteral("pos"), QStringLiteral("point_of_sale"), tr("Point of sale")},
        {QStringLiteral("items"), QStringLiteral("inventory_2"), tr("Items")},
    }};
    // When none of the four keys is current, "More" is highlighted instead, so one destination is
    // always marked: "pos" lights the third, a key outside the list lights the last.
    bool anyHighlighted = false;
    for (const auto &[key, icon, label] : destinations) {
        const bool highlighted = key == _current;
        anyHighlighted = anyHighlighted || highlighted;
        auto *destination = new Destination(icon, label, highlighted, bar);
        destination->setObjectName(QStringLiteral("destination_") + key);
        // Selecting goes through the menu, so a key the role lacks does nothing.
        connect(destination, &Tappable::clicked, this, [this, key] {
            // Queued because selecting replaces the bar that contains the clicked destination.
            // "More" below can call openDrawer directly, since that leaves the bar in place.
            QMetaObject::invokeMethod(this, [this, key] { select(key); }, Qt::QueuedConnection);
        });
        line->addWidget(destination, 1);
    }
    auto *more = new Destination(QStringLiteral("menu"), tr("More"), !anyHighlighted, bar);
    more->setObjectName(QStringLiteral("destination_more"));
    connect(more, &Tappable::clicked, this, &HomeShell::openDrawer);
    line->addWidget(more, 1);
    return bar;
}

// Returns null when nothing is to be verified, and _addBodyTo then leaves the row out.
QWidget *HomeShell::_verificationBanner()
{
    if (!_state.verificationSuggested())
        return nullptr;
    auto *banner = new QFrame(_frame);
    banner->setObjectName(QStringLiteral("verificationBanner"));
    // HexArgb writes the alpha channel too, which the plain colour name would drop.
    banner->setStyleSheet(QStringLiteral("QFrame#verificationBanner { background: %1; }").arg(tint(amber, 0.14).name(QColor::HexArgb)));
    auto *line = new QHBoxLayout(banner);
    line->setContentsMargins(16, 6, 16, 6);
    line->addWidget(new IconView(QStringLiteral("verified_user"), 20, amber, banner));
    line->addWidget(new ThemedLabel(tr("Verify your email or mobile number."), {}, banner), 1);
    auto *verify = new QPushButton(tr("Verify now"), banner);
    verify->setObjectName(QStringLiteral("verifyNow"));
    verify->setAccessibleName(verify->text());
    verify->setFlat(true);
    connect(verify, &QPushButton::clicked, this, &HomeShell::_openVerification);
    line->addWidget(verify);
    return banner;
}

void HomeShell::_openVerification()
{
    // The page closes itself once nothing more is suggested; the frame then
    // rebuilds without the reminder.
    [](PageStack *cover, QWidget *page) -> QCoro::Task<> { co_await cover->push(page); }(
        _cover, new VerificationScreen(_state, VerificationScreen::Mode::Suggested));
}

QWidget *HomeShell::_languageMenu()
{
    const std::array<std::pair<QString, QString>, 3> languages{{
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    }};
    // A language code outside the list is shown as it stands, and no choice in the menu is then
    // ticked.
    QString currentName = _state.lang();
    for (const auto &[code, name] : languages)
        if (code == _state.lang())
            currentName = name;

    auto *button = new QToolButton(_frame);
    button->setObjectName(QStringLiteral("languageMenu"));
    button->setText(currentName);
    button->setToolTip(tr("Language"));
    button->setAccessibleName(tr("Language"));
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(QStringLiteral("translate"), &ThemeColors::muted));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    // An action group is exclusive by default, so ticking one language clears the other.
    auto *choices = new QActionGroup(menu);
    for (const auto &[code, name] : languages) {
        QAction *action = menu->addAction(name);
        action->setObjectName(QStringLiteral("language_") + code);
        action->setCheckable(true);
        action->setChecked(code == _state.lang());
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] {
            // Deferred until the menu's signal has returned, because a rebuild of the frame takes
            // the button and its menu with it.
            QMetaObject::invokeMethod(this, [this, code] { _state.setLocale(code); }, Qt::QueuedConnection);
        });
    }
    button->setMenu(menu);
    return button;
}

QWidget *HomeShell::_themeButton()
{
    // Read once: the icon and the click both offer the opposite of the theme in force when the
    // button was built, so the button has to be built again after the theme changes.
    const bool dark = QuibelTheme::isDark();
    QToolButton *button = iconButton(dark ? QStringLiteral("light_mode") : QStringLiteral("dark_mode"), tr("Appearance"), _frame);
    button->setObjectName(QStringLiteral("themeButton"));
    connect(button, &QToolButton::clicked, this, [this, dark] {
        QMetaObject::invokeMethod(
            this, [this, dark] { _state.setTheme(dark ? QStringLiteral("light") : QStringLiteral("dark")); },
            Qt::QueuedConnection);
    });
    return button;
}

QWidget *HomeShell::_userMenu()
{
    // Without a user an empty object stands in, so the lookups below still have something to read;
    // an empty name falls back to "Account" for screen readers.
    const Json user = _state.user().value_or(Json::object());
    const QString name = _state.t(json::member(user, "name")).trimmed();
    const QString email = json::text(json::member(user, "email"));

    auto *avatar = new Tappable(_frame);
    avatar->setObjectName(QStringLiteral("userMenu"));
    avatar->setRadius(17);
    avatar->setToolTip(name);
    avatar->setAccessibleName(name.isEmpty() ? tr("Account") : name);
    auto *inner = new QHBoxLayout(avatar);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(new Initials(name, 34, avatar));

    auto *menu = new QMenu(avatar);
    auto *header = new QWidgetAction(menu);
    auto *who = new QWidget(menu);
    auto *lines = new QVBoxLayout(who);
    lines->setContentsMargins(14, 8, 14, 8);
    lines->addWidget(new ThemedLabel(name, {.weight = 700}, who));
    auto *mail = new ThemedLabel(email, {.color = &ThemeColors::muted, .size = 12}, who);
    // An address reads left to right even when the interface runs the other way.
    mail->setLayoutDirection(Qt::LeftToRight);
    lines->addWidget(mail);
    header->setDefaultWidget(who);
    // Disabled so that the name and address act as a heading and cannot be chosen.
    header->setEnabled(false);
    menu->addAction(header);
    menu->addSeparator();
    QAction *switchCompany = menu->addAction(Icons::icon(QStringLiteral("swap_horiz")), tr("Switch company"));
    switchCompany->setObjectName(QStringLiteral("switchCompany"));
    QAction *signOut = menu->addAction(Icons::icon(QStringLiteral("logout")), tr("Sign out"));
    signOut->setObjectName(QStringLiteral("signOut"));
    // Both take this shell away: they run once the menu has closed.
    connect(switchCompany, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(this, [this] { _state.leaveCompany(); }, Qt::QueuedConnection);
    });
    connect(signOut, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [state = &_state] {
                [](AppState *app) -> QCoro::Task<> { co_await app->logout(); }(state);
            },
            Qt::QueuedConnection);
    });
    connect(avatar, &Tappable::clicked, avatar, [avatar, menu] {
        // Opens just below the avatar, aligned to its start edge. Right to left, the offset lines
        // up the right edges: an avatar 38 wide and a menu 200 wide give 38 - 200 = -162.
        menu->popup(avatar->mapToGlobal(QPoint(avatar->isRightToLeft() ? avatar->width() - menu->sizeHint().width() : 0,
                                               avatar->height())));
    });
    return avatar;
}
