/*
 * Describes purchase orders, landed costs, expenses and payments as data for the record screens:
 * labels, fields, actions and functions that format one JSON row. PurchasingCatalog builds each
 * ResourceSpec by value, and the accessors at the end keep one static copy apiece, which
 * purchasingCatalog() lists by pointer. Purchase orders are assembled by proposal() from a few
 * settings, while the other three are written out in full. Landed costs, expenses and payments
 * each offer voiding as their one action.
 */
#include "purchasing_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// Labels in this file are marked with QT_TR_NOOP and tr() inside the struct,
// so they land in the descriptions' one translation context.
struct PurchasingCatalog {
    // Supplies a static tr() in the "Records" context and leaves access at private, which is why
    // public: has to follow before the builders.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    // Passes the purchase wording and the supplier reference to proposal(), which returns the
    // finished description. The text in .until contains a %1 placeholder that every translation
    // has to keep, while .untilLabel is a plain label without one.
    static ResourceSpec purchaseOrders()
    {
        return proposal({.path = QStringLiteral("purchase-orders"),
                         .label = QT_TR_NOOP("Purchase orders"),
                         .one = QT_TR_NOOP("purchase order"),
                         .icon = QStringLiteral("assignment"),
                         .party = QT_TR_NOOP("Supplier"),
                         .parties = _suppliers(),
                         .untilLabel = QT_TR_NOOP("Expected delivery"),
                         .until = QT_TR_NOOP("Expected delivery %1"),
                         .convert = QT_TR_NOOP("Convert to purchase bill"),
                         .accepts = false,
                         .area = QStringLiteral("purchases")});
    }

    // Entered on the inventory's own screen, which spreads the cost over the
    // bills' items; the generic screens only list, show and void them.
    static ResourceSpec landedCosts()
    {
        // canCreate is true although no fields are listed, because createScreen names a screen of
        // its own for entry. The detail is fetched for the landed cost lines section.
        return {
            .path = QStringLiteral("landed-costs"),
            .label = QT_TR_NOOP("Landed costs"),
            .icon = QStringLiteral("local_shipping"),
            .title = numberAndNotes,
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // Only "qty" is recognised by name; every other method value is shown as "By
                // value".
                return joined({ltr(_d(json::member(row, "date"))),
                               json::member(row, "method") == "qty" ? tr("By quantity") : tr("By value")});
            },
            .amount = [](const AppState &, const Json &row) -> QString { return money(json::member(row, "amount")); },
            .status = _rowStatus,
            .canCreate = true,
            .actions = {_voidable()},
            .fetchDetail = true,
            .detail = DetailSection::landedCostLines,
            .printable = true,
            .createScreen = CreateScreen::landedCost,
            .area = QStringLiteral("purchases"),
        };
    }

    // The amounts are entered in the required "lines" field rather than in a single amount field,
    // and the total in the list comes from the _amount formatter. Like landed costs, an expense
    // gets no edit or delete rule here, so voiding is the way offered to undo one.
    static ResourceSpec expenses()
    {
        return {
            .path = QStringLiteral("expenses"),
            .label = QT_TR_NOOP("Expenses"),
            .icon = QStringLiteral("receipt"),
            .title = numberAndNotes,
            .subtitle = dateOnly,
            .amount = _amount,
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box"), .kind = F::ref, .required = true,
                 .ref = _cashBoxes()},
                // Any contact: an expense is often paid to someone not kept as a supplier.
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Supplier"), .kind = F::ref,
                 .ref = _localContacts()},
                {.key = QStringLiteral("reference"), .label = QT_TR_NOOP("Reference")},
                _notes(),
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Expenses"), .kind = F::accountLines,
                 .required = true},
            },
            .canCreate = true,
            .actions = {_voidable()},
            .attachments = QStringLiteral("expense"),
            .printable = true,
            .area = QStringLiteral("expenses"),
        };
    }

    // Receipts and vouchers are written by the invoice and point-of-sale
    // screens; here they are only looked at and voided.
    static ResourceSpec payments()
    {
        // canCreate and canEdit are left at their defaults, in keeping with rows that are written
        // elsewhere. The fields therefore carry no required flags or initial values of their own.
        return {
            .path = QStringLiteral("payments"),
            .label = QT_TR_NOOP("Receipts & payments"),
            .icon = QStringLiteral("payments"),
            .title = [](const AppState &state, const Json &row) -> QString {
                // The contact's name needs the state to be worked out, which is why this title has
                // its own lambda instead of using numberAndNotes.
                return joined({_text(row, "number"), _contactName(state, row)});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // Any kind other than "receipt" is labelled as a payment voucher.
                return joined({json::member(row, "kind") == "receipt" ? tr("Receipt") : tr("Payment voucher"),
                               ltr(_d(json::member(row, "date")))});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // Each payment is shown in the currency stored on its row; landed costs above are
                // formatted without naming one.
                return money(json::member(row, "amount"), {.currency = _text(row, "currency")});
            },
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date"), false, false),
                {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box"), .kind = F::ref,
                 .ref = _cashBoxes()},
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Contact"), .kind = F::ref,
                 .ref = _localContacts()},
                {.key = QStringLiteral("amount"), .label = QT_TR_NOOP("Amount"), .kind = F::number},
                {.key = QStringLiteral("method"), .label = QT_TR_NOOP("Payment method")},
                {.key = QStringLiteral("reference"), .label = QT_TR_NOOP("Reference")},
                _notes(),
            },
            .actions = {_voidable()},
            .printable = true,
            .area = QStringLiteral("cash"),
        };
    }

private:
    // Shared title for landed costs and expenses. The state parameter is unused but must stay,
    // because the function is assigned directly to .title and has to match its signature.
    static QString numberAndNotes(const AppState &, const Json &row)
    {
        return joined({_text(row, "number"), _text(row, "notes")});
    }

    // Subtitle for expenses, with the same signature as the lambdas the other descriptions use.
    static QString dateOnly(const AppState &, const Json &row)
    {
        return ltr(_d(json::member(row, "date")));
    }
};

} // namespace

// The list order is the order callers receive. The pointers refer to static objects owned by the
// accessors, so they must not be deleted.
QList<const ResourceSpec *> purchasingCatalog()
{
    return {&purchaseOrdersSpec(), &landedCostsSpec(), &expensesSpec(), &paymentsSpec()};
}

const ResourceSpec &purchaseOrdersSpec()
{
    // Built on first use and then reused, so repeated calls return the same object and its address
    // can be compared or stored.
    static const ResourceSpec spec = PurchasingCatalog::purchaseOrders();
    return spec;
}

const ResourceSpec &landedCostsSpec()
{
    static const ResourceSpec spec = PurchasingCatalog::landedCosts();
    return spec;
}

const ResourceSpec &expensesSpec()
{
    static const ResourceSpec spec = PurchasingCatalog::expenses();
    return spec;
}

const ResourceSpec &paymentsSpec()
{
    static const ResourceSpec spec = PurchasingCatalog::payments();
    return spec;
}
