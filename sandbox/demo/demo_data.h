#pragma once

#include "auth/identity.h"
#include "http/json.h"
#include "records/record_writer.h"
#include "records/resources.h"

#include <QRandomGenerator>
#include <QStringList>

#include <optional>

class Accounts;
class Clock;
class Companies;
class Database;
class RecordStore;
struct Ledger;
struct Settings;
struct StarterData;

// The demo accounts and the demo company's year of business, written once into
// an empty database. The numbers come from a fixed seed, so every fresh sandbox
// holds the same data. Business records are written by the demo owner through
// the same writers as requests, so the demo holds nothing a request would be
// refused.
class DemoData {
public:
    DemoData(Database &database, Clock &clock, RecordStore &records, Ledger &ledger, Accounts &accounts,
             Companies &companies);

    void seed(const Settings &settings);

    static QStringList banner(const Settings &settings, const QString &location);

    static const QString ownerEmail;
    static const QString cashierEmail;
    static const QString viewerEmail;
    static const QString auditorEmail;
    static const QString twoFactorEmail;
    static const QString partnerEmail;
    static const QString supportEmail;

private:
    struct Catalogue;

    // Writes through the rules as the demo owner; a refusal is a fault of the
    // demo data and stops the seeding.
    Json _create(const QString &table, const Json &body);
    Json _update(const QString &table, qint64 id, const Json &changes);
    Json _act(const QString &table, qint64 id, const QString &action, const Json &body = Json::object());
    const Resource &_kind(const QString &table) const;
    // The stock held before the year began, as opening-balance documents.
    void _openingStock(const StarterData &starter, const Json &lines);
    void _referenceData(const StarterData &starter, Catalogue &catalogue);
    void _items(const StarterData &starter, Catalogue &catalogue);
    void _contacts(Catalogue &catalogue);
    void _invoicesAndPayments(const StarterData &starter, Catalogue &catalogue);
    void _lastStockCount(const StarterData &starter, const Catalogue &catalogue);
    // Serial numbers for the stock of serial-tracked items that no bill brought in.
    void _serialsInStock(const Catalogue &catalogue);
    void _documents(const StarterData &starter, const Catalogue &catalogue);
    void _people(const StarterData &starter, const Catalogue &catalogue);
    void _operations(const StarterData &starter, const Catalogue &catalogue);
    void _closeEarlierPeriods(const Catalogue &catalogue);
    void _bulk(const StarterData &starter, qint64 rows);
    // A customer with an open invoice who has paid something in advance.
    void _advance(const Catalogue &catalogue);
    void _announcements();
    Json _invoiceLines(const Catalogue &catalogue, bool sales, const QString &date);

    Database &_database;
    Clock &_clock;
    RecordStore &_records;
    Ledger &_ledger;
    Accounts &_accounts;
    Companies &_companies;
    ResourceCatalog _catalog;
    RecordWriter _writer;
    QRandomGenerator _random;
    qint64 _company = 0;
    std::optional<Membership> _owner;
};
