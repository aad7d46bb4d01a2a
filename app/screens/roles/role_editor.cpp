/*
 * Edits the name and the per-module access levels of one role and sends both as one body. The
 * constructor fills _levels from the role, keeps the opening body in _startBody and builds the
 * form. Each level choice writes back into _levels, and body() joins that with the name for saving
 * as well as for the check on leaving. The button, Enter in the name field and the save shortcut
 * all run save(), which creates or patches the role and closes the page on success. renewed()
 * makes a fresh editor that carries the unsaved input over.
 */
#include "role_editor.h"

#include "components/busy.h"
#include "components/form_send.h"
#include "components/keyboard.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/resources/resource_page.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A module key as the service sends it, with its untranslated label.
struct ModuleLabel {
    const char *key;
    const char *label;
};

// QT_TRANSLATE_NOOP only marks the labels for extraction. moduleLabel() translates them at each
// call, and its context has to stay "Roles" like the one here, or the lookup finds no translation.
constexpr ModuleLabel moduleLabels[] = {
    {"sales", QT_TRANSLATE_NOOP("Roles", "Sales invoices")},
    {"purchases", QT_TRANSLATE_NOOP("Roles", "Purchase orders")},
    {"contacts", QT_TRANSLATE_NOOP("Roles", "Customers & suppliers")},
    {"inventory", QT_TRANSLATE_NOOP("Roles", "Items")},
    {"cash", QT_TRANSLATE_NOOP("Roles", "Cash and banks")},
    {"expenses", QT_TRANSLATE_NOOP("Roles", "Expenses")},
    {"accounting", QT_TRANSLATE_NOOP("Roles", "Chart of accounts")},
    {"reports", QT_TRANSLATE_NOOP("Roles", "Reports")},
    {"pos", QT_TRANSLATE_NOOP("Roles", "Point of sale")},
    {"assets", QT_TRANSLATE_NOOP("Roles", "Fixed assets")},
    {"hr", QT_TRANSLATE_NOOP("Roles", "Employees")},
};

// Anything but "read" or "write" counts as "none", be it a missing permission record, a missing
// module or another value. The three choices of the form therefore cover every result.
QString levelOf(const Json &role, const QString &module)
{
    const Json &level = json::member(json::member(role, "permissions"), module.toStdString());
    return level == "read" || level == "write" ? json::text(level) : QStringLiteral("none");
}

} // namespace

QString moduleLabel(const QString &key)
{
    for (const ModuleLabel &module : moduleLabels)
        if (key == QLatin1String(module.key))
            return QCoreApplication::translate("Roles", module.label);
    return key;
}

