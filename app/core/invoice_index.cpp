#include "invoice_index.h"

#include "format.h"
#include "local_db.h"

#include <simdjson.h>

#include <initializer_list>
#include <string>

namespace {

namespace dom = simdjson::dom;

constexpr int maxDepth = 512;   // as json::parse allows elsewhere

Json toJson(dom::element element)
{
    switch (element.type()) {
    case dom::element_type::STRING:
        return std::string(element.get_string().value_unsafe());
    case dom::element_type::INT64:
        return element.get_int64().value_unsafe();
    case dom::element_type::UINT64:
        return element.get_uint64().value_unsafe();
    case dom::element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case dom::element_type::BOOL:
        return element.get_bool().value_unsafe();
    case dom::element_type::NULL_VALUE:
        return nullptr;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
        break;
    }
    // Nested values are rare here (a name per language): read them whole.
    return json::parse(simdjson::minify(element), maxDepth);
}

// The members `names` of a stored row, read without building the rest of it.
// A later member of the same name wins, as it does when the row is read whole.
Json membersOf(std::string_view raw, std::initializer_list<std::string_view> names)
{
    static thread_local dom::parser parser;
    dom::object object;
    if (parser.parse(raw.data(), raw.size()).get(object) != simdjson::SUCCESS) {
        // Numbers simdjson declines (integers beyond 64 bits) and anything
        // that is not an object: the general reader decides.
        const Json row = json::parse(raw, maxDepth);
        Json members = Json::object();
        if (row.is_object())
            for (const std::string_view name : names)
                if (const auto found = row.find(std::string(name)); found != row.end())
                    members[std::string(name)] = *found;
        return members;
    }
    Json members = Json::object();
    for (const dom::key_value_pair field : object) {
        for (const std::string_view name : names) {
            if (field.key == name) {
                members[std::string(name)] = toJson(field.value);
                break;
            }
        }
    }
    return members;
}

QString textOf(const Json &row, std::string_view name)
{
    return json::text(json::member(row, name));
}

} // namespace

Decimal InvoiceEntry::balance() const
{
    const Decimal due = total - paid;
    return due > Decimal() ? due : Decimal();
}

bool InvoiceEntry::overdueOn(const QString &today) const
{
    return status == u"posted" && balance() > Decimal() && !dueDate.isEmpty() && dueDate < today;
}

InvoiceEntry invoiceEntry(const QString &key, const Json &row)
{
    const Json &id = json::member(row, "id");
    InvoiceEntry entry{
        .key = key,
        .id = json::text(id),
        .serverId = id.is_number_integer() ? id.get<qint64>() : json::text(id).toLongLong(),
        .number = textOf(row, "number"),
        .kind = textOf(row, "kind"),
        .date = textOf(row, "date"),
        .dueDate = textOf(row, "due_date"),
        .contactId = textOf(row, "contact_id"),
        .contactName = json::member(row, "contact_name"),
        .total = toDecimal(json::member(row, "total")),
        .paid = toDecimal(json::member(row, "paid")),
        .currency = textOf(row, "currency"),
        .status = textOf(row, "status"),
        .local = json::member(row, "_local") == true,
    };
    const Json &syncStatus = json::member(row, "_status");
    const Json &status = json::member(row, "status");
    entry.effectiveStatus = !syncStatus.is_null() ? json::text(syncStatus)
                            : !status.is_null()   ? json::text(status)
                                                  : QStringLiteral("draft");
    entry.sortText = entry.date + entry.id;
    return entry;
}

bool InvoiceIndex::NewestFirst::operator()(const InvoiceEntry *a, const InvoiceEntry *b) const
{
    if (a->sortText != b->sortText)
        return b->sortText < a->sortText;
    return a->key < b->key;
}

InvoiceIndex::InvoiceIndex(const LocalDb &db, qint64 company)
    : _rows(db, LocalDb::tableStore(company, QStringLiteral("invoices")),
            [](const QString &key, std::string_view raw) {
                return invoiceEntry(key, membersOf(raw, {"id", "number", "kind", "date", "due_date", "contact_id",
                                                         "contact_name", "total", "paid", "currency", "status",
                                                         "_status", "_local"}));
            },
            {.added = [this](const InvoiceEntry &entry) { _order.insert(&entry); },
             .removing = [this](const InvoiceEntry &entry) { _order.erase(&entry); }})
{
}

bool InvoiceIndex::refresh()
{
    return _rows.refresh();
}

std::vector<const InvoiceEntry *> InvoiceIndex::newestFirst(const QStringList &kinds) const
{
    std::vector<const InvoiceEntry *> entries;
    for (const InvoiceEntry *entry : _order)
        if (kinds.contains(entry->kind))
            entries.push_back(entry);
    return entries;
}

const InvoiceEntry *InvoiceIndex::find(const QString &key) const
{
    const auto found = _rows.entries().find(key);
    return found == _rows.entries().end() ? nullptr : &found->second;
}

ContactNames::ContactNames(const LocalDb &db, qint64 company)
    : _rows(db, LocalDb::tableStore(company, QStringLiteral("contacts")),
            [](const QString &, std::string_view raw) {
                const Json members = membersOf(raw, {"id", "name"});
                return Contact{.id = textOf(members, "id"), .name = json::member(members, "name")};
            },
            {.added = [this](const Contact &contact) { _byId.insert(contact.id, &contact); },
             .removing = [this](const Contact &contact) {
                 // Two records claiming one id are not expected; the one
                 // written last names it, and a removed one never does.
                 if (_byId.value(contact.id) == &contact)
                     _byId.remove(contact.id);
             }})
{
}

bool ContactNames::refresh()
{
    return _rows.refresh();
}

const Json *ContactNames::nameOf(const QString &id) const
{
    const Contact *contact = _byId.value(id);
    return contact ? &contact->name : nullptr;
}
