/*
 * Keeps a form's editable state and turns it into the request body. init() fills the state through
 * each field kind's load, the inputs edit it, and missingFields() and payload() read it back
 * through the same kind's read. Both number readers go through readTyped(), so a saved figure and
 * a running total agree on what a number is.
 */
#include "form_values.h"

#include "field_kinds.h"

#include <cmath>

const QStringList FormValues::languages{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("tr")};

NumberFormatError::NumberFormatError(const QString &message)
    : std::runtime_error(message.toStdString()), message(message)
{
}

namespace {

enum class Reading { empty, number, bad };

Reading readTyped(const Json &typed, double &number)
{
    if (typed.is_number()) {
        number = typed.get<double>();
        return std::isfinite(number) ? Reading::number : Reading::bad;
    }
    if (typed.is_null())
        return Reading::empty;
    // Commas go before the blank check: "1,250.5" reads as 1250.5, and a lone comma counts as an
    // empty box.
    const QString text = json::text(typed).trimmed().remove(u',');
    if (text.isEmpty())
        return Reading::empty;
    bool ok = false;
    number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? Reading::number : Reading::bad;
}

} // namespace

std::optional<double> readNumber(const Json &typed, const QString &label)
{
    double number = 0;
    switch (readTyped(typed, number)) {
    case Reading::empty:
        return std::nullopt;
    case Reading::number:
        return number;
    case Reading::bad:
        break;
    }
    throw NumberFormatError(FormValues::tr("%1: \"%2\" is not a number.").arg(label, json::text(typed).trimmed()));
}

double previewNumber(const Json &typed)
{
    double number = 0;
    return readTyped(typed, number) == Reading::number ? number : 0;
}

Json bodyNumber(double value)
{
    // Whole doubles below 9e15 are exact and fit a qint64, so the cast loses nothing: 1250.0 goes
    // out as 1250, while 2.5 stays a double.
    if (std::abs(value) < 9e15 && value == std::floor(value))
        return Json(static_cast<qint64>(value));
    return Json(value);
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
        Json stored;
        // A stored null counts as no value, so the field's initial value applies even when a row
        // is being edited.
        if (row && row->contains(key) && !row->at(key).is_null())
            stored = row->at(key);
        else if (field.initial)
            stored = field.initial(state);
        fieldKind(field.kind).load(*this, state, field, stored);
    }
}

Json FormValues::payload(const QList<FieldSpec> &fields) const
{
    Json body = Json::object();
    for (const FieldSpec &field : fields)
        body[field.key.toStdString()] = fieldKind(field.kind).read(*this, field);
    return body;
}

const FieldSpec *FormValues::missing(const QList<FieldSpec> &fields) const
{
    // The result points into the caller's list, which must outlive it.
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
            value = fieldKind(field.kind).read(*this, field);
        } catch (const NumberFormatError &) {
            continue;  // something was typed; saving reports the format
        }
        // 0 and false count as filled in; null, empty text and an empty array or object count as
        // missing.
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string &>().empty())
            || ((value.is_array() || value.is_object()) && value.empty()))
            all << &field;
    }
    return all;
}