RoleEditor::RoleEditor(AppState &state, QStringList modules, Json role, QWidget *parent)
    : QWidget(parent), _state(state), _modules(std::move(modules)), _role(std::move(role)), _levels(Json::object()),
      _busy(new BusyGroup(this)), _name(new TextField(QStringLiteral("name"), tr("Name")))
{
    setObjectName(QStringLiteral("roleEditor"));
    // Gives every listed module an entry, so later lookups in _levels find one. With modules sales
    // and cash, and a role that has just sales at "write", the result is sales "write" and cash
    // "none".
    for (const QString &module : _modules)
        _levels[module.toStdString()] = levelOf(_role, module);
    _name->setText(json::text(json::member(_role, "name")));
    // Taken through body() once name and levels are set. The stored name is trimmed the same way
    // as a typed one, so an untouched editor compares equal.
    _startBody = body();
    // The panel names the field already.
    _name->setLabelShown(false);

    auto *save = pageButton(QStringLiteral("save"), tr("Save"), QStringLiteral("save"), ButtonLook::Filled);
    _busy->add(save);
    // The local button hides the method of the same name, hence this->save() in the lambdas.
    connect(save, &QPushButton::clicked, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    connect(_name->edit(), &QLineEdit::returnPressed, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // Limits the shortcut to the time when focus is in this editor or one of its children, so
    // other pages in the window do not react to it.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    // Escape leaves without saving, as the other forms do.
    auto *leaveKey = new QShortcut(QKeySequence::Cancel, this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->goBack();
    });

    const QString name = json::text(json::member(_role, "name"));
    auto *namePanel = new Panel({.icon = QStringLiteral("badge"), .title = tr("Name"), .child = _name});
    namePanel->setObjectName(QStringLiteral("namePanel"));
    auto *permissionsPanel =
        new Panel({.icon = QStringLiteral("admin_panel_settings"), .title = tr("Permissions"), .child = _permissions()});
    permissionsPanel->setObjectName(QStringLiteral("permissionsPanel"));
    auto *page = new AppPage({.title = _role.is_null() ? tr("New role") : name,
                              .actions = {save},
                              .children = {namePanel, permissionsPanel}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Giving the editor focus puts the cursor in the name field.
    setFocusProxy(_name->edit());
}

// Builds one row per module in the service's order. It reads the starting levels from _levels, so
// the constructor has to fill that first.
QWidget *RoleEditor::_permissions()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *note = new Sub(tr("Team and integration settings stay with owners and admins."));
    note->setObjectName(QStringLiteral("permissionsNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    for (const QString &module : _modules) {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        auto *label = new ThemedLabel(moduleLabel(module), {.weight = 500});
        label->setFixedWidth(200);
        line->addWidget(label);
        // levelChoice() finds the control again by this object name, so the prefix must be the
        // same in both places.
        auto *choice = new SegmentedChoice(u"level_"_qs + module,
                                           {{QStringLiteral("none"), tr("No access")},
                                            {QStringLiteral("read"), tr("Read only")},
                                            {QStringLiteral("write"), tr("Full")}},
                                           json::text(_levels[module.toStdString()]));
        choice->setAccessibleName(moduleLabel(module));
        // The module key is captured by copy, as the loop variable is gone by the time a choice is
        // made.
        connect(choice, &SegmentedChoice::chosen, this,
                [this, module](const QString &level) { _levels[module.toStdString()] = level; });
        line->addWidget(choice);
        line->addStretch();
        layout->addLayout(line);
    }
    return column;
}

Json RoleEditor::body() const
{
    Json body = Json::object();
    body["name"] = _name->trimmed();
    body["permissions"] = _levels;
    return body;
}

bool RoleEditor::busy() const
{
    return _busy->busy();
}

// Searches the child widgets by object name and gives null for a module that has no row.
SegmentedChoice *RoleEditor::levelChoice(const QString &module) const
{
    return findChild<SegmentedChoice *>(u"level_"_qs + module);
}

QCoro::Task<> RoleEditor::save()
{
    // The body and id are fixed before the first suspension, so typing during the request does not
    // alter what is sent.
    const Json sent = body();
    const QString id = json::text(json::member(_role, "id"));
    // The name is the service's to check, as every other rule of a role.
    const FormRequest request = [&api = _state.api(), sent, id]() -> QCoro::Task<Json> {
        // A role without an id is new and is posted; one with an id is patched.
        if (id.isEmpty())
            co_return co_await api.post(QStringLiteral("roles"), sent);
        // Percent-encoding keeps the id one path segment: "a/b" becomes "a%2Fb".
        co_return co_await api.patch(QStringLiteral("roles/") + QString::fromLatin1(QUrl::toPercentEncoding(id)), sent);
    };
    // The request reads its captures from the closure, which lives in this coroutine's frame
    // across the wait. When sending does not succeed, the page stays open with its input.
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}

// Compares whole bodies, so a level changed and then set back, or a space added after the name,
// does not ask.
QCoro::Task<bool> RoleEditor::confirmLeave()
{
    if (body() == _startBody)
        co_return true;
    co_return co_await askDiscard(this);
}

QWidget *RoleEditor::renewed()
{
    // The copy starts from the stored role, not from the edits. Its _startBody is then the stored
    // state, and input carried over still counts as a change on leaving.
    auto *copy = new RoleEditor(_state, _modules, _role);
    copy->_name->setText(_name->text());
    copy->_levels = _levels;
    // The copy's controls were built with the stored levels, so they are set to match the levels
    // just copied.
    for (const QString &module : _modules)
        copy->levelChoice(module)->setCurrent(json::text(_levels[module.toStdString()]));
    return copy;
}
