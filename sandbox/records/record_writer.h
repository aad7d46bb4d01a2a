#pragma once

#include "http/http.h"
#include "records/resources.h"

class Fields;
class RecordStore;
struct Ledger;
struct Membership;

// 405: a change the kind never takes, whatever its rows hold.
HttpError methodNotAllowed();

// Writes the records of every catalogue kind under the kind's rules: the
// member's right to write its area, the fields, defaults, line totals,
// numbering, the status tests and the catalogue's hooks. Requests and the demo
// data both write through it, so nothing is stored that a request would be
// refused. Refusals are HttpErrors: 403 without the right, 405 where the kind
// never takes the change, 422 for fields or a status that does not allow it,
// with messages in whichever language the reply is rendered in.
class RecordWriter {
public:
    RecordWriter(RecordStore &records, Ledger &ledger) : _records(records), _ledger(ledger) {}

    // Whether a kind is created through its collection path is the interface's
    // choice (`Resource::creatable`); kinds without such a path (periods) are
    // still written here, through the same checks.
    Json create(const Membership &member, const Resource &resource, const Json &body);
    // `before` is the stored row; the body holds the members to change.
    Json update(const Membership &member, const Resource &resource, const Json &before, const Json &body);
    Json act(const Membership &member, const Resource &resource, const ActionRule &action, const Json &before,
             const Json &body);
    void remove(const Membership &member, const Resource &resource, const Json &row);

private:
    Json _createGeneric(const Membership &member, const Resource &resource, const Json &body);
    Json _updateGeneric(const Membership &member, const Resource &resource, const Json &before, const Json &body);
    // The checked values of the rules that the body names (all required ones
    // when creating); problems go to `fields`.
    Json _checked(qint64 company, const QList<FieldRule> &rules, const Json &body, Fields &fields, bool creating);
    // Lines, totals, the embedded contact and the resource's own preparation.
    void _complete(const Membership &member, const Resource &resource, Json &row, Fields &fields);

    RecordStore &_records;
    Ledger &_ledger;
};
