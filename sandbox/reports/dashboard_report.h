#pragma once

#include "http/json.h"

#include <QList>
#include <QString>

class Call;
class CashBoxBalances;
class Database;
class RecordStore;
class Router;
class StockLevels;
struct RecordDigests;

// The home screen's figures: this month's result, what customers owe and
// what is owed to suppliers, overdue invoices, goods running low, the money
// in each box, income and expenses month by month over a year, and the
// latest invoices.
class DashboardReport {
public:
    DashboardReport(Database &database, RecordStore &records, RecordDigests &digests, StockLevels &stock,
                    CashBoxBalances &cash)
        : _database(database), _records(records), _digests(digests), _stock(stock), _cash(cash)
    {
    }

    void addRoutes(Router &router);

private:
    Json _dashboard(const Call &call);
    struct Month {
        QString month;  // yyyy-MM
        qint64 income = 0;
        qint64 expense = 0;
    };
    // Income and expenses of each of the twelve months ending with this one, oldest first.
    QList<Month> _monthly(const Call &call);
    Json _recent(const Call &call);

    Database &_database;
    RecordStore &_records;
    RecordDigests &_digests;
    StockLevels &_stock;
    CashBoxBalances &_cash;
};
