#pragma once
// The dashboard's two lists: the balances of the cash boxes and bank
// accounts, and the latest invoices.

#include "core/json.h"

#include <QList>
#include <QString>

#include <functional>

class AppState;
class DataCard;
class QWidget;

// What the cash boxes and bank accounts hold together in the base currency:
// each row's "balance_base", or its "balance" when the service gave no
// converted figure (a box kept in the base currency).
double cashTotal(const Json &cash);

// One line per cash box or bank account under the total.
QWidget *cashPanel(AppState &state, const Json &cash, const QString &currency);

// Whether a latest invoice is marked overdue on `today` (yyyy-MM-dd): only
// customers' invoices are chased, so bills and returns never are.
bool recentInvoiceOverdue(const Json &row, const QString &today);

struct RecentInvoicesActions {
    std::function<void(const Json &row)> open;
    std::function<void()> viewAll;
};

DataCard *recentInvoicesCard(AppState &state, const QList<Json> &rows, RecentInvoicesActions actions);
