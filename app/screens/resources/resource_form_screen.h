#pragma once
// Creates or edits one record of a described kind. It talks to the server
// directly and closes with true once the server accepted the record; on a
// refusal it stays open with what was typed. Leaving it with changes (Back,
// Escape, Cancel, another menu entry) asks first.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "form_values.h"

#include <QPointer>
#include <QWidget>

class AppState;
class BusyGroup;
class FieldInput;

class ResourceFormScreen : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row = std::nullopt,
                       QWidget *parent = nullptr);

    bool creating() const { return !_row.has_value(); }
    bool saving() const;
    // Whether saving now would send something other than what the form
    // started with.
    bool changed() const;
    const FormValues &values() const { return _values; }
    QCoro::Task<bool> save();
    // "Discard changes?" when something changed; true when the form may close.
    QCoro::Task<bool> confirmLeave() override;
    // The same form in the current language, holding what was typed and
    // still telling what changed since it opened.
    QWidget *renewed() override;

private:
    struct Carried {
        FormValues values;
        std::optional<Json> startBody;
    };
    ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row,
                       std::optional<Carried> carried, QWidget *parent);

    QWidget *_panel();
    void _leave();

    AppState &_state;
    const ResourceSpec &_spec;
    std::optional<Json> _row;
    QList<FieldSpec> _fields;
    FormValues _values;
    std::optional<Json> _startBody;  // nothing when the start values do not make a body
    QList<FieldInput *> _inputs;      // one per field, in field order
    BusyGroup *_busy;                 // both "Save" buttons
};
