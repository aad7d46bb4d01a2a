#pragma once
// Configures one way to get paid, with inputs made from the service's
// description of the method's fields. Saving sends the whole configuration
// and whether the method is on; the form closes with true once the service
// took it and stays, with everything typed (secrets included), when it
// refused.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "core/json.h"
#include "method_values.h"

#include <QPointer>
#include <QWidget>

class AppState;
class BusyGroup;
class QBoxLayout;
class QCheckBox;
class QPushButton;

class MethodForm : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    // `method` is an entry of the catalogue.
    MethodForm(AppState &state, Json method, QWidget *parent = nullptr);

    const MethodValues &values() const { return _values; }
    // The body a save would send now.
    Json body() const;
    bool saving() const;

    QCoro::Task<> save();
    // "Discard changes?" when the body differs from the one the form opened
    // with; true when the form may close.
    QCoro::Task<bool> confirmLeave() override;
    // The same form in the current language, with what was typed.
    QWidget *renewed() override;

protected:
    // Enter in a one-line input moves to the next input, and after the last
    // one saves, as in the sheets.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MethodForm(AppState &state, Json method, MethodValues values, Json startBody, QWidget *parent);

    QString _labelOf(const Json &field) const;
    QWidget *_input(const Json &field);
    QWidget *_select(const Json &field);
    QWidget *_accounts(const Json &field);
    QWidget *_accountCard(const QString &key, qsizetype index);
    QWidget *_secret(const Json &field);
    QWidget *_longText(const Json &field);
    QWidget *_lineText(const Json &field);
    void _addAccount(const QString &key, QBoxLayout *cards, QPushButton *add);
    void _stop(QWidget *widget);
    // Tab follows the inputs as they show, also after an account was added.
    void _chainTabs();
    void _leave();

    AppState &_state;
    const Json _method;
    const QList<Json> _fields;
    MethodValues _values;
    Json _startBody;
    BusyGroup *_busy;
    QCheckBox *_enabled = nullptr;
    QPushButton *_save = nullptr;
    QList<QPointer<QWidget>> _stops;  // every input and button of the form, in the order they show
};
