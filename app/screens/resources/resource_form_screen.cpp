#include "resource_form_screen.h"

#include "components/column_grid.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "core/app_state.h"
#include "field_input.h"
#include "resource_page.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ResourceFormScreen::ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row,
                                       QWidget *parent)
    : QWidget(parent), _state(state), _spec(spec), _row(std::move(row)),
      _fields(FormValues::fieldsFor(spec.fields, !_row))
{
    setObjectName(QStringLiteral("resourceForm"));
    _values.init(state, _fields, _row);

    const QString title = (creating() ? tr("Create") : tr("Edit")) + QStringLiteral(" · ") + shown(spec.label);
    auto *headerSave = pageButton(QStringLiteral("save"), tr("Save"), QStringLiteral("check"), ButtonLook::Filled);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    auto *cancel = new QPushButton(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text());
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->pop();
    });
    auto *footerSave = pageButton(QStringLiteral("saveBottom"), tr("Save"), QStringLiteral("check"), ButtonLook::Filled);
    footerRow->addWidget(cancel);
    footerRow->addWidget(footerSave);
    _saveButtons = {headerSave, footerSave};
    for (QPushButton *button : _saveButtons)
        connect(button, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [](bool) {}); });

    auto *page = new AppPage({.title = title,
                              .subtitle = resourceSubtitle(spec),
                              .actions = {headerSave},
                              .children = {_panel(), footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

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
        const bool isLong = field.kind == F::multiline || field.kind == F::translatedLong || isLinesKind(field.kind);
        if (isLong)
            column->addWidget(input);
        else
            grid->addField(input);
    }
    return new Panel({.icon = _spec.icon, .title = tr("Basic information"), .subtitle = shown(_spec.label),
                      .child = content});
}

void ResourceFormScreen::_setSaving(bool saving)
{
    _saving = saving;
    for (QPushButton *button : _saveButtons)
        button->setEnabled(!saving);
}

QCoro::Task<bool> ResourceFormScreen::save()
{
    if (_saving)
        co_return false;
    if (const FieldSpec *field = _values.missing(_fields)) {
        showError(this, shown(field->label) + QStringLiteral(": ") + tr("Required"));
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
    _setSaving(true);
    try {
        if (creating()) {
            Json created = Json::object();
            for (auto &[key, value] : body.items())
                if (!value.is_null())
                    created[key] = value;
            const Json reply = co_await _state.api().post(_spec.path, created);
            if (self && _spec.onCreated)
                co_await _spec.onCreated(this, reply);
        } else {
            const QString address = QStringLiteral("%1/%2").arg(_spec.path, json::text(json::member(*_row, "id")));
            co_await _state.api().patch(address, body);
        }
    } catch (...) {
        if (self) {
            showError(this, std::current_exception());
            _setSaving(false);
        }
        co_return false;
    }
    if (!self)
        co_return true;
    _setSaving(false);
    if (PageStack *stack = PageStack::of(this))
        stack->pop(true);
    co_return true;
}
