#pragma once
// The company-wide policies kept in the company's "settings": automatic
// payment reminders and what a sale over a customer's credit limit does.
// Values the service holds in another form read as the defaults.

#include "core/json.h"

#include <QList>
#include <QString>

// The company's "settings" from a reply of GET "company"; an empty object
// when the reply holds none.
Json companySettings(const Json &company);

struct ReminderPolicy {
    // Days relative to an invoice's due date: negative before it, 0 on it.
    static const QList<int> dayChoices;
    static constexpr int maxDays = 6;

    bool enabled = false;
    QString channel = QStringLiteral("whatsapp");  // "whatsapp", "sms" or "email"
    QList<int> days{-3, 1, 7, 14};

    static ReminderPolicy from(const Json &settings);
    // Adds `day` while fewer than the most days are chosen; false when it
    // could not be added.
    bool choose(int day);
    void drop(int day);
    // The settings change that stores it, with the days in ascending order.
    Json patch() const;
};

// "off", "warn" or "block"; "warn" for anything else.
QString creditLimitMode(const Json &settings);
