/*
 * Supplies the parts that record descriptions are assembled from: tests and texts computed from a
 * JSON row, ready-made fields and references, and one complete description for offered documents.
 * The parts are mostly callbacks stored in a description and run later, with the application state
 * or a row passed in. They therefore capture what they need by value, since the call that built
 * them has long returned. Labels stay source texts until `shown` translates them.
 */
#include "resource_spec.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

QString shown(const char *label)
{
    return label ? QCoreApplication::translate(recordsContext, label) : QString();
}

// A new kind of line table has to be added here as well as to the enum.
bool isLinesKind(F kind)
{
    return kind == F::saleLines || kind == F::accountLines || kind == F::qtyLines || kind == F::journalLines;
}

// Texts such as "1" or "true" do not count, nor does a number other than 1.
bool isTrue(const Json &value)
{
    return value == true || (value.is_number() && value == 1);
}

QString _text(const Json &row, const char *key)
{
    return json::text(json::member(row, key));
}

// Dropping empty parts first avoids stray separators: a number with an empty contact name gives
// just the number.
QString joined(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts)
        if (!part.isEmpty())
            present << part;
    return present.join(QStringLiteral(" · "));
}

// The list is copied into the test, so callers may pass a temporary. A row without a status reads
// as "" and fails here, but passes statusNotIn.
RowTest statusIn(const QStringList &statuses)
{
    return [statuses](const Json &row) { return statuses.contains(_text(row, "status")); };
}

RowTest statusNotIn(const QStringList &statuses)
{
    return [statuses](const Json &row) { return !statuses.contains(_text(row, "status")); };
}

// Needed because an absent canEdit or canDelete means never; this is how a description says yes
// for any row.
bool always(const Json &)
{
    return true;
}

Json setStatus(const char *status)
{
    return Json{{"status", status}};
}

std::function<Json(const AppState &)> initially(Json value)
{
    return [value](const AppState &) { return value; };
}

QString RefSpec::labelOf(const AppState &state, const Json &row) const
{
    // A description's own label function replaces all the rules below.
    if (label)
        return label(state, row);
    QString name;
    if (row.contains("name") && !row.at("name").is_null()) {
        name = state.t(row.at("name"));
    } else {
        // Without a usable name, the first member that is present and not null stands in, ending
        // with the key the reference stores.
        for (const std::string &key : {std::string("title"), std::string("subject"), std::string("number"),
                                        valueKey.toStdString()})
            if (row.contains(key) && !row.at(key).is_null()) {
                name = json::text(row.at(key));
                break;
            }
    }
    // The number is read only when the row has no code member; a code that is present but null
    // still takes its place.
    const Json &codeValue = row.contains("code") ? row.at("code") : json::member(row, "number");
    const QString code = json::text(codeValue);
    QStringList parts;
    // The comparison avoids a repeat: a row with just the number 17 gets 17 as both name and code,
    // and shows it once. A cash box with code 110, name Till and currency USD gives "110 · Till ·
    // (USD)".
    if (!code.isEmpty() && code != name && resource != u"currencies")
        parts << code;
    parts << name;
    if (resource == u"cash_boxes" && row.contains("currency") && !json::text(row.at("currency")).isEmpty())
        parts << QStringLiteral("(%1)").arg(json::text(row.at("currency")));
    return parts.join(QStringLiteral(" · "));
}

// Compares text forms. No match gives nullopt, so the caller can choose its own fallback, while a
// matching option without a label gives an empty text.
std::optional<QString> FieldSpec::optionLabel(const Json &value) const
{
    const QString text = json::text(value);
    for (const Option &option : options)
        if (option.value == text)
            return shown(option.label);
    return std::nullopt;
}

// Works on its own copy, so a field shared with other forms keeps its setting.
FieldSpec copyOnlyCreate(FieldSpec field)
{
    field.onlyCreate = true;
    return field;
}

FieldSpec _date(const QString &key, const char *label, bool defaultToday, bool required)
{
    FieldSpec field{.key = key, .label = label, .kind = F::date, .required = required};
    // The date is worked out when the callback runs, not here: descriptions are built once and
    // kept, so a stored date would go stale overnight.
    if (defaultToday)
        field.initial = [](const AppState &) { return Json(today().toStdString()); };
    return field;
}

FieldSpec _notes()
{
    return {.key = QStringLiteral("notes"), .label = QT_TRANSLATE_NOOP("Records", "Note"), .kind = F::multiline};
}

// The extern declarations in the header make these two visible to other files; a const at
// namespace scope is otherwise private to its own.
const char *const _currencyLabel = QT_TRANSLATE_NOOP("Records", "Currency");
const char *const _branchLabel = QT_TRANSLATE_NOOP("Records", "Branch");

// The chosen value is the currency's code rather than its id, which is what _amount and labelOf
// read from a row's currency member.
FieldSpec _currency()
{
    return {.key = QStringLiteral("currency"),
            .label = _currencyLabel,
            .kind = F::ref,
            .ref = RefSpec{.resource = QStringLiteral("currencies"), .local = true, .valueKey = QStringLiteral("code")}};
}

// Takes the first of total, amount and value that is not null. Zero counts as present: a total of
// 0 beside an amount of 50 shows the 0.
QString _amount(const AppState &, const Json &row)
{
    for (const char *key : {"total", "amount", "value"})
        if (row.contains(key) && !row.at(key).is_null())
            return money(row.at(key), {.currency = json::text(json::member(row, "currency"))});
    return money(Json(), {.currency = json::text(json::member(row, "currency"))});
}

