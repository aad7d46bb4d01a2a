/*
 * Creates or edits a record through inputs built from its kind's field descriptions; without a row
 * it creates. The inputs and the save work on one FormValues, and a snapshot of the request body
 * taken at the start tells whether anything changed. save checks required fields, builds the body,
 * sends it, clears the reference cache and closes the screen with true. Leaving goes through the
 * page stack, which asks confirmLeave first.
 */
#include "resource_form_screen.h"

#include "components/busy.h"
#include "components/column_grid.h"
#include "components/keyboard.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/panel.h"
#include "core/app_state.h"
#include "field_input.h"
#include "field_kinds.h"
#include "record_hooks.h"
#include "ref_source.h"
#include "resource_page.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A number that cannot be read gives nothing instead of an exception, since the callers here
// compare bodies and report no error.
std::optional<Json> bodyOf(const FormValues &values, const QList<FieldSpec> &fields)
{
    try {
        return values.payload(fields);
    } catch (const NumberFormatError &) {
        return std::nullopt;
    }
}

} // namespace

// The ordinary way in: nothing is carried over, so the values come from the row or, without one,
// from a fresh start.
ResourceFormScreen::ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row,
                                       QWidget *parent)
    : ResourceFormScreen(state, spec, std::move(row), std::nullopt, parent)
{
}

// The fields depend on whether there is a row. They are worked out from `_row`, as the parameter
// has been moved from by then, so `_row` must be declared before `_fields`.
ResourceFormScreen::ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row,
                                       std::optional<Carried> carried, QWidget *parent)
    : QWidget(parent), _state(state), _spec(spec), _row(std::move(row)), _fields(FormValues::fieldsFor(spec.fields, !_row)),
      _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("resourceForm"));
    // A renewed form takes over the old start body along with the values. A snapshot taken now
    // would count earlier edits as unchanged, and leaving would no longer ask about them.
    if (carried) {
        _values = std::move(carried->values);
        _startBody = std::move(carried->startBody);
    } else {
        _values.init(state, _fields, _row);
        _startBody = bodyOf(_values, _fields);
    }

    const QString title = (creating() ? RecordsText::tr("Create · %1") : RecordsText::tr("Edit · %1")).arg(shown(spec.label));
    auto *headerSave = pageButton(QStringLiteral("save"), RecordsText::tr("Save"), QStringLiteral("check"), ButtonLook::Filled);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    // Borrows Qt's own text for Cancel from a temporary button box, which is gone at the end of
    // the statement; the text is copied into the new button.
    auto *cancel = new QPushButton(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text());
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &ResourceFormScreen::_leave);
    auto *footerSave = pageButton(QStringLiteral("saveBottom"), RecordsText::tr("Save"), QStringLiteral("check"), ButtonLook::Filled);
    footerRow->addWidget(cancel);
    footerRow->addWidget(footerSave);
    // The two Save buttons start the same save and share the busy group.
    for (QPushButton *button : {headerSave, footerSave}) {
        _busy->add(button);
        connect(button, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [](bool) {}); });
    }

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // The shortcut works while the focus is inside this form. Qt's default covers the whole
    // window, where the same keys on another screen would become ambiguous.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(save(), this, [](bool) {}); });
    auto *leaveKey = new QShortcut(QKeySequence::Cancel, this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, &ResourceFormScreen::_leave);

    auto *page = new AppPage({.title = title,
                              .subtitle = resourceSubtitle(spec),
                              .actions = {headerSave},
                              .children = {_panel(), footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// Fills `_inputs` in the order of `_fields`, one per field, for markMissing to use in save. It
// must run once per form, or the inputs would be listed twice.
QWidget *ResourceFormScreen::_panel()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *grid = new FormGrid({}, 300);
    column->addWidget(grid);
    for (const FieldSpec &field : _fields) {
        auto *input = new FieldInput(_state, field, _values);
        _inputs << input;
        // Wide inputs go below the grid, which was added first, even if their field is described
        // before a narrow one.
        if (fieldKind(field.kind).fullWidth)
            column->addWidget(input);
        else
            grid->addField(input);
    }
    return new Panel({.icon = _spec.icon, .title = RecordsText::tr("Basic information"), .subtitle = shown(_spec.label),
                      .child = content});
}

bool ResourceFormScreen::saving() const
{
    return _busy->busy();
}

// Compares request bodies, so text typed and then taken back counts as no change. An unreadable
// number counts as a change, which keeps such input from being dropped without a question.
bool ResourceFormScreen::changed() const
{
    const std::optional<Json> body = bodyOf(_values, _fields);
    return !body || body != _startBody;
}

void ResourceFormScreen::_leave()
{
    // Going back asks this form (confirmLeave) before it closes.
    if (PageStack *stack = PageStack::of(this))
        stack->goBack();
}

// Copies the current values into a new form for the same record and leaves this one as it is. The
// new form has no parent, so the caller must take it over.
QWidget *ResourceFormScreen::renewed()
{
    return new ResourceFormScreen(_state, _spec, _row, Carried{_values, _startBody}, nullptr);
}

QCoro::Task<bool> ResourceFormScreen::confirmLeave()
{
    if (!changed())
        co_return true;
    co_return co_await askDiscard(this);
}

// Returns true once the server has accepted the record, even if the form closed meanwhile, and
// false if nothing was saved or the attempt failed.
QCoro::Task<bool> ResourceFormScreen::save()
{
    // The keyboard shortcut also leads here, so a second save during the first is turned away at
    // this point and not just by the buttons.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return false;
    if (const FieldSpec *field = markMissing(_values, _fields, _inputs)) {
        showError(this, RecordsText::tr("%1: Required").arg(shown(field->label)));
        co_return false;
    }
    Json body;
    try {
        body = _values.payload(_fields);
    } catch (const NumberFormatError &error) {
        showError(this, error.message);
        co_return false;
    }
    const QPointer<ResourceFormScreen> self(this);
    try {
        if (creating()) {
            Json created = Json::object();
            // A creation leaves out empty values: a name "A" with a null note is sent as the name
            // alone. An edit sends the nulls, so that a cleared field reaches the server.
            for (auto &[key, value] : body.items())
                if (!value.is_null())
                    created[key] = value;
            const Json reply = co_await _state.api().post(_spec.path, created);
            // The notice is awaited before the form closes, so a text it shows can be read first.
            // It needs the form as its context and is skipped if that is gone.
            if (const CreatedNotice notice = createdNotice(_spec.onCreated); self && notice)
                co_await notice(this, reply);
        } else {
            const QString address = QStringLiteral("%1/%2").arg(_spec.path, json::text(json::member(*_row, "id")));
            co_await _state.api().patch(address, body);
        }
    } catch (...) {
        // The values are left as they are, so the user can correct them and save again.
        if (self)
            showError(this, std::current_exception());
        co_return false;
    }
    // Done before the check of `self`, because the cache serves other screens as well and is out
    // of date even if this form is gone.
    clearRefCache();  // a cash box just made is one the next form's picker offers
    if (!self)
        co_return true;
    // This true is what ResourceDetailScreen::edit waits for before it reloads the record.
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
    co_return true;
}
