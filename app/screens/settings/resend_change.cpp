#include "resend_change.h"

#include "screens/catalog/contact_form.h"
#include "screens/catalog/item_form.h"
#include "screens/invoices/invoice_editor.h"

bool canResend(const QString &type)
{
    return type == u"invoice.create" || type == u"item.upsert" || type == u"contact.upsert";
}

QCoro::Task<bool> resendFailedChange(QWidget *from, AppState &state, FailedChange change)
{
    // Arguments are built before co_await: GCC 12 miscompiles braced
    // initialisers inside a co_await expression.
    if (change.type == u"invoice.create") {
        RefusedDocument refused{.document = change.data, .replaces = change.uuid};
        co_return co_await rewriteInvoice(from, state, std::move(refused));
    }
    RefusedRecord refused{.data = change.data, .replaces = change.uuid};
    if (change.type == u"item.upsert")
        co_return co_await resendItem(from, state, std::move(refused));
    if (change.type == u"contact.upsert")
        co_return co_await resendContact(from, state, std::move(refused));
    co_return false;
}