// Keeps the first ten characters, which cuts YYYY-MM-DDThh:mm:ss down to YYYY-MM-DD; a shorter
// text comes back whole.
QString _d(const Json &value)
{
    return json::text(value).left(10);
}

// Reads the contact object nested in the row, not contact_id. Without one the result is empty, and
// `joined` leaves it out.
QString _contactName(const AppState &state, const Json &row)
{
    const Json &contact = json::member(row, "contact");
    if (!contact.is_object())
        return {};
    return state.t(json::member(contact, "name"));
}

namespace {

// The test keeps the pointer, not a copy of the text, so `flag` must outlive it; pass a string
// literal.
RefSpec contactsWhere(const char *flag)
{
    return {.resource = QStringLiteral("contacts"),
            .local = true,
            .where = [flag](const Json &row) { return isTrue(json::member(row, flag)); }};
}

} // namespace

RefSpec _customers()
{
    return contactsWhere("is_customer");
}

RefSpec _suppliers()
{
    return contactsWhere("is_supplier");
}

RefSpec _localContacts()
{
    return {.resource = QStringLiteral("contacts"), .local = true};
}

// Leaves out group accounts. An account whose is_group is null counts as postable.
RefSpec _postable()
{
    return {.resource = QStringLiteral("accounts"),
            .local = true,
            .where = [](const Json &row) { return !isTrue(json::member(row, "is_group")); }};
}

// Offered on posted rows alone. The method stays at its default, post, and `danger` makes it ask
// first.
ActionSpec _voidable()
{
    return {.path = QStringLiteral("void"),
            .label = QT_TRANSLATE_NOOP("Records", "Void"),
            .icon = QStringLiteral("block"),
            .visible = [](const Json &row) { return json::member(row, "status") == "posted"; },
            .danger = true};
}

ResourceSpec proposal(const Proposal &described)
{
    // Two status groups drive the rules below: converted documents can no longer be edited or
    // deleted, while draft and sent ones can still be accepted or rejected. A rejected document
    // remains editable.
    const QStringList converted{QStringLiteral("converted")};
    const QStringList open{QStringLiteral("draft"), QStringLiteral("sent")};
    // Conversion posts to its own path under the record. The marking actions leave the path empty
    // and patch the record itself with a new status.
    QList<ActionSpec> actions{
        {.path = QStringLiteral("convert"), .label = described.convert, .icon = QStringLiteral("receipt_long"),
         .visible = statusNotIn({QStringLiteral("converted"), QStringLiteral("rejected")}), .confirm = true},
        {.label = QT_TRANSLATE_NOOP("Records", "Mark sent"), .icon = QStringLiteral("send"),
         .visible = statusIn({QStringLiteral("draft")}), .method = QStringLiteral("patch"), .body = setStatus("sent")},
    };
    // Appended here rather than at the end so that it sits between "Mark sent" and "Mark
    // rejected".
    if (described.accepts)
        actions << ActionSpec{.label = QT_TRANSLATE_NOOP("Records", "Mark accepted"), .icon = QStringLiteral("thumb_up"),
                              .visible = statusIn(open), .method = QStringLiteral("patch"), .body = setStatus("accepted")};
    actions << ActionSpec{.label = QT_TRANSLATE_NOOP("Records", "Mark rejected"), .icon = QStringLiteral("thumb_down"),
                          .visible = statusIn(open), .method = QStringLiteral("patch"), .body = setStatus("rejected"),
                          .danger = true};
    return {
        .path = described.path,
        .label = described.label,
        .one = described.one,
        .icon = described.icon,
        .title = [](const AppState &state, const Json &row) -> QString {
            return joined({_text(row, "number"), _contactName(state, row)});
        },
        .subtitle = [until = described.until](const AppState &, const Json &row) -> QString {
            // The callback copies the `until` pointer because `described` may be a temporary that
            // is gone by then. A null date leaves its part empty and `joined` drops it.
            const Json &date = json::member(row, "valid_until");
            return joined({ltr(_d(json::member(row, "date"))), date.is_null() ? QString() : shown(until).arg(ltr(_d(date)))});
        },
        .amount = _amount,
        .status = _rowStatus,
        .fields = {
            {.key = QStringLiteral("contact_id"), .label = described.party, .kind = F::ref, .required = true,
             .ref = described.parties},
            _date(QStringLiteral("date"), QT_TRANSLATE_NOOP("Records", "Date")),
            _date(QStringLiteral("valid_until"), described.untilLabel, false, false),
            _currency(),
            _notes(),
            {.key = QStringLiteral("lines"), .label = QT_TRANSLATE_NOOP("Records", "Items"), .kind = F::saleLines,
             .required = true},
        },
        .canCreate = true,
        .canEdit = statusNotIn(converted),
        .canDelete = statusNotIn(converted),
        .actions = actions,
        .fetchDetail = true,
        .printable = true,
        .area = described.area,
    };
}

// Returns nothing, rather than an empty text, for a row without a status.
std::optional<QString> _rowStatus(const Json &row)
{
    const Json &status = json::member(row, "status");
    if (status.is_null())
        return std::nullopt;
    return json::text(status);
}

// The currency in each choice comes from labelOf, which recognises this resource by its name.
RefSpec _cashBoxes()
{
    return {.resource = QStringLiteral("cash_boxes"), .local = true};
}

FieldSpec _branch()
{
    return {.key = QStringLiteral("branch_id"),
            .label = _branchLabel,
            .kind = F::ref,
            .ref = RefSpec{.resource = QStringLiteral("branches"), .local = true}};
}
