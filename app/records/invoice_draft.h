#pragma once

// A new invoice, bill or return as the editor holds it while the user writes
// it: the chosen contact and lines as typed, the rules that fill a line when
// an item or unit is chosen, and the request and provisional row it becomes.
// No widgets: the editor shows it, tests drive it directly.

#include "core/invoice_math.h"
#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The local records the editor offers and prices from.
struct InvoiceReferences {
    QList<Json> contacts;
    QList<Json> items;
    QList<Json> taxes;
    QList<Json> currencies;
    QList<Json> branches;
    QList<Json> salespeople;  // active ones only
    QList<Json> priceLists;

    const Json *item(const Json &id) const;
    const Json *priceList(const Json &id) const;
};

struct InvoiceLine {
    std::optional<Json> item;  // none: a free-text line
    Json unitId;               // null: the item's base unit
    QString description;
    QString qty = QStringLiteral("1");
    QString price;
    QString discount;          // percent
    QString batchNo;
    QString serials;
    QString expiryDate;        // yyyy-MM-dd or empty
    QList<Json> taxIds;        // each id once, in the order chosen

    // The serial numbers typed, one per line or separated by commas or
    // semicolons, blanks dropped.
    QStringList serialList() const;
    // The chosen unit record of the item, or null for its base unit.
    const Json *unit() const;
    bool tracksSerials() const;
    bool tracksBatches() const;
    bool blank() const;  // no item and no description: not sent
    bool hasTax(const Json &id) const;
};

class InvoiceDraft {
public:
    InvoiceDraft(QString kind, QString today);
    // A return against `original` as the service sent it: its contact,
    // currency, branch, salesperson and lines, with the references' records
    // where they are known.
    static InvoiceDraft against(QString kind, const Json &original, const InvoiceReferences &refs, QString today);
    // The draft a sent document (the data of "invoice.create") came from, to
    // be corrected and sent again; `original` is the invoice a return is
    // against. A contact or item missing from the references is left for the
    // person to choose again.
    static InvoiceDraft fromDocument(const Json &document, const InvoiceReferences &refs, std::optional<Json> original,
                                     QString today);

    QString kind;
    std::optional<Json> contact;
    QString date;
    QString currency;      // empty: the default
    Json branchId;         // null: none
    Json salespersonId;    // null: none
    QString notes;         // the reason of a return
    QList<InvoiceLine> lines{InvoiceLine()};
    std::optional<Json> original;

    bool sales() const;
    // The contacts this kind of document is written to: customers for sales,
    // suppliers for purchases.
    QList<Json> parties(const InvoiceReferences &refs) const;

    // Choosing an item proposes its price and tax and keeps the line's
    // description, quantity and discount; choosing a unit only reprices.
    void chooseItem(int line, const Json *item, const InvoiceReferences &refs);
    void chooseUnit(int line, const Json &unitId, const InvoiceReferences &refs);
    // Typed serials set the quantity to their count; none leaves it alone.
    void setSerials(int line, const QString &text);
    void toggleTax(int line, const Json &taxId);

    InvoiceTotals totals(const InvoiceReferences &refs) const;
    // The chosen currency, else the contact's, else the company's.
    QString displayCurrency(const QString &baseCurrency) const;
    // A contact and at least one line with an item or a description.
    bool complete() const;

    // What "invoice.create" sends, and the row the list shows until the
    // service's own version arrives.
    Json document(bool post) const;
    Json provisionalRow(bool post, const InvoiceReferences &refs, const QString &baseCurrency) const;

private:
    Decimal _defaultPrice(const InvoiceLine &line, const InvoiceReferences &refs) const;
};

// A typed number as the service takes it: an integer when whole, else a
// decimal; null when the text is not a number.
Json typedNumber(const QString &text);
