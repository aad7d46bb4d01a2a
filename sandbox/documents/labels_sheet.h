#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QList>
#include <QString>

class Companies;
class RecordStore;

// The paper of a label run: one label per page of a label printer's roll, or
// a sheet of A4 cut into labels.
struct LabelSize {
    const char *value;  // as the request names it: "50x30", …, "a4"
    double width;       // of one label, in millimetres
    double height;
    double barHeight;   // of the bars on it
    int perSheet;       // labels on one A4 sheet; 1 for a roll
};

// Which labels a request asks for: items with their counts in the order the
// person first counted them, the paper, and what is printed besides the code.
struct LabelOrder {
    struct Entry {
        qint64 itemId;
        int count;
    };
    QList<Entry> entries;
    const LabelSize *size = nullptr;
    bool price = true;
    bool companyName = false;

    // Reads "labels" ("7:2,3:1"; entries at 0 are dropped, an item named twice
    // adds up), "size", "price" and "company_name" ("1" or "0"); throws the 422
    // that names every member in error.
    static LabelOrder read(const Json &parameters);
    static constexpr int maxLabels = 1000;
};

// The printable page of barcode labels for the company's items.
class LabelSheet {
public:
    // Asked as this path + "/document", stored and drawn under it.
    static QString path() { return QStringLiteral("items/labels"); }

    LabelSheet(RecordStore &records, Companies &companies) : _records(records), _companies(companies) {}

    // Checks a request before its link is handed out: its parameters, and that
    // each item is the company's and has a code to draw. Throws 422.
    void check(qint64 company, const Json &parameters);
    // The page: labels of the items still there, each as often as asked.
    QString draw(qint64 company, const Json &parameters, Lang lang, bool openPrintDialog);

private:
    RecordStore &_records;
    Companies &_companies;
};

// The code an item's label carries: its barcode, else its sku; empty when it
// has neither.
QString labelCode(const Json &item);
