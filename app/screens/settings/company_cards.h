#pragma once

#include <QList>

class AppState;
class QWidget;

// The company's own settings (document design, reminders, credit policy,
// e-mail and messaging), shown on the settings page to owners and admins.
QList<QWidget *> makeCompanyCards(AppState &state, QWidget *parent);
