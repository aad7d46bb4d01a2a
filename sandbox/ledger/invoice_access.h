#pragma once

#include "http/json.h"

#include <QString>

class Call;
class RecordStore;

// Sales documents belong to the sales area, bills and purchase returns to
// purchases: an action on a document asks for the right of its own area.
QString invoiceArea(const Json &invoice);

// The invoice named by the path's first id, which the member may read (or
// write, when `write`); 404 for an unknown id.
Json invoiceOfCall(const Call &call, RecordStore &records, bool write = false);

// Whether the document is posted and still owes money.
bool isOpenInvoice(const Json &invoice);
