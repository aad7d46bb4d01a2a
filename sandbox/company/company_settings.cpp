/*
 * Reads and changes the settings kept in a company's "settings" member. Reading is lenient: a
 * missing or malformed value falls back to a default, so documents and reminders work with
 * whatever is stored. Changing is strict: `merged` applies a partial change to a copy, gathers the
 * errors of all parts and checks them before giving the copy back. `shown` builds its reply from
 * the same readers the rest of the program uses, so it shows the values in effect rather than the
 * raw ones.
 */
#include "company/company_settings.h"

#include "http/fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace companySettings {

namespace {

const QStringList templates = {QStringLiteral("classic"), QStringLiteral("modern"), QStringLiteral("minimal")};
const QStringList channels = {QStringLiteral("whatsapp"), QStringLiteral("sms"), QStringLiteral("email")};
const char *const detailKeys[] = {"address", "phone", "tax_number"};
const char *const designTexts[] = {"header_text", "footer_text", "terms"};
constexpr int maxReminderDays = 6;
constexpr int furthestReminderDay = 365;

bool isColor(const QString &text)
{
    static const QRegularExpression color(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return color.match(text).hasMatch();
}

// Anything but an object counts as no settings, so callers can look up members without checking
// the type.
Json settingsOf(const Json &company)
{
    const Json settings = company.value("settings", Json::object());
    return settings.is_object() ? settings : Json::object();
}

Json objectIn(const Json &settings, const char *key)
{
    const Json value = settings.value(key, Json::object());
    return value.is_object() ? value : Json::object();
}

QString storedText(const Json &object, const char *key)
{
    const Json value = object.value(key, Json());
    return value.is_string() ? value.get<QString>() : QString();
}

// Whole numbers within the range, each once, ascending; nothing when any is not.
std::optional<QList<int>> reminderDays(const Json &list)
{
    // The length is checked before repeats are dropped, so seven entries fail even when two are
    // the same.
    if (!list.is_array() || list.size() > std::size_t(maxReminderDays))
        return std::nullopt;
    QList<int> days;
    for (const Json &day : list) {
        // A value that is not a number becomes 366, one past the limit, and so fails the range
        // check below. Days from -365 to 365 pass, fractions do not: [3, -1, 3] gives -1 and 3,
        // while [1.5] gives nothing.
        const double number = day.is_number() ? day.get<double>() : furthestReminderDay + 1;
        if (number != std::trunc(number) || std::abs(number) > furthestReminderDay)
            return std::nullopt;
        if (!days.contains(int(number)))
            days.append(int(number));
    }
    std::sort(days.begin(), days.end());
    return days;
}

Json daysJson(const QList<int> &days)
{
    Json list = Json::array();
    for (int day : days)
        list.push_back(day);
    return list;
}

// A text member of a PATCH: given blank or null it empties the setting.
void mergeText(Fields &fields, const Json &changes, const char *key, Json &target)
{
    // A key that is absent from the change leaves the stored text alone.
    if (changes.contains(key))
        target[key] = fields.text(key).value_or(QString());
}

// Merges into the stored design, so members not sent keep their values. Errors are gathered in
// `nested` and passed on to `fields`, and the design is put back even then; the check at the end
// of `merged` is what keeps a faulty one from being used.
void mergeDesign(Fields &fields, const Json &changes, Json &settings)
{
    if (!changes.contains("document"))
        return;
    const Json &document = changes["document"];
    if (!document.is_object()) {
        fields.fail(QStringLiteral("document"), {Msg::FieldObject, {QStringLiteral("document")}});
        return;
    }
    Json design = objectIn(settings, "document");
    Fields nested(document);
    if (const std::optional<QString> chosen = nested.choice("template", templates))
        design["template"] = *chosen;
    if (const std::optional<QString> color = nested.text("color")) {
        // Stored in lower case, so "#1A2B3C" and "#1a2b3c" are kept as the same value.
        if (isColor(*color))
            design["color"] = color->toLower();
        else
            nested.fail(QStringLiteral("color"), {Msg::ColorInvalid});
    }
    if (const std::optional<bool> show = nested.boolean("show_signature"))
        design["show_signature"] = *show;
    for (const char *key : designTexts)
        mergeText(nested, document, key, design);
    fields.adopt(nested);
    settings["document"] = design;
}

// Starts from the reminders in effect rather than the raw stored object, so a change to one member
// also writes out the others, with defaults in place of missing or unusable values.
void mergeReminders(Fields &fields, const Json &changes, Json &settings)
{
    if (!changes.contains("reminders"))
        return;
    const Json &given = changes["reminders"];
    if (!given.is_object()) {
        fields.fail(QStringLiteral("reminders"), {Msg::FieldObject, {QStringLiteral("reminders")}});
        return;
    }
    const Reminders before = remindersOf(Json{{"settings", settings}});
    Json reminders = {{"enabled", before.enabled}, {"channel", before.channel}, {"days", daysJson(before.days)}};
    Fields nested(given);
    if (const std::optional<bool> enabled = nested.boolean("enabled"))
        reminders["enabled"] = *enabled;
    if (const std::optional<QString> channel = nested.choice("channel", channels))
        reminders["channel"] = *channel;
    // Null leaves the days as they are, whereas an empty list is valid and stores no days at all.
    if (given.contains("days") && !given["days"].is_null()) {
        if (const std::optional<QList<int>> days = reminderDays(given["days"]))
            reminders["days"] = daysJson(*days);
        else
            nested.fail(QStringLiteral("days"), {Msg::ReminderDaysInvalid});
    }
    fields.adopt(nested);
    settings["reminders"] = reminders;
}

} // namespace

// A key present in the settings wins even when its text is empty, so a detail that was blanked
// stays blank instead of falling back to the company's own member.
QString detail(const Json &company, const char *key)
{
    const Json settings = settingsOf(company);
    return settings.contains(key) ? storedText(settings, key) : storedText(company, key);
}

// Stored values are checked again on reading: an unknown template or a malformed color leaves the
// default of `DocumentDesign` in place.
DocumentDesign designOf(const Json &company)
{
    const Json stored = objectIn(settingsOf(company), "document");
    DocumentDesign design;
    if (const QString chosen = storedText(stored, "template"); templates.contains(chosen))
        design.templateName = chosen;
    if (const QString color = storedText(stored, "color"); isColor(color))
        design.color = color.toLower();
    // Only a JSON true switches the signature on; the number 1 does not.
    design.showSignature = stored.value("show_signature", Json()) == true;
    design.headerText = storedText(stored, "header_text");
    design.footerText = storedText(stored, "footer_text");
    design.terms = storedText(stored, "terms");
    return design;
}

Reminders remindersOf(const Json &company)
{
    const Json stored = objectIn(settingsOf(company), "reminders");
    Reminders reminders;
    reminders.enabled = stored.value("enabled", Json()) == true;
    if (const QString channel = storedText(stored, "channel"); channels.contains(channel))
        reminders.channel = channel;
    // An unusable list falls back to the default days as a whole, while a stored empty list stays
    // empty.
    if (stored.contains("days"))
        reminders.days = reminderDays(stored["days"]).value_or(reminders.days);
    return reminders;
}

// A missing or unknown mode counts as "warn".
QString creditModeOf(const Json &company)
{
    const QString mode = storedText(settingsOf(company), "credit_limit_mode");
    return creditModes.contains(mode) ? mode : QStringLiteral("warn");
}

// Lists only the settings known here; other stored members are not shown.
Json shown(const Json &company)
{
    const DocumentDesign design = designOf(company);
    const Reminders reminders = remindersOf(company);
    Json settings = Json::object();
    for (const char *key : detailKeys)
        settings[key] = detail(company, key);
    settings["document"] = {{"template", design.templateName}, {"color", design.color},
                            {"show_signature", design.showSignature}, {"header_text", design.headerText},
                            {"footer_text", design.footerText}, {"terms", design.terms}};
    settings["reminders"] = {{"enabled", reminders.enabled}, {"channel", reminders.channel}, {"days", daysJson(reminders.days)}};
    settings["credit_limit_mode"] = creditModeOf(company);
    return settings;
}

// Returns the new settings without storing them. Stored members that the change does not touch are
// carried over, including ones unknown here, and unknown members of the change are ignored.
Json merged(const Json &company, const Json &changes)
{
    if (!changes.is_object())
        throw HttpError::invalid(QStringLiteral("settings"), {Msg::FieldObject, {QStringLiteral("settings")}});
    Json settings = settingsOf(company);
    Fields fields(changes);
    for (const char *key : detailKeys)
        mergeText(fields, changes, key, settings);
    if (const std::optional<QString> mode = fields.choice("credit_limit_mode", creditModes))
        settings["credit_limit_mode"] = *mode;
    mergeDesign(fields, changes, settings);
    mergeReminders(fields, changes, settings);
    // Comes after all the merges, so that it covers the errors taken over from the nested objects
    // as well.
    fields.check();
    return settings;
}

} // namespace companySettings
