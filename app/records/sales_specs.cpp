/*
 * Describes the sales section as data: quotations, recurring invoices, contracts, other income and
 * salespeople. The functions of SalesCatalog each assemble a description or an option list, and
 * the accessors at the end keep each finished description in a static. salesCatalog hands out the
 * addresses of those statics, so the menu and direct callers share the same objects. The callbacks
 * inside receive a JSON row later and turn it into a title, subtitle, amount or status.
 */
#include "sales_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// Labels in this file are marked with QT_TR_NOOP and tr() inside the struct,
// so they land in the descriptions' one translation context.
struct SalesCatalog {
    // This macro declares tr() and leaves the access level private, which is why `public:` has to
    // follow even in a struct.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    // The general shape, the actions and the edit rules come from `proposal`; `accepts` adds "Mark
    // accepted" for quotations that are draft or sent. Both `until` texts are needed: one labels
    // the form field, the other carries %1 for the date in the subtitle.
    static ResourceSpec quotes()
    {
        return proposal({.path = QStringLiteral("quotes"),
                         .label = QT_TR_NOOP("Quotations"),
                         .one = QT_TR_NOOP("quotation"),
                         .icon = QStringLiteral("request_quote"),
                         .party = QT_TR_NOOP("Customer"),
                         .parties = _customers(),
                         .untilLabel = QT_TR_NOOP("Valid until"),
                         .until = QT_TR_NOOP("Valid until %1"),
                         .convert = QT_TR_NOOP("Convert to invoice"),
                         .accepts = true,
                         .area = QStringLiteral("sales")});
    }

    // The first text of each pair is the stored value and the second its label. The recurring form
    // and its subtitle both read this list, so a new interval added here reaches both.
    static const QList<Option> &intervals()
    {
        static const QList<Option> options{
            {QStringLiteral("weekly"), QT_TR_NOOP("Weekly")},
            {QStringLiteral("monthly"), QT_TR_NOOP("Monthly")},
            {QStringLiteral("quarterly"), QT_TR_NOOP("Quarterly")},
            {QStringLiteral("yearly"), QT_TR_NOOP("Yearly")},
        };
        return options;
    }

