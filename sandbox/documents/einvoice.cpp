/*
 * Writes a sales invoice or return as UBL XML from its JSON records. lineTaxes works out what each
 * line's taxes charge, ublInvoice adds these up by TaxKey, and UblWriter puts the elements out
 * with their namespaces and currency. The XML is streamed, so elements appear in the order of the
 * calls; that order has to follow the UBL schema, and each open needs its close. Document totals
 * are taken from the invoice record and not recomputed from the lines.
 */
#include "documents/einvoice.h"

#include "ledger/amounts.h"
#include "http/fields.h"

#include <QMap>
#include <QXmlStreamWriter>

namespace {

// Readers match elements by these exact namespace names, which the UBL standard fixes; the cac and
// cbc prefixes are only local shorthand for them.
const QString invoiceNs = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString cacNs = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString cbcNs = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

// Rounds first and then pads to two places, so 5 is written as "5.00".
QString money(Decimal amount)
{
    return QString::fromStdString(amount.rounded(2).fixed(2));
}

// Percentages and quantities as plain exact text: 15, not 15.000000000.
QString plain(Decimal value)
{
    return QString::fromStdString(value.plain());
}

// One group of the tax breakdown: a percentage (or a fixed amount per unit),
// withheld or charged.
struct TaxKey {
    bool fixed = false;
    bool withheld = false;
    Decimal rate;  // the percentage, or the amount per unit
    qint64 fixedTaxId = 0;  // fixed taxes are kept apart per tax

    // QMap needs this ordering, which compares the members as declared: percentages come before
    // fixed taxes, charged before withheld, then lower rates first. Two percentage taxes of 15
    // share one group even under different ids, because their fixedTaxId stays 0.
    auto operator<=>(const TaxKey &) const = default;
};

// Sums over the lines, left unrounded until written; the amount is negative for withheld taxes.
struct TaxGroup {
    Decimal taxable;
    Decimal amount;
};

// UNCL5305: zero-rated lines are "Z", others the standard category "S".
QString categoryOf(const TaxKey &key)
{
    // Only a percentage of zero is "Z"; a fixed tax is "S" whatever its rate.
    return !key.fixed && key.rate.isZero() ? QStringLiteral("Z") : QStringLiteral("S");
}

// Keeps one stream and one currency for the whole document. The output buffer is only pointed to,
// so it must outlive the writer.
class UblWriter {
public:
    UblWriter(QByteArray *out, QString currency) : _xml(out), _currency(std::move(currency)) {}

    QXmlStreamWriter &xml() { return _xml; }

    void basic(const QString &name, const QString &value) { _xml.writeTextElement(cbcNs, name, value); }
    // The currency goes on the element as an attribute: 15 in SAR is written as "15.00" with
    // currencyID "SAR".
    void amount(const QString &name, Decimal value)
    {
        _xml.writeStartElement(cbcNs, name);
        _xml.writeAttribute(QStringLiteral("currencyID"), _currency);
        _xml.writeCharacters(money(value));
        _xml.writeEndElement();
    }
    // Opens an aggregate element, while basic and amount write leaf elements from the other
    // namespace. close() takes no name and ends whichever element was opened last, so calls must
    // nest exactly.
    void open(const QString &name) { _xml.writeStartElement(cacNs, name); }
    void close() { _xml.writeEndElement(); }

    // The record has a single name, so it serves as both the party's name and its registered legal
    // name. An address or tax number that is missing or only spaces leaves its whole element out
    // instead of writing an empty one.
    void party(const QString &role, const Json &record)
    {
        open(role);
        open(QStringLiteral("Party"));
        const QString taxNumber = textOf(record.value("tax_number", Json(""))).trimmed();
        const QString name = localized(record.value("name", Json("")), Lang::En);
        open(QStringLiteral("PartyName"));
        basic(QStringLiteral("Name"), name);
        close();
        const QString address = textOf(record.value("address", Json(""))).trimmed();
        if (!address.isEmpty()) {
            open(QStringLiteral("PostalAddress"));
            basic(QStringLiteral("StreetName"), address);
            close();
        }
        if (!taxNumber.isEmpty()) {
            open(QStringLiteral("PartyTaxScheme"));
            basic(QStringLiteral("CompanyID"), taxNumber);
            taxScheme();
            close();
        }
        open(QStringLiteral("PartyLegalEntity"));
        basic(QStringLiteral("RegistrationName"), name);
        close();
        close();
        close();
    }

