#include "screens/settings/company_cards.h"

#include <QWidget>

QList<QWidget *> makeCompanyCards(AppState &state, QWidget *parent)
{
    Q_UNUSED(state);
    Q_UNUSED(parent);
    return {};
}
