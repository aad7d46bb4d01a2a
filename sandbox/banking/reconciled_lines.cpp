/*
 * Stops the caller with an exception when a posting of the given document is matched to a line of
 * a reconciled bank statement, and returns quietly otherwise.
 */
#include "banking/reconciled_lines.h"

#include "http/http.h"
#include "storage/database.h"

void ReconciledLines::requireUnsettled(qint64 company, const QString &documentType, qint64 documentId)
{
    const std::optional<QSqlRecord> statement = _database.one(
        QStringLiteral("SELECT s.id, s.name FROM postings p"
                       " JOIN bank_statement_lines l ON l.posting_id = p.id"
                       " JOIN bank_statements s ON s.id = l.statement_id AND s.status = 'reconciled'"
                       " WHERE p.company_id = ? AND p.document_type = ? AND p.document_id = ? LIMIT 1"),
        {company, documentType, documentId});
    if (!statement)
        return;
    // A statement with an empty name is shown by its id, so 12 becomes #12.
    const QString name = statement->value(1).toString();
    throw HttpError(422, "reconciled",
                    {Msg::BankDocumentReconciled, {name.isEmpty() ? u'#' + statement->value(0).toString() : name}});
}