    // The element name is a parameter because the breakdown's groups and the lines' items use the
    // same structure under different names. A fixed tax has no percentage, so its rate is written
    // as a money amount per unit.
    void taxCategory(const QString &element, const TaxKey &key)
    {
        open(element);
        basic(QStringLiteral("ID"), categoryOf(key));
        if (!key.fixed)
            basic(QStringLiteral("Percent"), plain(key.rate));
        else
            amount(QStringLiteral("PerUnitAmount"), key.rate);
        taxScheme();
        close();
    }

private:
    // Shared by parties and tax categories; each tax, withheld or fixed, is written under the
    // scheme "VAT".
    void taxScheme()
    {
        open(QStringLiteral("TaxScheme"));
        basic(QStringLiteral("ID"), QStringLiteral("VAT"));
        close();
    }

    QXmlStreamWriter _xml;
    QString _currency;
};

// Each tax of a line with what it charges, from the line's net as the
// document computed it; a line without taxes is zero-rated.
QList<std::pair<TaxKey, TaxGroup>> lineTaxes(const Json &line, const QHash<qint64, Json> &taxes)
{
    const Decimal net = decimalOf(line.value("net", Json()));
    const Decimal qty = decimalOf(line.value("qty", Json()));
    QList<std::pair<TaxKey, TaxGroup>> found;
    for (const Json &id : line.value("tax_ids", Json::array())) {
        const std::optional<qint64> taxId = toId(id);
        // An id that is unreadable or not among the company's taxes is skipped. If that leaves
        // none, the line counts as having no taxes.
        if (!taxId || !taxes.contains(*taxId))
            continue;
        // On a const QHash this operator returns a copy, and binding it to the reference keeps
        // that copy alive for the rest of the loop body.
        const Json &tax = taxes[*taxId];
        const Decimal rate = decimalOf(tax.value("rate", Json()));
        TaxKey key{.fixed = tax.value("kind", Json()) == "fixed", .withheld = isTrue(tax.value("is_withholding", Json())),
                   .rate = rate, .fixedTaxId = 0};
        if (key.fixed)
            key.fixedTaxId = *taxId;
        // A fixed tax depends on quantity alone: 2 per unit on 5 units charges 10 whatever the
        // net. A percentage of 15 on a net of 200 charges 30.
        const Decimal charged = key.fixed ? rate * qty : net * rate / Decimal(100);
        // Withheld taxes are negated so that they lower the sums. Each tax carries the line's full
        // net as its taxable amount, so a line with taxes of different rates adds its net to each
        // of their groups.
        found.append({key, {net, key.withheld ? -charged : charged}});
    }
    // The default key is a charged percentage of zero, which categoryOf turns into "Z".
    if (found.isEmpty())
        found.append({TaxKey{}, {net, Decimal()}});
    return found;
}

} // namespace

