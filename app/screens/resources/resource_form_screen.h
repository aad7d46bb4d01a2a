#pragma once
// Creates or edits one record of a described kind. It talks to the server
// directly and closes with true once the server accepted the record; on a
// refusal it stays open with what was typed.

#include "form_values.h"

#include <QPointer>
#include <QWidget>

class AppState;
class QPushButton;

class ResourceFormScreen : public QWidget {
    Q_OBJECT

public:
    ResourceFormScreen(AppState &state, const ResourceSpec &spec, std::optional<Json> row = std::nullopt,
                       QWidget *parent = nullptr);

    bool creating() const { return !_row.has_value(); }
    bool saving() const { return _saving; }
    const FormValues &values() const { return _values; }
    QCoro::Task<bool> save();

private:
    QWidget *_panel();
    void _setSaving(bool saving);

    AppState &_state;
    const ResourceSpec &_spec;
    std::optional<Json> _row;
    QList<FieldSpec> _fields;
    FormValues _values;
    QList<QPushButton *> _saveButtons;
    bool _saving = false;
};
