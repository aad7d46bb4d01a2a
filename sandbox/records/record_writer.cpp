/*
 * Writes records by following their Resource description, which names the fields, the rules on
 * status and the writer to use. Some kinds are handed to a ledger writer; the rest go through a
 * generic path where body values are checked and converted, merged into a row, completed with
 * derived members and then stored. Field failures gather in one Fields object that the helpers
 * share, so a helper's result may be used for storing only after check() has passed. Guards on
 * rights, status and settlement run ahead of the generic writes.
 */
#include "records/record_writer.h"

#include "http/fields.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"
#include "http/router.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

HttpError notAllowedInStatus(const Json &row)
{
    return {422, "not_allowed", {Msg::ActionNotAllowed, {textOf(row.value("status", Json()))}}};
}

// Accepts one text or a list of texts: "a, b  c" becomes ["a", "b", "c"]. An empty result means
// either that a failure was noted in `fields` or that nothing was given.
std::optional<Json> words(Fields &fields, const FieldRule &rule, const Json &body, bool required)
{
    const QByteArray key = rule.key.toUtf8();
    const Json value = body.value(key.toStdString(), Json());
    Json list = Json::array();
    if (value.is_string()) {
        for (const QString &word : textOf(value).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
            list.push_back(word);
    } else if (value.is_array()) {
        // Elements of a list are taken as they are and not split, so ["a b"] stays one word.
        for (const Json &element : value) {
            if (!element.is_string()) {
                fields.fail(rule.key, {Msg::FieldText, {rule.key}});
                return std::nullopt;
            }
            list.push_back(element);
        }
    } else if (!value.is_null()) {
        fields.fail(rule.key, {Msg::FieldList, {rule.key}});
        return std::nullopt;
    }
    // Also reached by a text of nothing but separators, such as ", ,", which counts as not given.
    if (list.empty()) {
        if (required)
            fields.fail(rule.key, {Msg::FieldRequired, {rule.key}});
        return std::nullopt;
    }
    return list;
}

} // namespace

HttpError methodNotAllowed()
{
    return {405, "method_not_allowed", {Msg::MethodNotAllowed}};
}

Json RecordWriter::create(const Membership &member, const Resource &resource, const Json &body)
{
    // The master data writers update the row an "id" names; a creation must not.
    Json data = body;
    data.erase("id");
    // Items and contacts get the copy without an id; the other writers get the body as it came.
    switch (resource.writer) {
    case Writer::Invoice:
        return _ledger.invoices.create(member, body);
    case Writer::Item:
        return _ledger.masterData.upsertItem(member, data);
    case Writer::Contact:
        return _ledger.masterData.upsertContact(member, data);
    case Writer::PosSession:
        return _ledger.pointOfSale.openShift(member, body);
    case Writer::Generic:
        break;
    }
    return _createGeneric(member, resource, body);
}

Json RecordWriter::_createGeneric(const Membership &member, const Resource &resource, const Json &body)
{
    requireWrite(member, resource.area);
    const qint64 company = member.companyId;
    Fields fields(body);
    // Defaults go in first, so a checked value from the body replaces the default of the same
    // name.
    Json row = resource.defaults;
    const Json values = _checked(company, resource.fields, body, fields, true);
    for (const auto &[key, value] : values.items())
        row[key] = value;
    _complete(member, resource, row, fields);
    // Has to precede nextNumber(), so that a rejected body does not use up a document number.
    fields.check();
    if (!resource.numberPrefix.isEmpty())
        row["number"] = _ledger.books.nextNumber(company, resource.numberPrefix);
    // The insert is an argument and so runs first: recordWritten() receives the stored row, and
    // the null pointer tells it that there was no earlier one.
    return _ledger.entries.recordWritten(member, resource.table, nullptr,
                                         _records.insert(company, resource.table, std::move(row)));
}