    static ResourceSpec recurring()
    {
        // Built ahead of the description because it is used twice: as a form field and, copied
        // into the subtitle callback, to turn a stored interval into its label. The initial value
        // must be one of the option values.
        const FieldSpec interval{.key = QStringLiteral("interval"), .label = QT_TR_NOOP("Repeat every"),
                                 .kind = F::select, .required = true, .options = intervals(),
                                 .initial = initially("monthly")};
        return {
            .path = QStringLiteral("recurring-invoices"),
            .label = QT_TR_NOOP("Recurring invoices"),
            .one = QT_TR_NOOP("recurring invoice"),
            .icon = QStringLiteral("event_repeat"),
            .title = [](const AppState &state, const Json &row) -> QString { return state.t(json::member(row, "name")); },
            .subtitle = [interval](const AppState &, const Json &row) -> QString {
                // An interval that is not among the options is shown as stored: "monthly" becomes
                // the translated Monthly, while an unlisted "daily" stays "daily".
                const Json &value = json::member(row, "interval");
                return joined({interval.optionLabel(value).value_or(json::text(value)),
                               tr("Next date: %1").arg(ltr(_d(json::member(row, "next_date"))))});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // The amount slot shows how many times the template has generated an invoice, not
                // a sum of money. A null count is replaced by 0, so a new template reads "0×" and
                // one with three reads "3×".
                const Json &count = json::member(row, "generated_count");
                return qty(count.is_null() ? Json(0) : count) + QStringLiteral("×");
            },
            .status = [](const Json &row) -> std::optional<QString> {
                // A missing flag counts as inactive here, since isTrue accepts just true or 1.
                // Salespeople take the opposite view of a missing flag.
                return isTrue(json::member(row, "is_active")) ? QStringLiteral("active") : QStringLiteral("inactive");
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .required = true},
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Customer"), .kind = F::ref, .required = true,
                 .ref = _customers()},
                interval,
                _date(QStringLiteral("next_date"), QT_TR_NOOP("Next date")),
                _date(QStringLiteral("end_date"), QT_TR_NOOP("End date"), false, false),
                _currency(),
                {.key = QStringLiteral("auto_post"), .label = QT_TR_NOOP("Post automatically"), .kind = F::toggle,
                 .initial = initially(true)},
                {.key = QStringLiteral("is_active"), .label = QT_TR_NOOP("Enabled"), .kind = F::toggle,
                 .initial = initially(true)},
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Items"), .kind = F::saleLines, .required = true},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .actions = {
                {.path = QStringLiteral("run"), .label = QT_TR_NOOP("Issue now"), .icon = QStringLiteral("bolt"),
                 .confirm = true},
            },
            .area = QStringLiteral("sales"),
        };
    }

    // Deleting and renewing test for the value "draft" by its text, so renaming it here means
    // changing those tests too.
    static const QList<Option> &contractStatus()
    {
        static const QList<Option> options{
            {QStringLiteral("draft"), QT_TR_NOOP("Draft")},
            {QStringLiteral("active"), QT_TR_NOOP("Active")},
            {QStringLiteral("expired"), QT_TR_NOOP("Expired")},
            {QStringLiteral("terminated"), QT_TR_NOOP("Terminated")},
        };
        return options;
    }

    static ResourceSpec contracts()
    {
        // Shared by the form and the renewal prompt. The key matters: _amount looks for total and
        // amount first and reaches `value` when a contract has neither.
        const FieldSpec value{.key = QStringLiteral("value"), .label = QT_TR_NOOP("Contract value"), .kind = F::number};
        // Optional, and offered in the form at creation only through copyOnlyCreate. The Sign
        // action asks with its own copy of the field, where the name is required.
        const FieldSpec signedBy{.key = QStringLiteral("signed_by"), .label = QT_TR_NOOP("Signed by")};
        // Status is a plain select in this form, so saving an edit can change what is offered
        // next: deletion needs a draft, renewal needs anything but a draft. Signing ignores the
        // status and depends on signed_at being null. Both Sign and Renew prompt for their fields
        // and then post to their path under the record.
        return {
            .path = QStringLiteral("contracts"),
            .label = QT_TR_NOOP("Contracts"),
            .one = QT_TR_NOOP("contract"),
            .icon = QStringLiteral("handshake"),
            .title = [](const AppState &state, const Json &row) -> QString { return state.t(json::member(row, "title")); },
            .subtitle = [](const AppState &state, const Json &row) -> QString {
                // An open-ended contract shows "…" in place of its end date, so the range still
                // reads as start → end.
                const QString end = _d(json::member(row, "end_date"));
                // Both dates and the arrow go through one `ltr` call; wrapped separately, they
                // could swap sides in a right-to-left language.
                return joined({_contactName(state, row), ltr(_d(json::member(row, "start_date")) + QStringLiteral(" → ")
                                                                 + (end.isEmpty() ? QStringLiteral("…") : end))});
            },
            .amount = _amount,
            .status = _rowStatus,
            .fields = {
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Contact"), .kind = F::ref, .required = true,
                 .ref = _localContacts()},
                {.key = QStringLiteral("title"), .label = QT_TR_NOOP("Contract title"), .required = true},
                {.key = QStringLiteral("type"), .label = QT_TR_NOOP("Contract type")},
                _date(QStringLiteral("start_date"), QT_TR_NOOP("Start date")),
                _date(QStringLiteral("end_date"), QT_TR_NOOP("End date"), false, false),
                value,
                _currency(),
                {.key = QStringLiteral("status"), .label = QT_TR_NOOP("Status"), .kind = F::select,
                 .options = contractStatus()},
                {.key = QStringLiteral("terms"), .label = QT_TR_NOOP("Terms"), .kind = F::multiline},
                _notes(),
                copyOnlyCreate(signedBy),
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = statusIn({QStringLiteral("draft")}),
            .actions = {
                {.path = QStringLiteral("sign"), .label = QT_TR_NOOP("Sign"), .icon = QStringLiteral("draw"),
                 .visible = [](const Json &row) { return json::member(row, "signed_at").is_null(); },
                 .fields = {{.key = QStringLiteral("signed_by"), .label = QT_TR_NOOP("Signed by"), .required = true}}},
                {.path = QStringLiteral("renew"), .label = QT_TR_NOOP("Renew"), .icon = QStringLiteral("autorenew"),
                 .visible = statusNotIn({QStringLiteral("draft")}),
                 .fields = {_date(QStringLiteral("end_date"), QT_TR_NOOP("End date"), false, true), value}},
            },
            .fetchDetail = true,
            .printable = true,
            .area = QStringLiteral("sales"),
        };
    }

    static ResourceSpec incomes()
    {
        // With canEdit and canDelete absent, a saved income can be neither changed nor deleted;
        // the one action on it is Void, while it is posted. `one` is left out too, so questions
        // about a record use its title alone. The attachments owner type is the singular "income",
        // unlike the path. Its lines are of the account kind, not the item lines that quotations
        // use.
        return {
            .path = QStringLiteral("incomes"),
            .label = QT_TR_NOOP("Other income"),
            .icon = QStringLiteral("savings"),
            .title = [](const AppState &, const Json &row) -> QString {
                // Notes are optional, so the title may be just the number; `joined` then adds no
                // separator.
                return joined({_text(row, "number"), _text(row, "notes")});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString { return _d(json::member(row, "date")); },
            .amount = _amount,
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box"), .kind = F::ref, .required = true,
                 .ref = RefSpec{.resource = QStringLiteral("cash_boxes"), .local = true}},
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Contact"), .kind = F::ref,
                 .ref = _localContacts()},
                {.key = QStringLiteral("reference"), .label = QT_TR_NOOP("Reference")},
                _notes(),
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Income"), .kind = F::accountLines,
                 .required = true},
            },
            .canCreate = true,
            .actions = {_voidable()},
            .attachments = QStringLiteral("income"),
            .printable = true,
            .area = QStringLiteral("sales"),
        };
    }

    static ResourceSpec salespeople()
    {
        return {
            .path = QStringLiteral("salespeople"),
            .label = QT_TR_NOOP("Salespeople"),
            .one = QT_TR_NOOP("salesperson"),
            .icon = QStringLiteral("badge"),
            .title = [](const AppState &state, const Json &row) -> QString {
                // The code is optional in the form, and without it the translated name stands
                // alone.
                return joined({_text(row, "code"), state.t(json::member(row, "name"))});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // The rate is already a percentage: 5 is shown as 5%, with no scaling. The sign is
                // attached before `ltr` so that number and sign stay together in a right-to-left
                // language.
                return joined({ltr(_text(row, "phone")),
                               tr("Commission %1").arg(ltr(qty(json::member(row, "commission_rate")) + QStringLiteral("%")))});
            },
            .status = [](const Json &row) -> std::optional<QString> {
                // Only an explicit false gives a status. An active salesperson, or a row without
                // the flag, returns nothing instead of "active".
                if (json::member(row, "is_active") == false)
                    return QStringLiteral("inactive");
                return std::nullopt;
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                {.key = QStringLiteral("code"), .label = QT_TR_NOOP("Code"), .ltr = true},
                {.key = QStringLiteral("phone"), .label = QT_TR_NOOP("Phone"), .ltr = true},
                {.key = QStringLiteral("email"), .label = QT_TR_NOOP("Email"), .ltr = true},
                {.key = QStringLiteral("commission_rate"), .label = QT_TR_NOOP("Commission rate %"), .kind = F::number},
                {.key = QStringLiteral("is_active"), .label = QT_TR_NOOP("Enabled"), .kind = F::toggle,
                 .initial = initially(true)},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .area = QStringLiteral("sales"),
        };
    }
};

} // namespace

