/*
 * Creates the company's settings cards in the order the list returns them, all with the same
 * parent and the same app state.
 */
#include "screens/settings/company_cards.h"

#include "credit_policy_card.h"
#include "document_design_card.h"
#include "email_settings_card.h"
#include "messaging_card.h"
#include "reminders_card.h"

QList<QWidget *> makeCompanyCards(AppState &state, QWidget *parent)
{
    return {new DocumentDesignCard(state, parent), new RemindersCard(state, parent), new CreditPolicyCard(state, parent),
            new EmailSettingsCard(state, parent), new MessagingCard(state, parent)};
}
