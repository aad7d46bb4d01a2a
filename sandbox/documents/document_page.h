#pragma once

#include "company/company_settings.h"
#include "documents/labels_sheet.h"
#include "documents/report_document.h"
#include "http/json.h"
#include "http/messages.h"

#include <QString>

#include <optional>

class Companies;
class CompanyAssets;
class RecordStore;
class ResourceCatalog;
struct Reports;

// The paper a printable page is laid out for.
enum class PaperFormat {
    A4,
    Receipt80mm,  // a till roll: one narrow column
};

struct DocumentRequest {
    qint64 company = 0;
    QString path;  // a record ("invoices/12"), a collection ("items") of the catalogue or a report
    Json parameters = Json::object();  // a collection's search and filters, a report's query
    Lang lang = Lang::En;
    PaperFormat format = PaperFormat::A4;
    // The PDF address opens the browser's print dialog, whose "Save as PDF"
    // writes the file: there is no PDF renderer here.
    bool openPrintDialog = false;
};

// What every printable page shares, so that a printed report looks like a
// printed invoice.
namespace printed {

// A page's heading in the three languages, by the path it prints.
struct Title {
    const char *path;
    const char *en;
    const char *ar;
    const char *tr;

    QString in(Lang lang) const;
};

// How a company's pages look: its saved design and the images it uploaded.
struct Look {
    companySettings::DocumentDesign design = {};
    QString logo = {};   // "data:" address, empty when none
    QString stamp = {};  // likewise
};

// "due_date" → "Due date": member names are the only labels the service has.
QString labelOf(const std::string &key);
// A member's value as a page shows it: money to the cent, quantities and
// rates as they are, names in `lang`.
QString cellText(const std::string &key, const Json &value, Lang lang);
// The page's title over the company's logo, name, tagline and contact lines.
QString header(const QString &title, const Json &company, Lang lang, const Look &look);
// What closes a single document: its terms, then the signature boxes or the
// stamp alone.
QString closing(Lang lang, const Look &look);
// The company's footer line, when the page was drawn and its print button;
// the PDF address opens the print dialog at once.
QString footer(Lang lang, bool openPrintDialog, const Look &look);
// The page around `body`, laid out for `format` in the company's template
// and colour; `extraStyle` follows.
QString page(Lang lang, const QString &title, const QString &body, PaperFormat format, const Look &look,
             const QString &extraStyle = {});

} // namespace printed

// Draws printable pages from the live data, whichever address a browser
// opened them by (a signed document link, an invoice's share address).
class DocumentPages {
public:
    DocumentPages(RecordStore &records, Companies &companies, CompanyAssets &assets, const ResourceCatalog &catalog,
                  Reports &reports)
        : _records(records), _companies(companies), _assets(assets), _catalog(catalog), _labels(records, companies),
          _reports(reports, records, companies)
    {
    }

    LabelSheet &labels() { return _labels; }
    ReportDocument &reports() { return _reports; }

    // The page as HTML; nothing when the record or path is gone.
    std::optional<QString> draw(const DocumentRequest &request);
    // How the company's pages look now.
    printed::Look lookOf(qint64 company, const Json &record);

private:
    RecordStore &_records;
    Companies &_companies;
    CompanyAssets &_assets;
    const ResourceCatalog &_catalog;
    LabelSheet _labels;
    ReportDocument _reports;
};