QByteArray ublInvoice(const Json &invoice, const Json &company, const Json &customer, const QHash<qint64, Json> &taxes)
{
    const QString currency = textOf(invoice.value("currency", Json()));
    const bool creditNote = invoice.value("kind", Json()) == "sales_return";
    QByteArray out;
    UblWriter ubl(&out, currency);
    // The same stream the helper writes to, so direct writes and helper calls can be mixed and
    // still come out in order.
    QXmlStreamWriter &xml = ubl.xml();
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Declared before the root element is started, so all three namespaces are attached to it once
    // instead of being repeated further down.
    xml.writeDefaultNamespace(invoiceNs);
    xml.writeNamespace(cacNs, QStringLiteral("cac"));
    xml.writeNamespace(cbcNs, QStringLiteral("cbc"));
    xml.writeStartElement(invoiceNs, QStringLiteral("Invoice"));

    ubl.basic(QStringLiteral("UBLVersionID"), QStringLiteral("2.1"));
    ubl.basic(QStringLiteral("ID"), textOf(invoice.value("number", Json())));
    ubl.basic(QStringLiteral("IssueDate"), textOf(invoice.value("date", Json())));
    if (const QString due = textOf(invoice.value("due_date", Json())); !due.isEmpty())
        ubl.basic(QStringLiteral("DueDate"), due);
    ubl.basic(QStringLiteral("InvoiceTypeCode"), creditNote ? QStringLiteral("381") : QStringLiteral("388"));
    ubl.basic(QStringLiteral("DocumentCurrencyCode"), currency);
    // A return that does not carry the number of its original still goes out as type 381, just
    // without the reference.
    if (creditNote && invoice.contains("original_number")) {
        ubl.open(QStringLiteral("BillingReference"));
        ubl.open(QStringLiteral("InvoiceDocumentReference"));
        ubl.basic(QStringLiteral("ID"), textOf(invoice.value("original_number", Json())));
        ubl.close();
        ubl.close();
    }
    // The counter travels as a document reference: the ID holds the label "ICV" and the UUID
    // element holds the counter value itself.
    ubl.open(QStringLiteral("AdditionalDocumentReference"));
    ubl.basic(QStringLiteral("ID"), QStringLiteral("ICV"));
    ubl.basic(QStringLiteral("UUID"), textOf(invoice.value("icv", Json())));
    ubl.close();
    ubl.party(QStringLiteral("AccountingSupplierParty"), company);
    ubl.party(QStringLiteral("AccountingCustomerParty"), customer);

    const Json lines = invoice.value("lines", Json::array());
    QMap<TaxKey, TaxGroup> groups;
    // Holds one entry per line in line order, because the line loop below looks its taxes up by
    // the same index.
    QList<QList<std::pair<TaxKey, TaxGroup>>> taxesOfLines;
    for (const Json &line : lines) {
        taxesOfLines.append(lineTaxes(line, taxes));
        for (const auto &[key, charged] : taxesOfLines.last()) {
            // The first use of a key creates an empty group. Lines with nets of 100 and 50 at 15
            // percent give one group with a taxable amount of 150 and a tax of 22.5.
            groups[key].taxable += charged.taxable;
            groups[key].amount += charged.amount;
        }
    }

    // The document's own tax figure, rounded once from its unrounded sum, is
    // the total; the breakdown rounds each group.
    ubl.open(QStringLiteral("TaxTotal"));
    ubl.amount(QStringLiteral("TaxAmount"), decimalOf(invoice.value("tax_total", Json())));
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        ubl.open(QStringLiteral("TaxSubtotal"));
        ubl.amount(QStringLiteral("TaxableAmount"), group.value().taxable);
        ubl.amount(QStringLiteral("TaxAmount"), group.value().amount);
        ubl.taxCategory(QStringLiteral("TaxCategory"), group.key());
        ubl.close();
    }
    ubl.close();

    ubl.open(QStringLiteral("LegalMonetaryTotal"));
    // Both amounts are the subtotal, as no document-level allowance or charge is written that
    // would set them apart.
    ubl.amount(QStringLiteral("LineExtensionAmount"), decimalOf(invoice.value("subtotal", Json())));
    ubl.amount(QStringLiteral("TaxExclusiveAmount"), decimalOf(invoice.value("subtotal", Json())));
    ubl.amount(QStringLiteral("TaxInclusiveAmount"), decimalOf(invoice.value("total", Json())));
    // Paid and balance come from the record as passed in, so a document written after a payment
    // can differ here from an earlier one.
    ubl.amount(QStringLiteral("PrepaidAmount"), decimalOf(invoice.value("paid", Json())));
    ubl.amount(QStringLiteral("PayableAmount"), decimalOf(invoice.value("balance", Json())));
    ubl.close();

    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Json &line = lines[index];
        const Decimal qty = decimalOf(line.value("qty", Json()));
        const Decimal net = decimalOf(line.value("net", Json()));
        ubl.open(QStringLiteral("InvoiceLine"));
        // Lines are numbered from 1 in the document, while the index into taxesOfLines starts at
        // 0.
        ubl.basic(QStringLiteral("ID"), QString::number(index + 1));
        // Written directly because a quantity carries a unit code where amount would put a
        // currency.
        xml.writeStartElement(cbcNs, QStringLiteral("InvoicedQuantity"));
        xml.writeAttribute(QStringLiteral("unitCode"), QStringLiteral("C62"));  // "one": a unit count
        xml.writeCharacters(plain(qty));
        xml.writeEndElement();
        ubl.amount(QStringLiteral("LineExtensionAmount"), net);
        ubl.open(QStringLiteral("Item"));
        ubl.basic(QStringLiteral("Name"), localized(line.value("description", Json("")), Lang::En));
        for (const auto &[key, charged] : taxesOfLines[qsizetype(index)])
            ubl.taxCategory(QStringLiteral("ClassifiedTaxCategory"), key);
        ubl.close();
        // The net price of one unit: discounts and included taxes taken out.
        ubl.open(QStringLiteral("Price"));
        // A quantity of zero gives a price of zero instead of a division by zero. A net of 100
        // over 3 units is written as 33.33, so price times quantity need not equal the line's
        // amount exactly.
        ubl.amount(QStringLiteral("PriceAmount"), qty.isZero() ? Decimal() : net / qty);
        ubl.close();
        ubl.close();
    }

    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}
