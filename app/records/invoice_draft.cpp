/*
 * Keeps an invoice, bill or return while it is edited, then turns it into the request and the
 * list's temporary row. A draft starts with one empty line, from an original through against(), or
 * from sent data through fromDocument(); the last two share linesOf(). Changes to a line's item,
 * unit, serials or taxes go through methods taking its index, which keep the dependent fields in
 * step. Quantities, prices and discounts stay as typed text until totals() or document() reads
 * them.
 */
#include "invoice_draft.h"

#include "core/format.h"
#include "invoice_kinds.h"
#include "resource_spec.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Ids are compared as text, whatever their JSON type. The result points into `rows`, so it lasts
// only as long as that list is unchanged.
const Json *findById(const QList<Json> &rows, const Json &id)
{
    // Without this, a null id could match a row that has no id.
    if (id.is_null())
        return nullptr;
    const QString wanted = json::text(id);
    for (const Json &row : rows)
        if (json::text(json::member(row, "id")) == wanted)
            return &row;
    return nullptr;
}

QSet<QString> idTexts(const QList<Json> &ids)
{
    QSet<QString> texts;
    for (const Json &id : ids)
        texts.insert(json::text(id));
    return texts;
}

QString text(const Json &value)
{
    return value.is_null() ? QString() : json::text(value);
}

} // namespace

const Json *InvoiceReferences::item(const Json &id) const
{
    return findById(items, id);
}

const Json *InvoiceReferences::priceList(const Json &id) const
{
    return findById(priceLists, id);
}

QStringList InvoiceLine::serialList() const
{
    // A run of separators counts as one: "A1, A2;;A3" gives A1, A2 and A3. Spaces inside a serial
    // are kept, only its ends are trimmed.
    static const QRegularExpression separators(QStringLiteral("[\\n\\r,;]+"));
    QStringList list;
    for (const QString &piece : serials.split(separators)) {
        if (const QString serial = piece.trimmed(); !serial.isEmpty())
            list << serial;
    }
    return list;
}

// Points into this line's own copy of the item, so the result must not be kept across a change of
// item. A unit id the item doesn't list also gives null, the same answer as for the base unit.
const Json *InvoiceLine::unit() const
{
    if (!item || unitId.is_null())
        return nullptr;
    const Json &units = json::member(*item, "units");
    if (!units.is_array())
        return nullptr;
    for (const Json &unit : units)
        if (json::text(json::member(unit, "id")) == json::text(unitId))
            return &unit;
    return nullptr;
}

bool InvoiceLine::tracksSerials() const
{
    return item && isTrue(json::member(*item, "track_serials"));
}

bool InvoiceLine::tracksBatches() const
{
    return item && isTrue(json::member(*item, "track_batches"));
}

bool InvoiceLine::blank() const
{
    // A line with only a quantity, price or discount still counts as blank.
    return !item && description.trimmed().isEmpty();
}

bool InvoiceLine::hasTax(const Json &id) const
{
    const QString wanted = json::text(id);
    return std::any_of(taxIds.begin(), taxIds.end(), [&](const Json &taxId) { return json::text(taxId) == wanted; });
}

// Inside the parentheses the names mean the parameters, not the members.
InvoiceDraft::InvoiceDraft(QString kind, QString today) : kind(std::move(kind)), date(std::move(today)) {}

namespace {

// The lines of a stored or sent document as the editor holds them, with the
// references' item records where they are known.
QList<InvoiceLine> linesOf(const Json &lines, const InvoiceReferences &refs)
{
    QList<InvoiceLine> drafted;
    // The conditional yields a temporary copy that the loop keeps alive; anything but an array is
    // read as no lines.
    for (const Json &stored : lines.is_array() ? lines : Json::array()) {
        InvoiceLine line;
        // An unknown item leaves the line without one. Its unit id is still copied, but unit() and
        // document() ignore it while there is no item.
        if (const Json *item = refs.item(json::member(stored, "item_id")))
            line.item = *item;
        line.unitId = json::member(stored, "unit_id");
        line.description = text(json::member(stored, "description"));
        line.qty = qty(json::member(stored, "qty"));
        line.price = text(json::member(stored, "price"));
        const Json &discount = json::member(stored, "discount_percent");
        // A zero discount becomes an empty box, so document() leaves it out again.
        line.discount = toNum(discount) == 0 ? QString() : json::text(discount);
        line.batchNo = text(json::member(stored, "batch_no"));
        QStringList serials;
        for (const Json &serial : json::member(stored, "serials").is_array() ? json::member(stored, "serials") : Json::array())
            serials << json::text(serial);
        // A line break is one of the separators serialList() splits on, so the serials survive the
        // round trip.
        line.serials = serials.join(u'\n');
        // Keeps the date of a timestamp: "2026-03-01T00:00:00" becomes "2026-03-01".
        line.expiryDate = text(json::member(stored, "expiry_date")).left(10);
        for (const Json &taxId : json::member(stored, "tax_ids").is_array() ? json::member(stored, "tax_ids") : Json::array())
            if (!line.hasTax(taxId))
                line.taxIds << taxId;
        drafted << line;
    }
    // The editor gets at least one line to type in, as in a new draft.
    if (drafted.isEmpty())
        drafted << InvoiceLine();
    return drafted;
}

} // namespace

