#pragma once
// What a posted sales invoice does when it takes a customer over the credit
// limit of their card. A choice is saved as soon as it is made; when the
// service refuses it, the mode it had shows again.

#include "company_card.h"

class SegmentedChoice;

class CreditPolicyCard : public CompanyCard {
    Q_OBJECT

public:
    CreditPolicyCard(AppState &state, QWidget *parent = nullptr);

    QString mode() const;

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> _choose(QString mode);

    SegmentedChoice *_mode;
    QString _saved = QStringLiteral("warn");
};
