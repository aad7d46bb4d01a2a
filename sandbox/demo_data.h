/*
 * Declares the class that fills a database with demo content: seed starts the work, and the
 * private steps divide it by subject. The steps share a Catalogue, which some take by plain
 * reference and so can fill, while the others take it as const and can only read it. The
 * Membership handed to the invoice and bulk steps is not kept as a member.
 */
#pragma once

#include "json.h"

#include <QRandomGenerator>
#include <QStringList>

class Accounts;
class Clock;
class Companies;
class Database;
class RecordStore;
struct Ledger;
struct Membership;
struct Settings;
struct StarterData;

// The demo accounts and the demo company's year of business, written once into
// an empty database. The numbers come from a fixed seed, so every fresh sandbox
// holds the same data.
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

private:
    struct Catalogue;

    qint64 _insert(const QString &table, Json row);
    void _referenceData(const StarterData &starter, Catalogue &catalogue);
    void _items(const StarterData &starter, Catalogue &catalogue);
    void _contacts(Catalogue &catalogue);
    void _invoicesAndPayments(const Membership &member, const StarterData &starter, Catalogue &catalogue);
    void _lastStockCount(const Catalogue &catalogue);
    void _documents(const StarterData &starter, const Catalogue &catalogue);
    void _people(const StarterData &starter, const Catalogue &catalogue);
    void _bulk(const Membership &member, const StarterData &starter, qint64 rows);
    void _announcements();
    Json _invoiceLines(const Catalogue &catalogue, bool sales, const QString &date);

    // These collaborators are held by reference, so they must outlive this object.
    Database &_database;
    Clock &_clock;
    RecordStore &_records;
    Ledger &_ledger;
    Accounts &_accounts;
    Companies &_companies;
    // Each draw moves the generator on, so adding, removing or reordering draws changes the values
    // that follow.
    QRandomGenerator _random;
    qint64 _company = 0;
};
