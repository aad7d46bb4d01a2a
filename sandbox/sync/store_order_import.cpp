/*
 * Turns one store order into a posted sales invoice and, when the order is paid and the connection
 * has a cash box, a receipt that settles it. book() resolves the lines, then the customer, then
 * creates the invoice, and the receipt takes its amount from that invoice. Each record created is
 * entered in the audit log right after. No transaction is opened here: the caller,
 * StoreHookRoutes, holds one around book(), so a failure halfway does not leave a part committed.
 */
#include "sync/store_order_import.h"

#include "storage/audit_log.h"
#include "http/fields.h"
#include "auth/identity.h"
#include "ledger/ledger.h"
#include "storage/record_store.h"

#include <QDate>

namespace {

const QString contactsTable = QStringLiteral("contacts");

// Gives one matching record or nothing; where several match, the list order of the record store
// decides which.
std::optional<Json> firstWhere(RecordStore &records, qint64 company, const QString &table, const QString &member,
                               const QString &value)
{
    ListQuery query;
    query.equals.append({member, value});
    query.limit = 1;
    const ListPage found = records.list(company, table, query);
    return found.rows.isEmpty() ? std::nullopt : std::optional<Json>(found.rows.first());
}

} // namespace

Json StoreOrderImport::book(const Membership &store, const Json &connection, const StoreOrder &order)
{
    const qint64 company = store.companyId;
    // The lines come first because an unknown SKU throws, and at this point neither a contact nor
    // an invoice has been written.
    const Json lines = _invoiceLines(company, connection, order);
    const std::optional<Json> customer = _customer(store, order);
    // The day of the import by the local clock, shared by invoice and receipt; the order's own
    // date is not used.
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    Json data = {{"kind", "sales_invoice"},
                 {"date", today},
                 {"post", true},
                 {"notes", QStringLiteral("%1 order %2").arg(textOf(connection.value("name", Json())), order.number)},
                 {"lines", lines}};
    if (customer)
        data["contact_id"] = customer->at("id");
    // Left out when the store names no currency, which leaves the choice to the ledger.
    if (!order.currency.isEmpty())
        data["currency"] = order.currency;
    // The last argument is true exactly when no contact_id was set above.
    const Json invoice = _ledger.invoices.create(store, data, !customer);
    _audit.created(store, QStringLiteral("invoices"), invoice);

    Json booked = {{"order_id", order.id},
                   {"order_number", order.number},
                   {"invoice_id", invoice.at("id")},
                   {"invoice_number", invoice.at("number")},
                   {"total", invoice.at("total")},
                   {"paid", order.paid}};
    const Json cashBox = connection.value("cash_box_id", Json());
    const double total = toNumber(invoice.at("total"));
    // The invoice stands alone when the order is unpaid, the connection has no cash box or there
    // is nothing to receive: a paid order with a total of 0 gets no receipt, and the result then
    // has no receipt members.
    if (!order.paid || cashBox.is_null() || total <= 0)
        return booked;
    // The whole amount goes to the one invoice: a total of 118 gives a receipt of 118 with 118
    // allocated, so nothing is left open on either.
    Json receipt = {{"kind", "receipt"},
                    {"cash_box_id", cashBox},
                    {"date", today},
                    {"amount", total},
                    {"reference", order.number},
                    {"allocations", Json::array({Json{{"invoice_id", invoice.at("id")}, {"amount", total}}})}};
    if (customer)
        receipt["contact_id"] = customer->at("id");
    const Json payment = _ledger.payments.create(store, receipt);
    _audit.created(store, QStringLiteral("payments"), payment);
    booked["receipt_id"] = payment.at("id");
    booked["receipt_number"] = payment.at("number");
    return booked;
}

Json StoreOrderImport::_invoiceLines(qint64 company, const Json &connection, const StoreOrder &order)
{
    const Json tax = connection.value("tax_id", Json());
    Json lines = Json::array();
    // Unknown SKUs are collected rather than thrown at the first, so the owner sees them all at
    // once. If the second and third of three lines are unknown, the errors are lines.1.sku and
    // lines.2.sku, counted from zero in the order.
    FieldErrors unknown;
    for (qsizetype index = 0; index < order.lines.size(); ++index) {
        const StoreOrderLine &line = order.lines[index];
        const std::optional<Json> item = firstWhere(_ledger.books.records(), company, QStringLiteral("items"),
                                                    QStringLiteral("sku"), line.sku);
        if (!item) {
            unknown.emplace_back(QStringLiteral("lines.%1.sku").arg(index),
                                 Text{Msg::FieldReference, {QStringLiteral("SKU \"%1\"").arg(line.sku)}});
            continue;
        }
        // The price is the one the customer paid in the store, not that of the item record.
        Json invoiceLine = {{"item_id", item->at("id")}, {"qty", line.qty}, {"price", line.price}};
        // The connection's single tax applies to each line; without one the member is left out.
        if (!tax.is_null())
            invoiceLine["tax_ids"] = Json::array({tax});
        lines.push_back(std::move(invoiceLine));
    }
    if (!unknown.empty())
        throw HttpError::invalid(std::move(unknown));
    return lines;
}

std::optional<Json> StoreOrderImport::_customer(const Membership &store, const StoreOrder &order)
{
    // The email is what identifies a customer, so an order without it is booked with no contact,
    // even if it carries a name.
    if (order.email.isEmpty())
        return std::nullopt;
    // A known contact is used as it stands; the name in the order does not overwrite it.
    if (std::optional<Json> known = firstWhere(_ledger.books.records(), store.companyId, contactsTable,
                                               QStringLiteral("email"), order.email))
        return known;
    const QString name = order.customerName.isEmpty() ? order.email : order.customerName;
    const Json contact = _ledger.masterData.upsertContact(store, {{"name", name}, {"email", order.email}, {"is_customer", true}});
    _audit.created(store, contactsTable, contact);
    return contact;
}
