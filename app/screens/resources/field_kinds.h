#pragma once
// How each input kind of a form field behaves, in one table: the editable
// state a stored value gives, the body value that state reads as, the input
// bound to it, the text the detail view shows, and where it sits in the form.
// Adding a kind is adding one row here (and one to lines_kinds.h for lines).

#include "form_values.h"

class QWidget;

struct FieldKind {
    // Fills the editable state from a stored value: the row's member, else
    // the field's initial value, else null.
    void (*load)(FormValues &values, const AppState &state, const FieldSpec &field, const Json &stored);
    // The value the request body carries; null for nothing. Throws NumberFormatError.
    Json (*read)(const FormValues &values, const FieldSpec &field);
    // The input bound to the values; `label` carries the required mark.
    QWidget *(*input)(AppState &state, const FieldSpec &field, FormValues &values, const QString &label);
    // A stored value as the detail view writes it (a reference shows its raw
    // value until its row is found).
    QString (*show)(const AppState &state, const FieldSpec &field, const Json &value);
    bool fullWidth;  // a row of its own in the form rather than a grid cell
    bool ownLabel;   // the input draws its label itself
};

const FieldKind &fieldKind(F kind);
