#pragma once

#include <QString>

class Database;

// Book lines matched on a reconciled bank statement are settled with the
// bank: the documents behind them keep what they posted, so no edit, void or
// removal may reach them while the statement stands.
class ReconciledLines {
public:
    explicit ReconciledLines(Database &database) : _database(database) {}

    // Throws a 422 naming the statement when a posting of the document is
    // matched on a reconciled statement.
    void requireUnsettled(qint64 company, const QString &documentType, qint64 documentId);

private:
    Database &_database;
};
