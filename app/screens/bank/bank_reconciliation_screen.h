#pragma once
// The company's bank statements, newest first: each one's period, closing
// balance, how many of its lines are matched and whether it is reconciled.
// "Import statement" uploads a new one and opens its page at once; the list
// loads again whenever a statement page closes.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class Loader;

class BankReconciliationScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit BankReconciliationScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    QWidget *renewed() override;

private:
    QWidget *_build(const Json &reply);
    QCoro::Task<> _import();
    QCoro::Task<> _open(Json statementId);

    AppState &_state;
    Loader *_loader;
};
