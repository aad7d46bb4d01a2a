#pragma once

#include "http/messages.h"
#include "reports/record_digest.h"
#include "reports/report_basis.h"

#include <QDate>
#include <QList>

// What the reports read of the records that hold documents and goods, as
// their digests keep it (see RecordDigest).

struct InvoiceLine {
    std::optional<qint64> itemId;
    std::optional<qint64> unitId;
    Decimal qty;
    qint64 net = 0;  // thousandths, after discount, before tax, in the invoice's currency
    std::optional<Decimal> unitCost;  // base currency per base unit, of goods that left or came back
    QString batchNo;
    QString expiryDate;
};

enum class InvoiceKind { SalesInvoice, SalesReturn, PurchaseBill, PurchaseReturn, Other };

// An invoice of any of the four kinds. Kind, status and dates are kept as
// values rather than texts: every report over documents tests them on each
// of tens of thousands of invoices.
struct InvoiceFacts {
    static DigestShape shape();
    InvoiceFacts() = default;
    explicit InvoiceFacts(const DigestRow &row);
    void add(const DigestRow &row);

    bool sales() const { return kind == InvoiceKind::SalesInvoice || kind == InvoiceKind::SalesReturn; }
    // Returns take back what the document they return gave: their figures count against it.
    bool isReturn() const { return kind == InvoiceKind::SalesReturn || kind == InvoiceKind::PurchaseReturn; }
    int sign() const { return isReturn() ? -1 : 1; }
    // Goods leave stock on sales and on returns to suppliers, and come in otherwise.
    Decimal stockSign() const
    {
        return kind == InvoiceKind::SalesInvoice || kind == InvoiceKind::PurchaseReturn ? Decimal(-1) : Decimal(1);
    }

    InvoiceKind kind = InvoiceKind::Other;
    bool posted = false;
    QString number;
    QDate date;
    QDate dueDate;  // the date itself when none was given
    QString currency;
    std::optional<qint64> contactId;
    QString contactName;  // as issued: a text, or the JSON of one per language
    std::optional<qint64> salespersonId;
    std::optional<qint64> branchId;
    // Thousandths of the invoice's currency.
    qint64 subtotal = 0;
    qint64 tax = 0;
    qint64 total = 0;
    qint64 balance = 0;
    QList<InvoiceLine> lines;
};

struct ItemFacts {
    static DigestShape shape();
    ItemFacts() = default;
    explicit ItemFacts(const DigestRow &row);
    void add(const DigestRow &row);

    // The moving average cost; an item never received costs its purchase price.
    Decimal averageCost() const { return avgCost.value_or(purchasePrice); }
    // How many base units one of `unit` holds (1 for the base unit).
    Decimal factor(const std::optional<qint64> &unit) const;

    QString name;  // a text, or the JSON of one per language
    bool stocked = false;  // kept in stock, not a service or a bundle
    Decimal qtyOnHand;
    std::optional<Decimal> avgCost;
    Decimal purchasePrice;
    Decimal reorderLevel;
    QHash<qint64, Decimal> unitFactors;
};

struct Allocation {
    qint64 invoiceId = 0;
    qint64 amount = 0;  // thousandths of the invoice's currency
};

// A receipt or a payment and the invoices it was set against.
struct PaymentFacts {
    static DigestShape shape();
    PaymentFacts() = default;
    explicit PaymentFacts(const DigestRow &row);
    void add(const DigestRow &row);

    bool posted = false;
    QDate date;
    QList<Allocation> allocations;
};

// The posted invoices of a period, and of its branch when one is asked.
class PostedWithin {
public:
    explicit PostedWithin(const reports::Period &period);

    bool operator()(const InvoiceFacts &invoice) const
    {
        return invoice.posted && invoice.date >= _from && invoice.date <= _to && (!_branch || invoice.branchId == _branch);
    }

private:
    QDate _from;
    QDate _to;
    std::optional<qint64> _branch;
};
// A stored name in `lang`: a text as it is, one per language from its JSON.
QString nameIn(const QString &stored, Lang lang);
// The names of the rows `ids` of `table`, in `lang`: read for the rows a
// report shows, not for every row it adds up.
QHash<qint64, QString> namesOf(Database &database, qint64 company, const QString &table, const QList<qint64> &ids, Lang lang);
// A line's quantity in base units, by the unit it was written in.
Decimal baseQty(const InvoiceLine &line, const QHash<qint64, ItemFacts> &items);

// The digests the reports share, one per table.
struct RecordDigests {
    explicit RecordDigests(Database &database)
        : invoices(database), items(database), payments(database), _database(database)
    {
    }

    // Reads every company's rows, so that no request waits for the first
    // read of tens of thousands of them.
    void warm();

    RecordDigest<InvoiceFacts> invoices;
    RecordDigest<ItemFacts> items;
    RecordDigest<PaymentFacts> payments;

private:
    Database &_database;
};
