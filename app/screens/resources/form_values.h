#pragma once
// The values of a generic form while the user edits them, and the request
// body they make. How each input kind loads, reads and shows its value is in
// field_kinds.h; this class holds the editable state: dates, choices,
// references, toggles and lines as values; text, number and per-language
// boxes as editable texts.

#include "records/resource_spec.h"

#include <QCoreApplication>
#include <QMap>
#include <stdexcept>

class AppState;

// A number box holding something that is not a number; nothing is sent.
class NumberFormatError : public std::runtime_error {
public:
    explicit NumberFormatError(const QString &message);
    QString message;
};

// The one reading of a typed number, for fields and lines alike: surrounding
// spaces and thousands commas are ignored; a stored number reads as itself.
// Nothing for an empty box; NumberFormatError, naming `label`, for a box
// holding something else.
std::optional<double> readNumber(const Json &typed, const QString &label);
// The same reading for a running total, which counts what is not (yet) a
// number as 0.
double previewNumber(const Json &typed);
// A number as the body carries it: an integer when whole.
Json bodyNumber(double value);

class FormValues {
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    // The fields a form shows, checks and sends: creation shows them all.
    static QList<FieldSpec> fieldsFor(const QList<FieldSpec> &fields, bool creating);

    void init(const AppState &state, const QList<FieldSpec> &fields, const std::optional<Json> &row = std::nullopt);
    // Field key to body value, null for nothing. Throws NumberFormatError.
    Json payload(const QList<FieldSpec> &fields) const;
    // The required fields whose body value is empty, in order, pointing into `fields`.
    QList<const FieldSpec *> missingFields(const QList<FieldSpec> &fields) const;
    // The first of them.
    const FieldSpec *missing(const QList<FieldSpec> &fields) const;
    // The editable text of a text key ("name", "name.en"), created empty.
    QString &c(const QString &textKey) { return _texts[textKey]; }
    QString text(const QString &textKey) const { return _texts.value(textKey); }

    Json value(const QString &key) const { return _values.value(key); }
    void setValue(const QString &key, Json value) { _values[key] = std::move(value); }

    static const QStringList languages;

private:
    QMap<QString, Json> _values;
    QMap<QString, QString> _texts;
};
