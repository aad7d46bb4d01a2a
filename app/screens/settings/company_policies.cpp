/*
 * Reads the reminder and credit-limit policies out of the company's settings and turns an edited
 * reminder policy back into a change to send. Reading starts from the defaults and takes over only
 * values that pass a check. Between the two, choose() and drop() edit the days in memory.
 */
#include "company_policies.h"

#include <algorithm>
#include <cmath>
#include <optional>

Json companySettings(const Json &company)
{
    const Json &settings = json::member(company, "settings");
    return settings.is_object() ? settings : Json::object();
}

const QList<int> ReminderPolicy::dayChoices{-7, -3, 0, 1, 3, 7, 14, 30};

namespace {

std::optional<int> dayOf(const Json &value)
{
    // The numbers 3 and 2.6 and the text " 3 " all give 3, while the text "2.6" gives no day.
    if (value.is_number_integer())
        return int(value.get<qint64>());
    if (value.is_number_float() && std::isfinite(value.get<double>()))
        return int(std::lround(value.get<double>()));
    if (value.is_string()) {
        bool ok = false;
        const int day = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            return day;
    }
    return std::nullopt;
}

} // namespace

ReminderPolicy ReminderPolicy::from(const Json &settings)
{
    ReminderPolicy policy;
    const Json &stored = json::member(settings, "reminders");
    if (!stored.is_object())
        return policy;
    policy.enabled = json::member(stored, "enabled") == true;
    const QString channel = json::text(json::member(stored, "channel"));
    if (channel == u"sms" || channel == u"email")
        policy.channel = channel;
    // An array replaces the default days even when it is empty; without one they stay. Duplicates
    // are found after conversion, so 7, "7", 1 reads as 7, 1.
    if (const Json &days = json::member(stored, "days"); days.is_array()) {
        policy.days.clear();
        for (const Json &day : days)
            if (const std::optional<int> value = dayOf(day); value && !policy.days.contains(*value))
                policy.days << *value;
    }
    return policy;
}

bool ReminderPolicy::choose(int day)
{
    // Tested before the limit, so a day already among six still counts as chosen.
    if (days.contains(day))
        return true;
    if (days.size() >= maxDays)
        return false;
    days << day;
    return true;
}

void ReminderPolicy::drop(int day)
{
    days.removeAll(day);
}

Json ReminderPolicy::patch() const
{
    // Sorts a copy, so the policy itself keeps the order of choosing.
    QList<int> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    Json list = Json::array();
    for (const int day : sorted)
        list.push_back(day);
    Json reminders = Json::object();
    reminders["enabled"] = enabled;
    reminders["channel"] = channel;
    reminders["days"] = list;
    return Json{{"settings", Json{{"reminders", reminders}}}};
}

QString creditLimitMode(const Json &settings)
{
    const QString mode = json::text(json::member(settings, "credit_limit_mode"));
    return mode == u"off" || mode == u"block" ? mode : QStringLiteral("warn");
}
