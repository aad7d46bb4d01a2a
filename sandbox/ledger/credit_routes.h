#pragma once

#include "http/json.h"

class RecordStore;
class Router;
struct Membership;

// A customer's credit, as a client asks before it posts a sales invoice: the
// limit on the contact card, the company's policy for going over it, and what
// the customer owes now, in the contact's currency.
class CreditRoutes {
public:
    explicit CreditRoutes(RecordStore &records) : _records(records) {}

    void addRoutes(Router &router);

private:
    Json _credit(const Membership &member, const Json &contact);

    RecordStore &_records;
};
