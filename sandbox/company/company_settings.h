#pragma once

#include "http/json.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a company chose about itself, kept in its record's "settings": the
// details printed on its documents, how they look, payment reminders and the
// credit policy. Readers always get complete, valid values, whatever an older
// record holds.
namespace companySettings {

struct DocumentDesign {
    QString templateName = QStringLiteral("classic");  // "classic", "modern" or "minimal"
    QString color = QStringLiteral("#0062f0");         // "#" and six hexadecimal digits
    bool showSignature = false;
    QString headerText = {};
    QString footerText = {};
    QString terms = {};
};

struct Reminders {
    bool enabled = false;
    QString channel = QStringLiteral("whatsapp");  // "whatsapp", "sms" or "email"
    QList<int> days = {-3, 1, 7, 14};              // offsets from the due date, ascending
};

inline const QStringList creditModes = {QStringLiteral("off"), QStringLiteral("warn"), QStringLiteral("block")};

// "address", "phone" or "tax_number": the settings' value, else the one the
// company was made with.
QString detail(const Json &company, const char *key);
DocumentDesign designOf(const Json &company);
Reminders remindersOf(const Json &company);
// "warn" unless the company chose another known mode.
QString creditModeOf(const Json &company);

// The settings as "GET company" shows them, every key filled in.
Json shown(const Json &company);
// The company's settings with `changes` (the "settings" of a PATCH) merged
// in: the details, "credit_limit_mode" and each "document" member replace
// theirs, "reminders" replaces the members it gives. Throws the 422 of every
// problem found; nothing is merged then.
Json merged(const Json &company, const Json &changes);

} // namespace companySettings
