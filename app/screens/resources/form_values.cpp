#include "form_values.h"

#include "core/app_state.h"
#include "core/format.h"

#include <cmath>

const QStringList FormValues::languages{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr")};

NumberFormatError::NumberFormatError(const QString &message)
    : std::runtime_error(message.toStdString()), message(message)
{
}

QList<FieldSpec> FormValues::fieldsFor(const QList<FieldSpec> &fields, bool creating)
{
    QList<FieldSpec> shownFields;
    for (const FieldSpec &field : fields)
        if (creating || !field.onlyCreate)
            shownFields << field;
    return shownFields;
}

void FormValues::init(const AppState &state, const QList<FieldSpec> &fields, const std::optional<Json> &row)
{
    for (const FieldSpec &field : fields) {
        const std::string key = field.key.toStdString();
        Json value;
        if (row && row->contains(key) && !row->at(key).is_null())
            value = row->at(key);
        else if (field.initial)
            value = field.initial(state);
        switch (field.kind) {
        case F::text:
        case F::multiline:
            _texts[field.key] = json::text(value);
            break;
        case F::number:
            _texts[field.key] = value.is_null() ? QString() : QString::number(toNum(value), 'g', 15);
            break;
        case F::date:
            _values[field.key] = value.is_null() ? Json() : Json(json::text(value).left(10));
            break;
        case F::select:
        case F::ref:
        case F::toggle:
            _values[field.key] = value;
            break;
        case F::translated:
        case F::translatedLong: {
            const Json byLanguage = value.is_object() ? value : Json{{state.lang().toStdString(), value.is_null() ? Json("") : value}};
            for (const QString &language : languages)
                _texts[QStringLiteral("%1.%2").arg(field.key, language)] = json::text(json::member(byLanguage, language.toStdString()));
            break;
        }
        case F::saleLines:
        case F::accountLines:
        case F::qtyLines:
        case F::journalLines: {
            Json lines = Json::array();
            if (value.is_array())
                for (Json line : value) {
                    if (!line.is_object())
                        continue;
                    // A line's text may be an item's name in every language:
                    // the form edits and sends it in the interface language.
                    for (const char *key : {"description", "memo"})
                        if (json::member(line, key).is_object())
                            line[key] = state.t(line[key]);
                    lines.push_back(std::move(line));
                }
            if (lines.empty())
                lines.push_back(Json::object());
            _values[field.key] = lines;
            break;
        }
        }
    }
}

double FormValues::lineNumber(const Json &value)
{
    return toNum(value);
}

Json FormValues::bodyNumber(double value)
{
    if (std::abs(value) < 9e15 && value == std::floor(value))
        return Json(static_cast<qint64>(value));
    return Json(value);
}

Json FormValues::payload(const QList<FieldSpec> &fields) const
{
    Json body = Json::object();
    for (const FieldSpec &field : fields)
        body[field.key.toStdString()] = _bodyValue(field);
    return body;
}

const FieldSpec *FormValues::missing(const QList<FieldSpec> &fields) const
{
    const QList<const FieldSpec *> all = missingFields(fields);
    return all.isEmpty() ? nullptr : all.first();
}

QList<const FieldSpec *> FormValues::missingFields(const QList<FieldSpec> &fields) const
{
    QList<const FieldSpec *> all;
    for (const FieldSpec &field : fields) {
        if (!field.required)
            continue;
        Json value;
        try {
            value = _bodyValue(field);
        } catch (const NumberFormatError &) {
            continue;  // something was typed; saving reports the format
        }
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string &>().empty())
            || ((value.is_array() || value.is_object()) && value.empty()))
            all << &field;
    }
    return all;
}

Json FormValues::_bodyValue(const FieldSpec &field) const
{
    switch (field.kind) {
    case F::text:
    case F::multiline: {
        const QString text = _texts.value(field.key).trimmed();
        return text.isEmpty() ? Json() : Json(text);
    }
    case F::number: {
        const QString text = _texts.value(field.key).trimmed().remove(u',');
        if (text.isEmpty())
            return Json();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return Json(whole);
        const double decimal = text.toDouble(&ok);
        if (ok && std::isfinite(decimal))
            return Json(decimal);
        throw NumberFormatError(tr("%1: \"%2\" is not a number.").arg(shown(field.label), text));
    }
    case F::date:
    case F::select:
    case F::ref:
        return _values.value(field.key);
    case F::translated:
    case F::translatedLong: {
        Json object = Json::object();
        for (const QString &language : languages) {
            const QString text = _texts.value(QStringLiteral("%1.%2").arg(field.key, language)).trimmed();
            if (!text.isEmpty())
                object[language.toStdString()] = text;
        }
        return object.empty() ? Json() : object;
    }
    case F::toggle:
        return isTrue(_values.value(field.key));
    case F::saleLines:
    case F::accountLines:
    case F::qtyLines:
    case F::journalLines:
        return _lines(field.kind, _values.value(field.key));
    }
    return Json();
}

namespace {

bool isSet(const Json &line, const char *key)
{
    const Json &value = json::member(line, key);
    return !value.is_null() && !(value.is_string() && value.get_ref<const std::string &>().empty());
}

QString trimmedText(const Json &line, const char *key)
{
    return json::text(json::member(line, key)).trimmed();
}

} // namespace

Json FormValues::_lines(F kind, const Json &lines)
{
    Json body = Json::array();
    if (!lines.is_array())
        return body;
    for (const Json &line : lines) {
        Json out = Json::object();
        const auto number = [&line](const char *key) { return lineNumber(json::member(line, key)); };
        const auto putText = [&line, &out](const char *key, const char *as) {
            const QString text = trimmedText(line, key);
            if (!text.isEmpty())
                out[as] = text;
        };
        switch (kind) {
        case F::saleLines: {
            if (!isSet(line, "item_id") && trimmedText(line, "description").isEmpty())
                continue;
            if (isSet(line, "item_id"))
                out["item_id"] = line.at("item_id");
            putText("description", "description");
            const double quantity = number("qty");
            out["qty"] = bodyNumber(quantity == 0 ? 1 : quantity);
            if (isSet(line, "price"))
                out["price"] = bodyNumber(number("price"));
            if (number("discount_percent") > 0)
                out["discount_percent"] = bodyNumber(number("discount_percent"));
            break;
        }
        case F::accountLines:
            if (!isSet(line, "account_id") || number("amount") <= 0)
                continue;
            out["account_id"] = line.at("account_id");
            out["amount"] = bodyNumber(number("amount"));
            putText("description", "description");
            break;
        case F::qtyLines:
            if (!isSet(line, "item_id") || number("qty") <= 0)
                continue;
            out["item_id"] = line.at("item_id");
            out["qty"] = bodyNumber(number("qty"));
            break;
        case F::journalLines:
            if (!isSet(line, "account_id") || (number("debit") <= 0 && number("credit") <= 0))
                continue;
            out["account_id"] = line.at("account_id");
            if (number("debit") > 0)
                out["debit"] = bodyNumber(number("debit"));
            if (number("credit") > 0)
                out["credit"] = bodyNumber(number("credit"));
            putText("memo", "memo");
            break;
        default:
            continue;
        }
        body.push_back(out);
    }
    return body;
}
