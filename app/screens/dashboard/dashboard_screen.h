#pragma once
// The opening page of a company: the month's figures, the cash position, a
// year of income against expenses and the latest invoices, all from one
// report of the service. It needs a connection; the Refresh button and F5
// load it again.

#include "core/json.h"

#include <QWidget>

class AppState;
class Loader;

// Whether the chart and the cash panel stand side by side in a window this
// wide; below it the chart goes above the cash.
bool chartBesideCash(int windowWidth);

class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    explicit DashboardScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }

private:
    QWidget *_build(const Json &report);
    QWidget *_figures(const Json &report, const QString &currency);
    QWidget *_chartAndCash(const Json &report, const QString &currency);
    QWidget *_recentInvoices(const Json &report);
    void _openInvoice(const Json &row);
    void _newInvoice();

    AppState &_state;
    Loader *_loader;
};
