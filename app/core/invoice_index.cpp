#include "invoice_index.h"

#include "format.h"
#include "local_db.h"
#include "simdjson_json.h"

#include <simdjson.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

namespace dom = simdjson::dom;

constexpr int maxDepth = 512;   // as json::parse allows elsewhere

QString textOf(const Json &row, std::string_view name)
{
    return json::text(json::member(row, name));
}

// The few texts that thousands of invoices repeat (kinds, statuses,
// currencies) are converted once and shared.
QString shared(std::string_view utf8)
{
    static std::map<std::string, QString, std::less<>> texts;
    if (const auto found = texts.find(utf8); found != texts.end())
        return found->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (texts.size() < 256)   // beyond that, not a set of repeated words after all
        texts.emplace(utf8, text);
    return text;
}

// A member's value in a row read whole.
class TreeValue {
public:
    explicit TreeValue(const Json &value) : _value(value) {}
    bool isNull() const { return _value.is_null(); }
    QString text() const { return json::text(_value); }
    QString sharedText() const
    {
        return _value.is_string() ? shared(_value.get_ref<const std::string &>()) : text();
    }
    std::optional<qint64> integer() const
    {
        return _value.is_number_integer() ? std::optional(_value.get<qint64>()) : std::nullopt;
    }
    Decimal decimal() const { return toDecimal(_value); }
    bool isTrue() const { return _value == true; }
    Json tree() const { return _value; }

private:
    const Json &_value;
};

// A member's value straight from the row's text: texts, the usual case, are
// converted once without building a tree; other values take the tree's rules.
class TextValue {
public:
    explicit TextValue(dom::element value) : _value(value) {}
    bool isNull() const { return _value.is_null(); }
    QString text() const
    {
        if (std::string_view string; _value.get_string().get(string) == simdjson::SUCCESS)
            return QString::fromUtf8(string.data(), qsizetype(string.size()));
        return json::text(tree());
    }
    QString sharedText() const
    {
        if (std::string_view string; _value.get_string().get(string) == simdjson::SUCCESS)
            return shared(string);
        return text();
    }
    std::optional<qint64> integer() const { return TreeValue(tree()).integer(); }
    Decimal decimal() const
    {
        if (std::string_view string; _value.get_string().get(string) == simdjson::SUCCESS)
            return Decimal::parse(string).value_or(Decimal());
        return toDecimal(tree());
    }
    bool isTrue() const { return _value.is_bool() && _value.get_bool().value_unsafe(); }
    Json tree() const { return toJson(_value); }

private:
    dom::element _value;
};

// An entry built member by member, from a row read whole or straight from
// its text; a later member of the same name wins, as it does in a tree.
class EntryReader {
public:
    explicit EntryReader(const QString &key) { _entry.key = key; }

    template <typename Value>
    void read(std::string_view name, const Value &value)
    {
        if (name == "id") {
            _entry.id = value.text();
            _entry.serverId = value.integer().value_or(_entry.id.toLongLong());
        } else if (name == "number") {
            _entry.number = value.text();
        } else if (name == "kind") {
            _entry.kind = value.sharedText();
        } else if (name == "date") {
            _entry.date = value.text();
        } else if (name == "due_date") {
            _entry.dueDate = value.text();
        } else if (name == "contact_id") {
            _entry.contactId = value.text();
        } else if (name == "contact_name") {
            _entry.contactName = value.tree();
        } else if (name == "total") {
            _entry.total = value.decimal();
        } else if (name == "paid") {
            _entry.paid = value.decimal();
        } else if (name == "currency") {
            _entry.currency = value.sharedText();
        } else if (name == "status") {
            _entry.status = value.sharedText();
            _status = value.isNull() ? std::nullopt : std::optional(_entry.status);
        } else if (name == "_status") {
            _syncStatus = value.isNull() ? std::nullopt : std::optional(value.sharedText());
        } else if (name == "_error") {
            _entry.error = value.text();
        } else if (name == "_local") {
            _entry.local = value.isTrue();
        }
    }

    InvoiceEntry finish()
    {
        _entry.effectiveStatus = _syncStatus.value_or(_status.value_or(QStringLiteral("draft")));
        _entry.sortText = _entry.date + _entry.id;
        return std::move(_entry);
    }

private:
    InvoiceEntry _entry;
    std::optional<QString> _status;
    std::optional<QString> _syncStatus;
};

// The entry of a stored row from its text, without building the rest of it.
InvoiceEntry entryFromText(const QString &key, std::string_view raw)
{
    static thread_local dom::parser parser;
    dom::object object;
    if (parser.parse(raw.data(), raw.size()).get(object) != simdjson::SUCCESS)
        // Numbers simdjson declines (integers beyond 64 bits) and anything
        // that is not an object: the general reader decides.
        return invoiceEntry(key, json::parse(raw, maxDepth));
    EntryReader reader(key);
    for (const dom::key_value_pair field : object)
        reader.read(field.key, TextValue(field.value));
    return reader.finish();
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
    EntryReader reader(key);
    if (row.is_object())
        for (const auto &[name, value] : row.items())
            reader.read(name, TreeValue(value));
    return reader.finish();
}

bool InvoiceIndex::NewestFirst::operator()(const InvoiceEntry *a, const InvoiceEntry *b) const
{
    if (a->sortText != b->sortText)
        return b->sortText < a->sortText;
    return a->key < b->key;
}

InvoiceIndex::InvoiceIndex(const LocalDb &db, qint64 company)
    : _rows(db, LocalDb::tableStore(company, QStringLiteral("invoices")),
            entryFromText,
            {.added = [this](const InvoiceEntry &entry) { _came.push_back(&entry); },
             // A refresh reads each key once, so what goes was in the order before it.
             .removing = [this](const InvoiceEntry &entry) { _gone.insert(&entry); }})
{
}

bool InvoiceIndex::refresh()
{
    if (!_rows.refresh())
        return false;
    // What went is dropped in one pass before anything is compared (its
    // memory may already hold what came); what came is sorted on its own and
    // merged in. The first read sorts once; a sync's few rows cost one pass.
    if (!_gone.isEmpty())
        std::erase_if(_order, [this](const InvoiceEntry *entry) { return _gone.contains(entry); });
    _gone.clear();
    std::sort(_came.begin(), _came.end(), NewestFirst());
    const auto merged = _order.insert(_order.end(), _came.begin(), _came.end());
    std::inplace_merge(_order.begin(), merged, _order.end(), NewestFirst());
    _came.clear();
    return true;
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
                const Json members = membersOf(raw, {"id", "name"}, maxDepth);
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
