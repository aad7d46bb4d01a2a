#pragma once

#include "documents/labels_sheet.h"
#include "http/json.h"
#include "http/messages.h"

#include <QString>

#include <optional>

class Companies;
class RecordStore;
class ResourceCatalog;

// The paper a printable page is laid out for.
enum class PaperFormat {
    A4,
    Receipt80mm,  // a till roll: one narrow column
};

struct DocumentRequest {
    qint64 company = 0;
    QString path;  // a record ("invoices/12") or a collection ("items") of the catalogue
    Json parameters = Json::object();  // a collection's search and filters
    Lang lang = Lang::En;
    PaperFormat format = PaperFormat::A4;
    // The PDF address opens the browser's print dialog, whose "Save as PDF"
    // writes the file: there is no PDF renderer here.
    bool openPrintDialog = false;
};

// Draws printable pages from the live data, whichever address a browser
// opened them by (a signed document link, an invoice's share address).
class DocumentPages {
public:
    DocumentPages(RecordStore &records, Companies &companies, const ResourceCatalog &catalog)
        : _records(records), _companies(companies), _catalog(catalog), _labels(records, companies)
    {
    }

    LabelSheet &labels() { return _labels; }

    // The page as HTML; nothing when the record or path is gone.
    std::optional<QString> draw(const DocumentRequest &request);

private:
    RecordStore &_records;
    Companies &_companies;
    const ResourceCatalog &_catalog;
    LabelSheet _labels;
};
