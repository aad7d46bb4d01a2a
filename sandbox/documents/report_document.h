#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QString>

#include <optional>

class Call;
class Companies;
class RecordStore;
struct DocumentRequest;
namespace printed {
struct Look;
}
struct Reports;

// Printable reports: any "reports/…" route of the service, computed afresh
// for the document's company each time its page is opened and laid out as
// its reply reads, with one layout for every report.
class ReportDocument {
public:
    ReportDocument(Reports &reports, RecordStore &records, Companies &companies)
        : _reports(reports), _records(records), _companies(companies)
    {
    }

    static bool isReport(const QString &path);
    // Refuses, as the report's own route would, a path that is no report, a
    // caller who may not read it or parameters it does not take.
    void check(const Call &call, const QString &path, const Json &parameters);
    // The page; nothing when the company is gone or the report refuses now
    // (an account deleted since, say).
    std::optional<QString> draw(const DocumentRequest &request, const printed::Look &look);

private:
    // The period or day the reply covers and the branch asked for.
    QString _scope(const DocumentRequest &request, const Json &reply);

    Reports &_reports;
    RecordStore &_records;
    Companies &_companies;
};
