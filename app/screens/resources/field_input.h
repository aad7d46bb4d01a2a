#pragma once
// The input of one form field, by its kind, bound to the form's values: typing
// updates the editable text, choosing stores the value.

#include "form_values.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class AppState;
class QLineEdit;

// A drop-down of the rows a reference offers: "—" first, then each row's
// label; it loads them itself and shows a small spinner meanwhile.
class RefPicker : public QComboBox {
    Q_OBJECT

public:
    RefPicker(AppState &state, RefSpec ref, const QString &label, Json value,
              std::function<void(const Json &value)> onChanged, QWidget *parent = nullptr);

    bool loading() const { return _loading; }

private:
    QCoro::Task<> _load(Json value);

    AppState &_state;
    RefSpec _ref;
    QList<Json> _rows;
    std::function<void(const Json &)> _onChanged;
    QWidget *_spinner;
    bool _loading = true;
};

class FieldInput : public QWidget {
    Q_OBJECT

public:
    FieldInput(AppState &state, const FieldSpec &field, FormValues &values, QWidget *parent = nullptr);

    // The label shown over the input: " *" after required ones.
    static QString labelFor(const FieldSpec &field);

private:
    QWidget *_input(AppState &state, const FieldSpec &field, FormValues &values);
};
