/*
 * Lists the custom roles with their permissions and member counts, and opens, creates or deletes
 * them. reload() fetches the roles together with the module list, which is kept in _modules and
 * handed to the editor and so has to be loaded before one opens. Opening pushes a RoleEditor on
 * the page stack and waits for its result; a saved role or a finished deletion leads back to
 * reload(). While loading, the spinner takes the place of the list and the button for a new role
 * is off.
 */
#include "roles_screen.h"

#include "components/badge.h"
#include "components/busy.h"
#include "components/data_card.h"
#include "components/flow_layout.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "role_editor.h"
#include "screens/resources/resource_page.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The id is percent-encoded so that it stays one path segment: "a/b" gives "roles/a%2Fb".
QString rolePath(const Json &role)
{
    return QStringLiteral("roles/") + QString::fromLatin1(QUrl::toPercentEncoding(json::text(json::member(role, "id"))));
}

} // namespace

RolesScreen::RolesScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _busy(new BusyGroup(this)), _spinner(new Spinner)
{
    setObjectName(QStringLiteral("rolesScreen"));
    _create = pageButton(QStringLiteral("newRole"), tr("New role"), QStringLiteral("add"), ButtonLook::Filled);
    // A null record is what makes the editor start a new role.
    connect(_create, &QPushButton::clicked, this, [this] { QCoro::connect(_open(Json()), this, [] {}); });

    _list = new DataCard({
        .columns = {{.label = tr("Name"),
                     .cell = [](const Json &role) -> QWidget * {
                         auto *name = new ThemedLabel(json::text(json::member(role, "name")), {.weight = 700});
                         name->setElided(true);
                         return name;
                     },
                     .flex = 2},
                    {.label = tr("Permissions"),
                     .cell = [this](const Json &role) { return _permissionBadges(role); },
                     .flex = 5},
                    {.label = tr("Team"),
                     .cell = [](const Json &role) -> QWidget * {
                         // A role nobody holds may come without the count.
                         return new Amount(QString::number(qint64(toNum(json::member(role, "members")))));
                     },
                     .flex = 2,
                     .end = true},
                    {.cell = [this](const Json &role) { return _deleteButton(role); }, .flex = 2, .end = true}},
        .onRowTap = [this](const Json &role) { QCoro::connect(_open(role), this, [] {}); },
        .empty = new EmptyState(QStringLiteral("admin_panel_settings"), tr("No custom roles yet")),
    });
    _list->setObjectName(QStringLiteral("roles"));

    auto *page = new AppPage({.title = tr("Roles & permissions"),
                              .subtitle = tr("Create roles that set what each member can see and change"),
                              .actions = {_create},
                              .children = {_spinner, _list}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Comes last because reload() at once shows the spinner, hides the list and disables the
    // create button, so all three have to exist.
    QCoro::connect(reload(), this, [] {});
}

// A new screen fetches its own data, so nothing is carried over.
QWidget *RolesScreen::renewed()
{
    return new RolesScreen(_state);
}

// Spinner and list take turns: one is visible exactly when the other is not. The create button is
// held back as well, since an editor opened before the reply would have no modules to list.
void RolesScreen::_setLoading(bool loading)
{
    _loading = loading;
    _spinner->setVisible(loading);
    _list->setVisible(!loading);
    _create->setEnabled(!loading);
}

QCoro::Task<> RolesScreen::reload()
{
    // The screen may be deleted during the request, so members are used again only after this
    // pointer is tested.
    const QPointer<RolesScreen> self(this);
    _setLoading(true);
    try {
        const Json reply = co_await _state.api().get(QStringLiteral("roles"));
        if (!self)
            co_return;
        // Modules and roles are gathered in locals first and stored together, so an exception
        // while reading the reply leaves the earlier modules and rows as they were.
        QStringList modules;
        for (const Json &module : json::member(reply, "modules"))
            modules << json::text(module);
        QList<Json> roles;
        for (const Json &role : json::member(reply, "data"))
            roles << role;
        _modules = modules;
        _list->setRows(roles);
    } catch (...) {
        // What was listed stays listed.
        if (self)
            showError(this, std::current_exception());
    }
    // Reached after success and failure alike, so a failed request also brings the list back and
    // enables the button.
    if (self)
        _setLoading(false);
}

// Gives an empty widget, not null, for a role without a permission object. "write" on sales shows
// as "Sales invoices", and "read" as "Sales invoices · Read only".
QWidget *RolesScreen::_permissionBadges(const Json &role) const
{
    auto *badges = new QWidget;
    auto *flow = new FlowLayout(badges, 6, 6);
    const Json &permissions = json::member(role, "permissions");
    if (!permissions.is_object())
        return badges;
    for (const auto &[module, level] : permissions.items()) {
        // A module the role has no access to grants nothing to show.
        if (level != "read" && level != "write")
            continue;
        QString text = moduleLabel(QString::fromStdString(module));
        if (level == "read")
            text += QStringLiteral(" · ") + tr("Read only");
        flow->addWidget(new SoftBadge(text));
    }
    return badges;
}

// Adds the button to the busy group. The role is copied into the handler, which runs long after
// the row was built.
QWidget *RolesScreen::_deleteButton(const Json &role)
{
    QToolButton *button = iconButton(QStringLiteral("delete_outline"), tr("Delete"));
    button->setObjectName(u"delete_"_qs + json::text(json::member(role, "id")));
    _busy->add(button);
    connect(button, &QToolButton::clicked, this, [this, role] { QCoro::connect(_delete(role), this, [] {}); });
    return button;
}

QCoro::Task<> RolesScreen::_delete(Json role)
{
    // The hold lives until the coroutine ends, through the reload as well. A press that gets no
    // hold because another deletion is running does nothing.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    const QPointer<RolesScreen> self(this);
    try {
        co_await _state.api().del(rolePath(role));
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
        // A failed deletion leaves the list as it is, with no new request.
        co_return;
    }
    if (self)
        co_await reload();
}

// Takes a stored role to edit it or a null one to create it, and finishes when the editor's page
// has closed.
QCoro::Task<> RolesScreen::_open(Json role)
{
    PageStack *stack = PageStack::of(this);
    // A second press while the editor covers this page opens nothing.
    if (!stack || !stack->currentPage() || !(stack->currentPage() == this || stack->currentPage()->isAncestorOf(this)))
        co_return;
    const QPointer<RolesScreen> self(this);
    // This screen can be replaced or closed while the editor is open, so the pointer is checked
    // along with the result. Any result that does not read as true leaves the rows without a
    // reload.
    const bool saved = (co_await stack->push(new RoleEditor(_state, _modules, std::move(role)))).toBool();
    if (self && saved)
        co_await reload();
}
