/*
 * Routes a refused change to the editor that can correct it, by the change's type. Each branch
 * wraps the change's data with the uuid of the change it replaces and awaits the editor, whose
 * result becomes this coroutine's answer. Payments take one step more, since their sheet needs the
 * invoice from the local database.
 */
#include "resend_change.h"

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "screens/catalog/contact_form.h"
#include "screens/catalog/item_form.h"
#include "screens/invoices/collect_sheet.h"
#include "screens/invoices/invoice_editor.h"

#include <QCoreApplication>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)
};

// A payment is corrected in the sheet it was taken with, over the invoice it
// settles as this device holds it.
QCoro::Task<bool> resendPayment(QWidget *from, AppState &state, RefusedPayment refused)
{
    // `refused` is a by-value parameter and so lives in the coroutine's frame, which keeps its
    // data alive across the wait below. The first allocation decides which invoice is opened.
    const Json &allocations = json::member(refused.data, "allocations");
    const Json invoiceId = allocations.is_array() && !allocations.empty() ? json::member(allocations[0], "invoice_id") : Json();
    // A payment without an invoice id, no current company and an invoice absent from the local
    // store all end in the same message.
    const std::optional<Json> invoice =
        invoiceId.is_null() || !state.companyId()
            ? std::nullopt
            : state.db().get(LocalDb::tableStore(*state.companyId(), QStringLiteral("invoices")), json::text(invoiceId));
    if (!invoice) {
        showError(from, Tr::tr("The invoice this payment settles is not on this device."));
        co_return false;
    }
    const QVariant saved = co_await BottomSheet::open(from, new CollectSheet(state, *invoice, refused));
    // A sheet closed without a result gives an invalid QVariant, which reads as false.
    co_return saved.toBool();
}

} // namespace

bool canResend(const QString &type)
{
    // Keep this list equal to the branches of resendFailedChange: a type named here without a
    // branch would be offered for resending and then open nothing.
    return type == u"invoice.create" || type == u"payment.create" || type == u"item.upsert" || type == u"contact.upsert";
}

QCoro::Task<bool> resendFailedChange(QWidget *from, AppState &state, FailedChange change)
{
    // Arguments are built before co_await: GCC 12 miscompiles braced
    // initialisers inside a co_await expression.
    if (change.type == u"invoice.create") {
        RefusedDocument refused{.document = change.data, .replaces = change.uuid};
        co_return co_await rewriteInvoice(from, state, std::move(refused));
    }
    if (change.type == u"payment.create") {
        RefusedPayment refused{.data = change.data, .replaces = change.uuid};
        co_return co_await resendPayment(from, state, std::move(refused));
    }
    // Items and contacts share one wrapper, so it is built before the type is known.
    RefusedRecord refused{.data = change.data, .replaces = change.uuid};
    if (change.type == u"item.upsert")
        co_return co_await resendItem(from, state, std::move(refused));
    if (change.type == u"contact.upsert")
        co_return co_await resendContact(from, state, std::move(refused));
    // Reached for a type that canResend refuses; no editor opens and nothing is queued.
    co_return false;
}
