#pragma once

// The invoices and contact names of one company as lists read them: each
// invoice projected once to the members a list shows and kept in the order
// lists show it, refreshed only where the local store changed. A screen can
// then filter tens of thousands of invoices on every keystroke.

#include "common/decimal.h"
#include "json.h"
#include "table_projection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class LocalDb;

// What a list needs of one stored invoice.
struct InvoiceEntry {
    QString key;        // the record's key in the store
    QString id;         // the text of "id": a server id, or "local:…" for a device record
    qint64 serverId = 0;
    QString number;
    QString kind;
    QString date;
    QString dueDate;    // empty when there is none
    QString contactId;  // the text of "contact_id"
    Json contactName;   // as stored: a text, or a text per language
    Decimal total;
    Decimal paid;
    QString currency;
    QString status;           // the server's: "draft" or "posted"
    QString effectiveStatus;  // "_status" when present, else "status", else "draft"
    QString error;            // why the server refused a document written on this device
    bool local = false;       // exists only on this device
    QString sortText;         // "date" followed by "id": newest first sorts it descending

    // What is still to pay, never below zero.
    Decimal balance() const;
    // Posted, something to pay, and due before `today` (yyyy-MM-dd; text
    // comparison, so a document due today is not overdue).
    bool overdueOn(const QString &today) const;
};

// The entry of a stored invoice row.
InvoiceEntry invoiceEntry(const QString &key, const Json &row);

class InvoiceIndex {
public:
    InvoiceIndex(const LocalDb &db, qint64 company);

    // Brings the entries up to date with the store: true when any changed.
    bool refresh();
    quint64 revision() const { return _rows.revision(); }
    // The entries of those kinds, newest first as Repo::invoices orders its
    // rows: by date and id text descending, then by key.
    std::vector<const InvoiceEntry *> newestFirst(const QStringList &kinds) const;
    const InvoiceEntry *find(const QString &key) const;

private:
    struct NewestFirst {
        bool operator()(const InvoiceEntry *a, const InvoiceEntry *b) const;
    };

    TableProjection<InvoiceEntry> _rows;
    std::vector<const InvoiceEntry *> _order;   // newest first, as of the last refresh
    std::vector<const InvoiceEntry *> _came;    // during a refresh: entries to merge in
    QSet<const InvoiceEntry *> _gone;           // during a refresh: entries to drop from _order
};

// The stored names of a company's contacts by the text of their id.
class ContactNames {
public:
    ContactNames(const LocalDb &db, qint64 company);

    bool refresh();
    quint64 revision() const { return _rows.revision(); }
    // The stored "name" of the contact with that id, or nullptr when there is none.
    const Json *nameOf(const QString &id) const;

private:
    struct Contact {
        QString id;
        Json name;
    };

    TableProjection<Contact> _rows;
    QHash<QString, const Contact *> _byId;
};
