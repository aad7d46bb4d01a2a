/*
 * Reads JSON values in two ways: free functions convert leniently and fall back to a default,
 * while a Fields reader records a problem for what it cannot accept. The typed readers go through
 * _member, which first settles missing, blank and overlong values; its null pointer means that
 * nothing was given or that the problem is already recorded, so the reader just returns nothing.
 * Callers read all members first and then call check(), which throws if a problem was recorded.
 * Problems of a nested reader count only once adopt() has moved them over.
 */
#include "http/fields.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

double toNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return 0;
    bool ok = false;
    const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

bool isTrue(const Json &value)
{
    // Other numbers, such as 2, and the text "1" count as false.
    return value == true || value == 1;
}

std::optional<qint64> toId(const Json &value)
{
    // An unsigned value beyond qint64 would otherwise wrap to a negative id.
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(qint64(value.get<quint64>()))
                   : std::nullopt;
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bound lies below 2^53, so a double still holds each whole number exactly. 3.0 gives
        // 3, while 3.5 gives nothing.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9e15)
            return qint64(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        bool ok = false;
        // Zero and negative numbers pass, here as above: "-5" gives -5, so a caller that needs a
        // positive id must check it.
        const qint64 id = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

QString localized(const Json &value, Lang lang)
{
    if (!value.is_object())
        return textOf(value);
    // Kept in a variable because the loop holds a pointer into its bytes.
    const QByteArray wanted = langCode(lang).toLatin1();
    for (const char *code : {wanted.constData(), "ar", "en", "tr"}) {
        // Empty texts are skipped, so {"ar": "", "en": "Box"} read in Arabic gives "Box".
        const Json text = value.value(code, Json());
        if (text.is_string() && !text.get<std::string>().empty())
            return text.get<QString>();
    }
    // Reached when none of the codes above has a filled text; the text found here may be empty.
    for (const Json &text : value)
        if (text.is_string())
            return text.get<QString>();
    return {};
}

QString moneyText(double amount)
{
    // 1234.5 becomes "1,234.50" whatever the system's locale.
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

double roundMoney(double amount)
{
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return std::round(amount * 100) / 100;
}

Fields::Fields(Json body, QString prefix) : _body(std::move(body)), _prefix(std::move(prefix)) {}

namespace {

// Absent, null and a text of spaces all mean "not given": a form sends an
// emptied field as "".
bool isBlank(const Json &body, Json::const_iterator found)
{
    return found == body.end() || found->is_null()
           || (found->is_string() && QString::fromStdString(found->get<std::string>()).trimmed().isEmpty());
}

// A text never has more UTF-16 units than bytes, so most texts are let
// through without being converted.
bool tooLong(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &text = value.get_ref<const std::string &>();
    // 6,000 Arabic letters take 12,000 bytes, so they are converted, counted as 6,000 units and
    // accepted.
    return qsizetype(text.size()) > Fields::maxTextLength
           && QString::fromStdString(text).size() > Fields::maxTextLength;
}

} // namespace

bool Fields::has(const char *key) const
{
    return !isBlank(_body, _body.find(key));
}

const Json *Fields::_member(const char *key, Need need)
{
    // On a body that is not an object find() returns end(), so its members all read as missing.
    const auto found = _body.find(key);
    if (isBlank(_body, found)) {
        if (need == Required)
            fail(_name(key), {Msg::FieldRequired, {_name(key)}});
        return nullptr;
    }
    // An overlong text is a problem even when the member is optional.
    if (tooLong(*found)) {
        fail(_name(key), {Msg::FieldTooLong, {_name(key), QString::number(maxTextLength)}});
        return nullptr;
    }
    // Points into _body, so it is valid only as long as this reader.
    return &*found;
}

std::optional<QString> Fields::text(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    if (!value->is_string()) {
        fail(_name(key), {Msg::FieldText, {_name(key)}});
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>()).trimmed();
}

std::optional<double> Fields::number(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    bool ok = value->is_number();
    double number = ok ? value->get<double>() : 0;
    if (value->is_string())
        number = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
    // Booleans, lists and objects end here too, since ok stays false for them.
    if (!ok || !std::isfinite(number)) {
        fail(_name(key), {Msg::FieldNumber, {_name(key)}});
        return std::nullopt;
    }
    return number;
}

std::optional<qint64> Fields::integer(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> id = value->is_boolean() ? std::nullopt : toId(*value);
    // 12, 12.0 and "12" all give 12; 12.5 is recorded as a problem.
    if (!id)
        fail(_name(key), {Msg::FieldInteger, {_name(key)}});
    return id;
}

std::optional<bool> Fields::boolean(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    // Stored flags of older rows are 0 and 1.
    if (value->is_boolean())
        return value->get<bool>();
    // Only the integers 0 and 1 pass; 1.0, 2 and the text "1" are refused.
    if (value->is_number_integer() && (value->get<qint64>() == 0 || value->get<qint64>() == 1))
        return value->get<qint64>() == 1;
    fail(_name(key), {Msg::FieldBoolean, {_name(key)}});
    return std::nullopt;
}

std::optional<QString> Fields::date(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    // "2024-05-06T10:00" is cut to "2024-05-06"; what follows the tenth character is not examined.
    const QString text = value->is_string() ? QString::fromStdString(value->get<std::string>()).trimmed().left(10)
                                            : QString();
    if (!QDate::fromString(text, Qt::ISODate).isValid() || text.size() != 10) {
        fail(_name(key), {Msg::FieldDate, {_name(key)}});
        return std::nullopt;
    }
    return text;
}

std::optional<QString> Fields::choice(const char *key, const QStringList &options, Need need)
{
    const std::optional<QString> value = text(key, need);
    // Runs only on a text that was accepted, so one member never gets two problems. The comparison
    // is case-sensitive.
    if (value && !options.contains(*value)) {
        fail(_name(key), {Msg::FieldChoice, {_name(key)}});
        return std::nullopt;
    }
    return value;
}

std::optional<Json> Fields::translated(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    // A plain text stays a text, so callers must expect either a string or an object.
    if (value->is_string())
        return Json(QString::fromStdString(value->get<std::string>()).trimmed());
    if (value->is_object()) {
        Json names = Json::object();
        for (const auto &[code, name] : value->items()) {
            // One unknown language code or one value that is not a text, null included, rejects
            // the whole member.
            if (!name.is_string() || !langFromCode(QString::fromStdString(code))) {
                fail(_name(key), {Msg::FieldText, {_name(key)}});
                return std::nullopt;
            }
            if (tooLong(name)) {
                fail(_name(key), {Msg::FieldTooLong, {_name(key), QString::number(maxTextLength)}});
                return std::nullopt;
            }
            const QString trimmed = QString::fromStdString(name.get<std::string>()).trimmed();
            // Blank translations are dropped: {"ar": "Box", "en": " "} keeps only "ar".
            if (!trimmed.isEmpty())
                names[code] = trimmed;
        }
        if (!names.empty())
            return names;
        // An object without a filled text counts as not given, which is a problem only for a
        // required member.
        if (need == Required)
            fail(_name(key), {Msg::FieldRequired, {_name(key)}});
        return std::nullopt;
    }
    fail(_name(key), {Msg::FieldText, {_name(key)}});
    return std::nullopt;
}

std::optional<Json> Fields::list(const char *key, Need need)
{
    const Json *value = _member(key, need);
    if (!value)
        return std::nullopt;
    if (!value->is_array()) {
        fail(_name(key), {Msg::FieldList, {_name(key)}});
        return std::nullopt;
    }
    return *value;
}

std::optional<Json> Fields::objects(const char *key, Need need)
{
    std::optional<Json> elements = list(key, need);
    if (!elements)
        return std::nullopt;
    for (const Json &element : *elements) {
        if (!element.is_object()) {
            fail(_name(key), {Msg::FieldObject, {_name(key)}});
            return std::nullopt;
        }
    }
    // list() accepts an empty list even when required; here a required one needs at least one
    // element.
    if (elements->empty() && need == Required) {
        fail(_name(key), {Msg::FieldRequired, {_name(key)}});
        return std::nullopt;
    }
    return elements;
}

void Fields::fail(const QString &key, Text problem)
{
    // The key is stored as given, so callers pass nameOf(key) to keep the prefix.
    _errors.emplace_back(key, std::move(problem));
}

void Fields::adopt(Fields &nested)
{
    for (auto &error : nested._errors)
        _errors.push_back(std::move(error));
    // Clearing keeps a second adopt() from reporting the same problems twice.
    nested._errors.clear();
}

void Fields::check() const
{
    if (!_errors.empty())
        throw HttpError::invalid(_errors);
}
