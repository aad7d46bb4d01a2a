#pragma once

// A change the service refused, told the way a person (or support) reads it:
// what it was, when, for whom, its lines and total as far as its data holds
// them, and the service's message in full. Worked out from the outbox
// operation, its provisional row and the local records it names.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class AppState;

struct FailedChange {
    QString uuid;
    QString type;        // the operation type, as the outbox keeps it
    QString error;       // the service's message; empty when it gave none
    QString kind;        // what it was: "Sales invoice", "Payment", "Item"...
    QString createdAt;   // when it was made on this device: yyyy-MM-dd HH:mm
    QString date;        // the document's own date; empty when it has none
    QString party;       // the contact of a document or payment, or the record's own name
    QStringList lines;   // one text per line of a document
    QString total;       // with its currency; empty when the data gives none
    Json data;           // the operation's data, for "Edit and resend"

    // A label and its value for each part that is known, in reading order.
    QList<std::pair<QString, QString>> facts() const;
};

FailedChange describeFailedChange(AppState &state, const Json &operation);

// Every failed change as plain text, for a message to support.
QString failedChangesText(const QList<FailedChange> &changes);
