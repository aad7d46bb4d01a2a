#pragma once
// What the form of one way to get paid holds, and the "config" it sends. The
// service describes each method with its fields; the form keeps one value per
// field by the field's key, and builds the configuration from them in the
// fields' order. Saved secrets never come back from the service, so a secret
// left blank is not sent and the one on file stays.

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

enum class MethodFieldType { Select, Accounts, Secret, Textarea, Text };

// The kind of input a field description asks for; anything unknown is a
// one-line text.
MethodFieldType methodFieldType(const Json &field);

// The key under which a field's value is saved and sent.
QString methodFieldKey(const Json &field);

// The field descriptions of a method that can hold a value: objects with a
// key, in the service's order.
QList<Json> methodFields(const Json &method);

// The parts of a bank account, in the order the form shows them.
inline constexpr std::array<const char *, 6> bankAccountParts{"bank",  "account_name", "account_number",
                                                              "iban",  "swift",        "currency"};

// One bank account as typed: each part's text by its key.
using BankAccount = QHash<QString, QString>;

struct MethodValues {
    QHash<QString, QString> texts;  // text, textarea and secret fields
    QHash<QString, Json> choices;   // select fields: the chosen option as the service gave it
    QHash<QString, QList<BankAccount>> accounts;
    bool enabled = true;

    // What the form opens with for a method of the catalogue, with texts
    // saved per language read in `language`.
    static MethodValues initial(const Json &method, const QString &language);

    // The configuration for `fields`, in their order: a select's chosen
    // option; the bank accounts that name their bank, each with its parts
    // that are not blank (trimmed, the currency in capitals); a secret
    // trimmed, left out when blank; any other text trimmed, also when empty.
    Json config(const QList<Json> &fields) const;

    bool operator==(const MethodValues &other) const = default;
};

// An online gateway that confirms payments itself, as opposed to a transfer
// or wallet whose receipt the company confirms.
bool isHostedMethod(const Json &method);