// The date is the given day, not the original's, and the notes start empty for the reason of the
// return. The contact is taken from the references first, then from the copy embedded in the
// original.
InvoiceDraft InvoiceDraft::against(QString kind, const Json &original, const InvoiceReferences &refs, QString today)
{
    InvoiceDraft draft(std::move(kind), std::move(today));
    draft.original = original;
    draft.branchId = json::member(original, "branch_id");
    draft.salespersonId = json::member(original, "salesperson_id");
    if (const Json *contact = findById(refs.contacts, json::member(original, "contact_id")))
        draft.contact = *contact;
    else if (const Json &embedded = json::member(original, "contact"); embedded.is_object())
        draft.contact = embedded;
    else
        draft.contact = Json::object();
    draft.currency = text(json::member(original, "currency"));
    draft.lines = linesOf(json::member(original, "lines"), refs);
    return draft;
}

InvoiceDraft InvoiceDraft::fromDocument(const Json &document, const InvoiceReferences &refs, std::optional<Json> original,
                                        QString today)
{
    const QString date = text(json::member(document, "date"));
    InvoiceDraft draft(text(json::member(document, "kind")), date.isEmpty() ? std::move(today) : date);
    draft.original = std::move(original);
    // There is no embedded copy to fall back on: an unknown contact stays unset, and complete() is
    // false until one is chosen.
    if (const Json *contact = findById(refs.contacts, json::member(document, "contact_id")))
        draft.contact = *contact;
    draft.currency = text(json::member(document, "currency"));
    draft.branchId = json::member(document, "branch_id");
    draft.salespersonId = json::member(document, "salesperson_id");
    draft.notes = text(json::member(document, "notes"));
    draft.lines = linesOf(json::member(document, "lines"), refs);
    return draft;
}

bool InvoiceDraft::sales() const
{
    return InvoiceKinds::isSales(kind);
}

QList<Json> InvoiceDraft::parties(const InvoiceReferences &refs) const
{
    const char *role = sales() ? "is_customer" : "is_supplier";
    QList<Json> parties;
    for (const Json &contact : refs.contacts)
        if (isTrue(json::member(contact, role)))
            parties << contact;
    return parties;
}

// The line must have an item, which is dereferenced unchecked; both callers make sure of it.
// Without a contact, or with a list not among the references, a null price list is passed on.
Decimal InvoiceDraft::_defaultPrice(const InvoiceLine &line, const InvoiceReferences &refs) const
{
    const Json *list = contact ? refs.priceList(json::member(*contact, "price_list_id")) : nullptr;
    return defaultPrice(*line.item, line.unit(), sales(), list);
}

// `index` must be a valid position in `lines`. A null item makes this a free-text line and leaves
// its price and taxes as they were.
void InvoiceDraft::chooseItem(int index, const Json *item, const InvoiceReferences &refs)
{
    InvoiceLine &line = lines[index];
    line.item = item ? std::optional<Json>(*item) : std::nullopt;
    // Reset before pricing, because _defaultPrice() reads the line's unit and the old id belonged
    // to the previous item.
    line.unitId = nullptr;
    if (!item)
        return;
    line.price = QString::fromStdString(_defaultPrice(line, refs).plain());
    const Json &taxId = json::member(*item, sales() ? "sales_tax_id" : "purchase_tax_id");
    // Cleared even when the new item names no tax, so the previous item's tax doesn't linger.
    line.taxIds.clear();
    if (!taxId.is_null() && !json::text(taxId).isEmpty())
        line.taxIds << taxId;
}

void InvoiceDraft::chooseUnit(int index, const Json &unitId, const InvoiceReferences &refs)
{
    InvoiceLine &line = lines[index];
    line.unitId = unitId;
    if (line.item)
        line.price = QString::fromStdString(_defaultPrice(line, refs).plain());
}

void InvoiceDraft::setSerials(int index, const QString &serials)
{
    InvoiceLine &line = lines[index];
    line.serials = serials;
    // Typing "A1, A2, A3" sets the quantity to "3".
    if (const qsizetype count = line.serialList().size(); count > 0)
        line.qty = QString::number(count);
}