Json RecordWriter::update(const Membership &member, const Resource &resource, const Json &before, const Json &body)
{
    // No rule at all means this kind is never edited (405); a rule that refuses this row means its
    // present status forbids it (422).
    if (!resource.editable)
        throw methodNotAllowed();
    if (!resource.editable(before))
        throw notAllowedInStatus(before);
    _ledger.reconciled.requireUnsettled(member.companyId, resource.table, before.at("id").get<qint64>());
    // Only items and contacts return to their ledger writer. Other kinds are updated generically,
    // even those that create() hands to one.
    if (resource.writer == Writer::Item || resource.writer == Writer::Contact) {
        Json data = body;
        // Set after copying the body, so an id sent in it cannot steer the update to another row.
        data["id"] = before.at("id");
        return resource.writer == Writer::Item ? _ledger.masterData.upsertItem(member, data)
                                               : _ledger.masterData.upsertContact(member, data);
    }
    return _updateGeneric(member, resource, before, body);
}

Json RecordWriter::_updateGeneric(const Membership &member, const Resource &resource, const Json &before, const Json &body)
{
    requireWrite(member, resource.area);
    // Starting from the stored row keeps whatever the body does not mention.
    Json row = before;
    Fields fields(body);
    const Json values = _checked(member.companyId, resource.fields, body, fields, false);
    for (const auto &[key, value] : values.items())
        row[key] = value;
    _complete(member, resource, row, fields);
    fields.check();
    return _records.replace(member.companyId, resource.table, std::move(row));
}

Json RecordWriter::act(const Membership &member, const Resource &resource, const ActionRule &action, const Json &before,
                       const Json &body)
{
    requireWrite(member, resource.area);
    // An action without a rule is open in every status.
    if (action.allowed && !action.allowed(before))
        throw notAllowedInStatus(before);
    // Steps that add to a document's entry (a cheque that bounces) stay open;
    // those that take it back do not.
    static const QStringList undoing = {QStringLiteral("void"), QStringLiteral("reversed"), QStringLiteral("cancelled")};
    // Looks at the status the action will set, not the one the row has now.
    if (undoing.contains(textOf(action.set.value("status", Json()))))
        _ledger.reconciled.requireUnsettled(member.companyId, resource.table, before.at("id").get<qint64>());
    Json row = before;
    Fields fields(body);
    // Passing true makes the action's required fields compulsory, although the row itself already
    // exists.
    const Json values = _checked(member.companyId, action.fields, body, fields, true);
    fields.check();
    // Without `copy` the input does not enter the row here and reaches only `apply`, through
    // `values`.
    if (action.copy)
        for (const auto &[key, value] : values.items())
            row[key] = value;
    // Merged after the input, so the action's fixed values win: a status it sets cannot be
    // replaced by one from the body.
    for (const auto &[key, value] : action.set.items())
        row[key] = value;
    // Runs after both merges, so it works on the row as the action has shaped it so far.
    if (action.apply) {
        WriteContext context{_ledger, member.companyId, member};
        action.apply(row, values, context);
    }
    return _ledger.entries.recordWritten(member, resource.table, &before,
                                         _records.replace(member.companyId, resource.table, std::move(row)));
}

void RecordWriter::remove(const Membership &member, const Resource &resource, const Json &row)
{
    if (!resource.deletable)
        throw methodNotAllowed();
    requireWrite(member, resource.area);
    if (!resource.deletable(row))
        throw notAllowedInStatus(row);
    _ledger.reconciled.requireUnsettled(member.companyId, resource.table, row.at("id").get<qint64>());
    _records.remove(member.companyId, resource.table, row.at("id").get<qint64>());
}

