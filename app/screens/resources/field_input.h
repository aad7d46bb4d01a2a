#pragma once
// The input of one form field, by its kind, bound to the form's values: typing
// updates the editable text, choosing stores the value.

#include "form_values.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class AppState;
class QLineEdit;
class ThemedLabel;

// A drop-down of the rows a reference offers: "—" first, then each row's
// label; it loads them itself and shows a small spinner meanwhile.
class RefPicker : public QComboBox {
    Q_OBJECT

public:
    RefPicker(AppState &state, RefSpec ref, const QString &label, Json value,
              std::function<void(const Json &value)> onChanged, QWidget *parent = nullptr);

    bool loading() const { return _loading; }

Q_SIGNALS:
    // The choices are in (or failed to load); the picker takes input now.
    void loaded();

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

    // Shows an error ("Required") under the input and outlines its boxes in
    // red; an empty text clears it. It also clears once the person changes
    // the field.
    void setError(const QString &error);
    QString error() const;

private:
    void _outline(bool invalid);

    ThemedLabel *_error;
};

// Marks each required field of `inputs` that is empty, clears the others, and
// puts the keyboard in the first marked one, which it returns (or nothing).
const FieldSpec *markMissing(const FormValues &values, const QList<FieldSpec> &fields,
                             const QList<FieldInput *> &inputs);
