#pragma once

#include "http/json.h"
#include "http/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class RecordStore;
struct Ledger;
struct Membership;
struct Request;

// How a member of a request body is checked.
enum class FieldKind {
    Text,
    Translated,  // a text or texts by language
    Number,
    Integer,
    Date,
    Boolean,
    Choice,      // one of `options`
    Reference,   // the id of a row of `table` in the same company
    Currency,    // the code of one of the company's currencies
    Objects,     // a list of objects
    List,
    Words,       // a list of texts, or one text of words parted by commas or spaces
    Url,         // an https address
};

struct FieldRule {
    QString key;
    FieldKind kind;
    bool required = false;
    QString table = {};
    QStringList options = {};
};

// Which lines a record carries, and so which totals the server computes.
enum class LineKind {
    None,
    Sale,      // item, qty, price, discount, taxes: subtotal, tax_total, total
    Account,   // account and amount: total
    Journal,   // account, debit and credit, which must balance: total
    Quantity,  // item and quantity
};

// Creates and updates whose rules go beyond checking fields.
enum class Writer { Generic, Invoice, Item, Contact, PosSession };

// What a prepare or action step may use besides the row itself.
struct WriteContext {
    Ledger &ledger;
    qint64 company;
    const Membership &member;
};

using RowTest = std::function<bool(const Json &row)>;
using Prepare = std::function<void(Json &row, WriteContext &context)>;

// A row action: POST {path}/{id}/{name}. It is offered while `allowed` holds
// for the row, checks `fields` in the body, copies them into the row when
// `copy` is set, sets the members of `set` and runs `apply` last.
struct ActionRule {
    QString name;
    RowTest allowed = {};
    QList<FieldRule> fields = {};
    bool copy = true;
    Json set = Json::object();
    std::function<void(Json &row, const Json &values, WriteContext &context)> apply = {};
};

// Rows of another table printed under a record on its document, such as the
// sales of a point-of-sale shift: those whose `member` holds the record's id,
// oldest first, in `columns`.
struct PrintedList {
    QString table;
    QString member;
    Msg heading;
    QList<std::string> columns;
};

// A read of a whole collection under a name of its own: GET {path}/{name},
// answered from the request's query by the company's books.
struct CollectionView {
    QString name;
    std::function<Json(Ledger &ledger, qint64 company, const Request &request)> answer;
};

// One kind of business record behind a collection path.
struct Resource {
    QString path;               // "cash-boxes", "pos/sessions"
    QString table;              // "cash_boxes"
    QString area = {};          // the permission area that reads and writes it, from the shared table
    bool reference = false;     // master data every member may read
    bool synced = false;        // delivered by the synchronisation pull
    bool creatable = true;
    RowTest editable = {};      // absent: never
    RowTest deletable = {};     // absent: never
    QList<FieldRule> fields = {};
    QStringList search = {};    // members that "q" looks into
    QStringList filters = {};   // members that may be matched by query parameters
    QString numberPrefix = {};  // documents numbered by the server
    LineKind lines = LineKind::None;
    Json defaults = Json::object();
    QList<ActionRule> actions = {};
    bool newestFirst = false;
    // Lists answer {"data", "meta"} (the first page of 25 unless asked
    // otherwise) even without "page" or "per_page".
    bool alwaysPaged = false;
    std::optional<PrintedList> printedWith = {};
    Writer writer = Writer::Generic;
    QStringList secrets = {};   // stored but never shown, except in the reply that creates them
    Prepare prepare = {};       // runs on every create and update, after the fields are checked
    QList<CollectionView> views = {};
    // A choice member that the path may name instead of the body: POST
    // {path}/{choice} creates a row of that choice.
    QString choiceInPath = {};
};

// The one table of every generic collection the service offers.
class ResourceCatalog {
public:
    ResourceCatalog();

    const QList<Resource> &all() const { return _resources; }
    const Resource *byTable(const QString &table) const;
    // The resource whose path is the longest start of `segments`, with the
    // number of segments its path takes.
    const Resource *byPath(const QStringList &segments, qsizetype &consumed) const;
    QStringList searchKeys(const QString &table) const;

private:
    QList<Resource> _resources;
};
