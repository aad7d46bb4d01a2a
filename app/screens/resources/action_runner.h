#pragma once
// Carries out one described action: asks for its values or a confirmation
// when it needs them, sends it, and tells the user how it went.

#include "form_values.h"

#include <QWidget>

class AppState;
class FieldInput;

// The bottom sheet that collects an action's values before it is sent.
class PromptSheet : public QWidget {
    Q_OBJECT

public:
    PromptSheet(AppState &state, const QString &title, const QList<FieldSpec> &fields, QWidget *parent = nullptr);

    // Closes the sheet with the body when nothing required is missing.
    void submit();

private:
    QList<FieldSpec> _fields;
    FormValues _values;
    QList<FieldInput *> _inputs;
};

// The question asked before a consequential action.
QString confirmationQuestion(const QString &label);
// "Delete quotation QT-000007?": the kind and the record, so nobody deletes
// the wrong one.
QString deletionQuestion(const AppState &state, const ResourceSpec &spec, const Json &row);

// True when the request succeeded; false when cancelled or refused.
QCoro::Task<bool> runAction(QWidget *context, AppState &state, ActionSpec action, QString path);
