#pragma once
// Automatic payment reminders: whether the service reminds customers of
// unpaid invoices, through which channel, and on which days around the due
// date. Changes wait for "Save".

#include "company_card.h"
#include "company_policies.h"

#include <QMap>

class Chip;
class SegmentedChoice;

class RemindersCard : public CompanyCard {
    Q_OBJECT

public:
    RemindersCard(AppState &state, QWidget *parent = nullptr);

    const ReminderPolicy &policy() const { return _policy; }

    QCoro::Task<> save();

    // The label of an offered day: "On the due date", "3 days before".
    static QString dayLabel(int day);

protected:
    QCoro::Task<> load() override;

private:
    void _show();
    void _tap(int day, bool chosen);

    ReminderPolicy _policy;
    QCheckBox *_enabled;
    QWidget *_choices;
    SegmentedChoice *_channel;
    QMap<int, Chip *> _chips;
};
