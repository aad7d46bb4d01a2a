/*
 * Sends one described action to the service and reports the outcome. runAction first gets values
 * through a PromptSheet or a yes to a question, then makes the request, and on success clears the
 * cached references. The sheet hands its body back as JSON text, which runAction parses and lays
 * over the action's fixed body.
 */
#include "action_runner.h"

#include "components/bottom_sheet.h"
#include "components/dialogs.h"
#include "components/message_bar.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "field_input.h"
#include "ref_source.h"
#include "resource_page.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QString confirmationQuestion(const QString &label)
{
    return RecordsText::tr("Do you want to: %1?").arg(label);
}

QString deletionQuestion(const AppState &state, const ResourceSpec &spec, const Json &row)
{
    const QString number = json::text(json::member(row, "number"));
    // The record's number names it best; a record without one is named by its description's title
    // function.
    const QString name = ltr(number.isEmpty() ? spec.title(state, row) : number);
    if (!spec.one)
        return RecordsText::tr("Delete %1?").arg(name);
    return RecordsText::tr("Delete %1 %2?").arg(shown(spec.one), name);
}

PromptSheet::PromptSheet(AppState &state, const QString &title, const QList<FieldSpec> &fields, QWidget *parent)
    : QWidget(parent), _fields(fields)
{
    setObjectName(QStringLiteral("promptSheet"));
    // The values must be filled before the inputs are built, because the boxes take their starting
    // text from them. The inputs also keep a reference to _values, so they must not outlive the
    // sheet.
    _values.init(state, _fields);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new SectionTitle(title));
    for (const FieldSpec &field : _fields) {
        _inputs << new FieldInput(state, field, _values);
        layout->addWidget(_inputs.last());
    }
    auto *send = pageButton(QStringLiteral("submit"), title, QStringLiteral("check"), ButtonLook::Filled);
    connect(send, &QPushButton::clicked, this, &PromptSheet::submit);
    layout->addWidget(send, 0, Qt::AlignTrailing);  // at its own width, as the detail's buttons
}

void PromptSheet::submit()
{
    if (const FieldSpec *field = markMissing(_values, _fields, _inputs)) {
        showError(this, RecordsText::tr("%1: Required").arg(shown(field->label)));
        return;
    }
    // payload may throw when a typed number can't be read. The error is shown and the sheet stays
    // open with what was typed.
    try {
        const Json body = _values.payload(_fields);
        if (BottomSheet *sheet = BottomSheet::of(this))
            sheet->finish(QVariant::fromValue(QString::fromUtf8(json::encode(body))));
    } catch (const NumberFormatError &error) {
        showError(this, error.message);
    }
}

// Action and path are taken by value so that they last across the waits. The context widget may be
// destroyed during one, hence the guard.
QCoro::Task<bool> runAction(QWidget *context, AppState &state, ActionSpec action, QString path)
{
    const QPointer<QWidget> guard(context);
    const QString label = shown(action.label);
    Json body = action.body.is_object() ? action.body : Json::object();
    // An action with fields gets the sheet and no further question, even when it is marked as
    // danger, since the sheet can be dismissed too.
    if (!action.fields.isEmpty()) {
        const QVariant answer = co_await BottomSheet::open(context, new PromptSheet(state, label, action.fields));
        if (!guard || !answer.isValid())
            co_return false;
        const Json values = Json::parse(answer.toString().toStdString());  // items() needs it alive
        // Null means the field was left empty, so the fixed body's value stays: body {"days":30}
        // with days left empty still sends 30.
        for (auto &[key, value] : values.items())
            if (!value.is_null())
                body[key] = value;
    } else if (action.confirm || action.danger) {
        Confirmation question{.title = label, .question = confirmationQuestion(label), .proceed = label,
                              .danger = action.danger};
        const bool yes = co_await confirm(context, std::move(question));
        if (!guard || !yes)
            co_return false;
    }
    try {
        // Whatever is not "patch" or "delete" is posted. A delete sends no body, so fixed or typed
        // values don't reach the service with it.
        if (action.method == u"patch")
            co_await state.api().patch(path, body);
        else if (action.method == u"delete")
            co_await state.api().del(path);
        else
            co_await state.api().post(path, body);
    } catch (...) {
        showError(guard, std::current_exception());
        co_return false;
    }
    clearRefCache();  // the record may be one that pickers offer
    showDone(guard, RecordsText::tr("Done."));
    co_return true;
}