// Returns just the members that passed, under the names they have in the body. A failure is noted
// in `fields` and its member is left out, so callers must call check() before storing.
Json RecordWriter::_checked(qint64 company, const QList<FieldRule> &rules, const Json &body, Fields &fields,
                            bool creating)
{
    Json values = Json::object();
    for (const FieldRule &rule : rules) {
        const QByteArray keyBytes = rule.key.toUtf8();
        const char *key = keyBytes.constData();
        const std::string name = keyBytes.toStdString();
        // In an update an absent member means "leave as it is", so even a required one is not
        // missed.
        if (!creating && !body.contains(name))
            continue;
        // A required member may be left out of a change, but not cleared.
        const Fields::Need need = rule.required ? Fields::Required : Fields::Optional;
        std::optional<Json> value;
        switch (rule.kind) {
        case FieldKind::Text:
            if (const auto text = fields.text(key, need))
                value = Json(*text);
            break;
        case FieldKind::Translated:
            value = fields.translated(key, need);
            break;
        case FieldKind::Number:
            if (const auto number = fields.number(key, need))
                value = Json(*number);
            break;
        case FieldKind::Integer:
            if (const auto integer = fields.integer(key, need))
                value = Json(*integer);
            break;
        case FieldKind::Date:
            if (const auto date = fields.date(key, need))
                value = Json(*date);
            break;
        case FieldKind::Boolean:
            if (const auto flag = fields.boolean(key, need))
                value = Json(*flag);
            break;
        case FieldKind::Choice:
            if (const auto chosen = fields.choice(key, rule.options, need))
                value = Json(*chosen);
            break;
        case FieldKind::Reference:
            // What gets stored is the id of the row that was found, not the value as sent.
            if (const auto target = _ledger.books.reference(company, rule.table, fields, key, need))
                value = target->at("id");
            break;
        case FieldKind::Currency:
            if (const auto code = fields.text(key, need)) {
                if (_ledger.books.knowsCurrency(company, *code))
                    value = Json(*code);
                else
                    fields.fail(rule.key, {Msg::FieldReference, {rule.key}});
            }
            break;
        case FieldKind::Objects:
            value = fields.objects(key, need);
            break;
        case FieldKind::List:
            value = fields.list(key, need);
            break;
        case FieldKind::Words:
            value = words(fields, rule, body, rule.required);
            break;
        case FieldKind::Url:
            if (const auto address = fields.text(key, need)) {
                const QUrl url(*address, QUrl::StrictMode);
                if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty())
                    value = Json(*address);
                else
                    fields.fail(rule.key, {Msg::HttpsRequired, {rule.key}});
            }
            break;
        }
        // An explicit null clears an optional member, while leaving it out of an update keeps the
        // stored value. For a required member null is not passed on.
        if (value)
            values[name] = std::move(*value);
        else if (body.contains(name) && body.at(name).is_null() && !rule.required)
            values[name] = nullptr;
    }
    return values;
}

void RecordWriter::_complete(const Membership &member, const Resource &resource, Json &row, Fields &fields)
{
    const qint64 company = member.companyId;
    // Lines come from the merged row, so an update that does not mention them still has its totals
    // worked out again from the stored ones. After an earlier failure this is skipped, as the row
    // will not be stored.
    const Json lines = row.value("lines", Json());
    if (lines.is_array() && fields.ok()) {
        LineTotals totals;
        switch (resource.lines) {
        case LineKind::Sale:
            // The last argument is false for purchases and true for every other area.
            totals = _ledger.books.saleLines(company, lines, fields, resource.area != u"purchases");
            row["subtotal"] = totals.subtotal;
            row["tax_total"] = totals.tax;
            row["total"] = totals.total;
            row["lines"] = totals.lines;
            break;
        case LineKind::Account:
        case LineKind::Journal:
            totals = resource.lines == LineKind::Account ? _ledger.books.accountLines(company, lines, fields)
                                                         : _ledger.books.journalLines(company, lines, fields);
            row["total"] = totals.total;
            row["lines"] = totals.lines;
            break;
        case LineKind::Quantity:
            // Quantity lines carry no money into the row, so no total is set.
            row["lines"] = _ledger.books.quantityLines(company, lines, fields).lines;
            break;
        case LineKind::None:
            break;
        }
    }
    // The row carries a copied summary of its contact, taken afresh whenever the row passes
    // through here.
    if (const std::optional<qint64> contactId = toId(row.value("contact_id", Json()))) {
        if (const std::optional<Json> contact = _records.find(company, QStringLiteral("contacts"), *contactId))
            row["contact"] = Books::contactSummary(*contact);
    } else {
        // Without this, a row whose contact was cleared would go on showing the former one.
        row.erase("contact");
    }
    // Tested again because working out the lines may have added failures. It comes last, so
    // `prepare` sees the totals and the contact.
    if (resource.prepare && fields.ok()) {
        WriteContext context{_ledger, company, member};
        resource.prepare(row, context);
    }
}
