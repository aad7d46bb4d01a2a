#pragma once
// Every way to get paid that the service offers, online gateways first and
// then transfers and wallets, each with whether the company has it on.
// Opening one configures it; a saved change loads the list again.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class Loader;

class PaymentMethodsScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit PaymentMethodsScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    QWidget *renewed() override;

private:
    QWidget *_build(const Json &reply);
    QWidget *_section(const QString &name, const QString &title, const QList<Json> &methods);
    QWidget *_line(const Json &method);
    QCoro::Task<> _open(Json method);

    AppState &_state;
    Loader *_loader;
};