void InvoiceDraft::toggleTax(int index, const Json &taxId)
{
    QList<Json> &ids = lines[index].taxIds;
    // The wanted id is copied as text before anything is removed, since `taxId` may refer to an
    // element of this very list.
    if (!lines[index].hasTax(taxId))
        ids << taxId;
    else
        ids.removeIf([wanted = json::text(taxId)](const Json &id) { return json::text(id) == wanted; });
}

InvoiceTotals InvoiceDraft::totals(const InvoiceReferences &refs) const
{
    QList<LineFigures> figures;
    for (const InvoiceLine &line : lines)
        figures.append({line.qty, line.price, line.discount, idTexts(line.taxIds)});
    return invoiceTotals(figures, refs.taxes);
}

// For display only: document() sends a currency only when the draft itself holds one, not when it
// comes from the contact.
QString InvoiceDraft::displayCurrency(const QString &baseCurrency) const
{
    if (!currency.isEmpty())
        return currency;
    if (const QString own = contact ? text(json::member(*contact, "currency")) : QString(); !own.isEmpty())
        return own;
    return baseCurrency;
}

// Uses the same blank() test as document(), so a complete draft sends at least one line.
bool InvoiceDraft::complete() const
{
    return contact && std::any_of(lines.begin(), lines.end(), [](const InvoiceLine &line) { return !line.blank(); });
}

Json typedNumber(const QString &text)
{
    const std::optional<Decimal> number = Decimal::parse(text.toStdString());
    if (!number)
        return nullptr;
    // "12" is parsed from its digits and stays the integer 12; "12.5" differs from its rounded
    // value and goes as a floating-point number.
    if (*number == number->rounded(0))
        return Json::parse(number->plain());
    return number->toDouble();
}

Json InvoiceDraft::document(bool post) const
{
    Json lineList = Json::array();
    for (const InvoiceLine &line : lines) {
        if (line.blank())
            continue;
        Json sent = Json::object();
        // A unit means something only within its item, so its id is sent only together with the
        // item's.
        if (line.item) {
            sent["item_id"] = json::member(*line.item, "id");
            if (!line.unitId.is_null())
                sent["unit_id"] = line.unitId;
        }
        if (const QString description = line.description.trimmed(); !description.isEmpty())
            sent["description"] = description;
        // Always present, and null when the text is not a number; an empty price or discount is
        // left out instead.
        sent["qty"] = typedNumber(line.qty);
        if (!line.price.isEmpty())
            sent["price"] = typedNumber(line.price);
        if (!line.discount.isEmpty())
            sent["discount_percent"] = typedNumber(line.discount);
        // Choosing another item doesn't clear the batch, expiry date or serials, so these checks
        // keep leftovers from being sent for an item that doesn't track them.
        if (const QString batch = line.batchNo.trimmed(); line.tracksBatches() && !batch.isEmpty())
            sent["batch_no"] = batch;
        // Expiry dates go only with purchase documents.
        if (line.tracksBatches() && !sales() && !line.expiryDate.isEmpty())
            sent["expiry_date"] = line.expiryDate;
        if (const QStringList serials = line.serialList(); line.tracksSerials() && !serials.isEmpty())
            sent["serials"] = serials;
        sent["tax_ids"] = Json::array();
        for (const Json &taxId : line.taxIds)
            sent["tax_ids"].push_back(taxId);
        lineList.push_back(std::move(sent));
    }

    Json body = Json::object();
    body["kind"] = kind;
    body["contact_id"] = contact ? json::member(*contact, "id") : Json();
    body["date"] = date;
    if (!currency.isEmpty())
        body["currency"] = currency;
    body["lines"] = std::move(lineList);
    body["post"] = post;
    if (original)
        body["original_invoice_id"] = json::member(*original, "id");
    if (!branchId.is_null())
        body["branch_id"] = branchId;
    // against() copies the salesperson for either family; a purchase document drops it here.
    if (!salespersonId.is_null() && sales())
        body["salesperson_id"] = salespersonId;
    if (const QString reason = notes.trimmed(); !reason.isEmpty())
        body["notes"] = reason;
    return body;
}

Json InvoiceDraft::provisionalRow(bool post, const InvoiceReferences &refs, const QString &baseCurrency) const
{
    Json row = Json::object();
    row["kind"] = kind;
    row["contact_id"] = contact ? json::member(*contact, "id") : Json();
    row["date"] = date;
    // Unlike the request, the row always names the resolved currency, so its total can be shown
    // with one.
    row["currency"] = displayCurrency(baseCurrency);
    row["total"] = totals(refs).total.fixed(2);
    row["status"] = post ? "posted" : "draft";
    return row;
}