QList<const ResourceSpec *> salesCatalog()
{
    // This order is the order within the section. A new sales description must be listed here, or
    // resourceCatalog and findResourceSpec will not know it. Calling this builds any of the five
    // that do not exist yet; the addresses stay valid because they point at statics.
    return {&quotesSpec(), &recurringSpec(), &contractsSpec(), &incomesSpec(), &salespeopleSpec()};
}

const ResourceSpec &quotesSpec()
{
    // A static inside the function is built on the first call, and C++ makes that safe when
    // threads race for it. It also lets static data in another file ask for the description
    // without depending on the order in which files are initialised.
    static const ResourceSpec spec = SalesCatalog::quotes();
    return spec;
}

const ResourceSpec &recurringSpec()
{
    // Copying the result would give a separate object; keep the reference, so that its address
    // matches the pointer in the catalogue.
    static const ResourceSpec spec = SalesCatalog::recurring();
    return spec;
}

const ResourceSpec &contractsSpec()
{
    // The option list is copied into the description while it is built, so the form does not call
    // contractStatus again.
    static const ResourceSpec spec = SalesCatalog::contracts();
    return spec;
}

const ResourceSpec &incomesSpec()
{
    // The description is const and shared, so whatever varies by row or by state has to go through
    // its callbacks.
    static const ResourceSpec spec = SalesCatalog::incomes();
    return spec;
}

const ResourceSpec &salespeopleSpec()
{
    // Labels are stored untranslated, so building this once does not tie it to the language in use
    // at that moment; the tr() calls inside the callbacks run each time a row is shown.
    static const ResourceSpec spec = SalesCatalog::salespeople();
    return spec;
}
