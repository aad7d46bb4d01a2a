#pragma once

#include "http/http.h"
#include "http/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reads the members of a request body one by one and collects every problem
// with the field it belongs to, so that one 422 reply names them all.
// Nothing (absent or null) passes unless the member is required.
class Fields {
public:
    enum Need { Optional, Required };

    // `prefix` names nested members in errors, e.g. "lines.2.".
    explicit Fields(Json body, QString prefix = {});

    // Longer texts are refused before they are stored: every list, search
    // and pull would carry them afterwards.
    static constexpr qsizetype maxTextLength = 10'000;

    // Whether the member is given: present, not null and not a blank text.
    bool has(const char *key) const;
    std::optional<QString> text(const char *key, Need need = Optional);
    // A JSON number or a text holding one.
    std::optional<double> number(const char *key, Need need = Optional);
    // A whole number, as a number or a text of digits.
    std::optional<qint64> integer(const char *key, Need need = Optional);
    std::optional<bool> boolean(const char *key, Need need = Optional);
    // A "yyyy-MM-dd" date; a longer date-time keeps its date.
    std::optional<QString> date(const char *key, Need need = Optional);
    std::optional<QString> choice(const char *key, const QStringList &options, Need need = Optional);
    // A text, or texts by language code, with at least one that is not empty.
    std::optional<Json> translated(const char *key, Need need = Optional);
    // A list whose elements are all objects.
    std::optional<Json> objects(const char *key, Need need = Optional);
    std::optional<Json> list(const char *key, Need need = Optional);

    void fail(const QString &key, Text problem);
    // The member's name in errors, with the prefix of a nested reader ("lines.2.item_id").
    QString nameOf(const char *key) const { return _name(key); }
    // Takes over the problems of a nested reader.
    void adopt(Fields &nested);
    bool ok() const { return _errors.empty(); }
    // Throws the 422 of all problems found, if any.
    void check() const;

    const FieldErrors &errors() const { return _errors; }

private:
    const Json *_member(const char *key, Need need);
    QString _name(const char *key) const { return _prefix + QString::fromUtf8(key); }

    Json _body;  // a copy: readers are often made from a temporary body
    QString _prefix;
    FieldErrors _errors;
};

// A value read leniently as a number: numbers as they are, numeric texts
// parsed, anything else 0.
double toNumber(const Json &value);
// A stored flag: true, or 1 as older rows hold it.
bool isTrue(const Json &value);
// A whole-number id from a number or a text of digits.
std::optional<qint64> toId(const Json &value);
// The text form of a value: a text as it is, nothing as "", others as JSON.
QString textOf(const Json &value);
// A multilingual value in `lang`: an object's text for the language, else the
// first of "ar", "en", "tr", else its first text; any other value's text form.
QString localized(const Json &value, Lang lang);
// An amount as people read it: grouped thousands, two decimals.
QString moneyText(double amount);
// Rounds money to cents, half away from zero.
double roundMoney(double amount);
