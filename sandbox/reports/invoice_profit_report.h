#pragma once

#include "http/json.h"

class Call;
class DocumentEntries;
class Router;
struct RecordDigests;

// What each posted sales invoice of a period earned: its net sales against
// what its goods cost when they left stock, newest first.
class InvoiceProfitReport {
public:
    InvoiceProfitReport(RecordDigests &digests, DocumentEntries &entries) : _digests(digests), _entries(entries) {}

    void addRoutes(Router &router);

private:
    Json _profit(const Call &call);

    RecordDigests &_digests;
    DocumentEntries &_entries;
};
