/*
 * Describes four kinds of cash records as data: their fields, the texts a list row shows, and the
 * actions offered on a row. The static builders in CashCatalog return each description by value,
 * and the public functions at the end keep one copy apiece, built on the first call. cashCatalog()
 * hands out pointers to those same copies. Whatever depends on a row or on the application state
 * sits in lambdas that receive it when called, so a description can be built before any record is
 * loaded.
 */
#include "cash_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// The comparison is with the exact text, so a row whose direction is null matches neither
// "received" nor "issued".
bool directionIs(const Json &row, const char *direction)
{
    return json::member(row, "direction") == direction;
}

// A cheque of that direction in one of those states.
RowTest chequeIn(const char *direction, const QStringList &statuses)
{
    // The status test is made once, while the description is built, and the lambda below keeps its
    // own copy.
    const RowTest inState = statusIn(statuses);
    // The lambda keeps the direction as a bare pointer, so callers must pass text that lives as
    // long as the description; the string literals used here do.
    return [direction, inState](const Json &row) { return directionIs(row, direction) && inState(row); };
}

// Labels in this file are marked with QT_TR_NOOP and tr() inside the struct,
// so they land in the descriptions' one translation context.
struct CashCatalog {
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    static ResourceSpec cashBoxes()
    {
        // Built ahead of the description because it is used twice: as a form field, and captured
        // by the subtitle lambda, so list and form name a kind from the same options.
        const FieldSpec kind{.key = QStringLiteral("kind"), .label = QT_TR_NOOP("Type"), .kind = F::select,
                             .required = true, .options = boxKinds(), .initial = initially("cash")};
        return {
            .path = QStringLiteral("cash-boxes"),
            .label = QT_TR_NOOP("Cash and banks"),
            .icon = QStringLiteral("account_balance_wallet"),
            .title = [](const AppState &state, const Json &row) -> QString { return state.t(json::member(row, "name")); },
            .subtitle = [kind](const AppState &, const Json &row) -> QString {
                // A kind that is not among the options is shown as its raw text instead of
                // disappearing: "bank" gives the label of the Bank option, while an unlisted code
                // appears as it is stored.
                const Json &value = json::member(row, "kind");
                return joined({kind.optionLabel(value).value_or(json::text(value)), ltr(_text(row, "currency"))});
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                kind,
                {.key = QStringLiteral("account_id"), .label = QT_TR_NOOP("Account"), .kind = F::ref, .required = true,
                 .ref = _postable()},
                inBaseCurrency(),
                {.key = QStringLiteral("bank_name"), .label = QT_TR_NOOP("Bank name")},
                {.key = QStringLiteral("iban"), .label = QT_TR_NOOP("IBAN"), .ltr = true},
                _branch(),
            },
            .canCreate = true,
            .canEdit = always,
            .area = QStringLiteral("cash"),
        };
    }

    // The amount sent is required but the amount received is not, so a transfer can be entered
    // with the sent figure alone. Both boxes are picked through the same reference, and nothing in
    // this description stops the user from naming one box twice.
    static ResourceSpec cashTransfers()
    {
        return {
            .path = QStringLiteral("cash-transfers"),
            .label = QT_TR_NOOP("Cash transfers"),
            .icon = QStringLiteral("sync_alt"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "number"); },
            .subtitle = [](const AppState &, const Json &row) -> QString { return ltr(_d(json::member(row, "date"))); },
            // The two boxes may hold different currencies, so the figure goes without one.
            .amount = [](const AppState &, const Json &row) -> QString { return money(json::member(row, "amount")); },
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("from_box_id"), .label = QT_TR_NOOP("From box"), .kind = F::ref,
                 .required = true, .ref = _cashBoxes()},
                {.key = QStringLiteral("to_box_id"), .label = QT_TR_NOOP("To box"), .kind = F::ref, .required = true,
                 .ref = _cashBoxes()},
                {.key = QStringLiteral("amount"), .label = QT_TR_NOOP("Amount sent"), .kind = F::number,
                 .required = true},
                {.key = QStringLiteral("to_amount"), .label = QT_TR_NOOP("Amount received (target currency)"),
                 .kind = F::number},
                _notes(),
            },
            .canCreate = true,
            .actions = {_voidable()},
            .printable = true,
            .area = QStringLiteral("cash"),
        };
    }

    static ResourceSpec cheques()
    {
        // A new cheque starts as received. The option codes are the same texts that directionIs()
        // and chequeIn() compare with, so a code changed in directions() must change in those
        // calls too, or the subtitle and the action buttons stop matching the rows.
        const FieldSpec direction{.key = QStringLiteral("direction"), .label = QT_TR_NOOP("Type"), .kind = F::select,
                                  .required = true, .options = directions(), .initial = initially("received")};
        return {
            .path = QStringLiteral("cheques"),
            .label = QT_TR_NOOP("Cheques"),
            .icon = QStringLiteral("money"),
            .title = [](const AppState &state, const Json &row) -> QString {
                return joined({ltr(_text(row, "cheque_no")), _contactName(state, row)});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // Only "received" selects the first wording; every other value reads as issued.
                // These texts go through tr() when the row is drawn, unlike the field labels,
                // which are only marked for translation while the description is built.
                return joined({directionIs(row, "received") ? tr("Received (from customer)") : tr("Issued (to supplier)"),
                               tr("Due date %1").arg(ltr(_d(json::member(row, "due_date")))),
                               _text(row, "bank_name")});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // A cheque carries its own currency, so the figure is shown with it, unlike the
                // figure of a transfer.
                return money(json::member(row, "amount"), {.currency = _text(row, "currency")});
            },
            .status = _rowStatus,
            .fields = {
                copyOnlyCreate(direction),
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Contact"), .kind = F::ref, .required = true,
                 .ref = _localContacts()},
                {.key = QStringLiteral("cheque_no"), .label = QT_TR_NOOP("Cheque no."), .required = true, .ltr = true},
                {.key = QStringLiteral("bank_name"), .label = QT_TR_NOOP("Bank name")},
                {.key = QStringLiteral("amount"), .label = QT_TR_NOOP("Amount"), .kind = F::number, .required = true},
                inBaseCurrency(),
                _date(QStringLiteral("issue_date"), QT_TR_NOOP("Issue date")),
                _date(QStringLiteral("due_date"), QT_TR_NOOP("Due date")),
                _notes(),
            },
            .canCreate = true,
            .actions = chequeSteps(),
            .printable = true,
            .area = QStringLiteral("cash"),
        };
    }

    // The rate is shown as its stored text and not through money(), since it is a ratio and no
    // sum. This description belongs to the "accounting" area, while the other three belong to
    // "cash".
    static ResourceSpec exchangeRates()
    {
        // The field is adjusted before the description is put together, because the field list
        // takes a copy and later changes would not reach it. Setting the filter also relies on
        // _currency() returning a field that has a reference.
        FieldSpec currency = _currency();
        currency.required = true;
        // The base currency's rate is 1 by definition: there is nothing to enter for it.
        currency.ref->where = [](const Json &row) { return !isTrue(json::member(row, "is_base")); };
        return {
            .path = QStringLiteral("exchange-rates"),
            .label = QT_TR_NOOP("Exchange rates"),
            .icon = QStringLiteral("currency_exchange"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "currency"); },
            .subtitle = [](const AppState &, const Json &row) -> QString { return ltr(_d(json::member(row, "date"))); },
            .amount = [](const AppState &, const Json &row) -> QString { return _text(row, "rate"); },
            .fields = {
                currency,
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("rate"), .label = QT_TR_NOOP("Rate in base currency"), .kind = F::number,
                 .required = true},
            },
            .canCreate = true,
            .area = QStringLiteral("accounting"),
        };
    }

private:
    // The codes are what a record stores, and the labels are only marked for translation.
    // cashBoxes() starts a new record with "cash", so that code has to stay in the list.
    static const QList<Option> &boxKinds()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const QList<Option> options{
            {QStringLiteral("cash"), QT_TR_NOOP("Cash box")},
            {QStringLiteral("bank"), QT_TR_NOOP("Bank")},
            {QStringLiteral("wallet"), QT_TR_NOOP("E-wallet")},
        };
        return options;
    }

    // Serves the direction field of a cheque. The subtitle in cheques() repeats these two wordings
    // through tr(), so a label changed here needs the same change there.
    static const QList<Option> &directions()
    {
        static const QList<Option> options{
            {QStringLiteral("received"), QT_TR_NOOP("Received (from customer)")},
            {QStringLiteral("issued"), QT_TR_NOOP("Issued (to supplier)")},
        };
        return options;
    }

    // Money of this kind is held in the company's own currency unless the user picks another.
    static FieldSpec inBaseCurrency()
    {
        FieldSpec currency = _currency();
        currency.required = true;
        // The base currency is asked for when the lambda runs, not when the description is built,
        // so the answer is the one valid at that moment.
        currency.initial = [](const AppState &state) {
            const QString base = state.baseCurrency();
            // With no base currency known the starting value is null and not an empty text, which
            // would look like a chosen code.
            return base.isEmpty() ? Json() : Json(base);
        };
        return currency;
    }

    // The clear, bounce and cancel steps share this field, so all three send their day under the
    // key "date"; the deposit step asks for no date.
    static FieldSpec stepDate()
    {
        return _date(QStringLiteral("date"), QT_TR_NOOP("Date"));
    }

    // Depositing must name the box, while clearing may leave it out, hence the parameter. Both
    // steps send it under the same key.
    static FieldSpec depositInto(bool required)
    {
        return {.key = QStringLiteral("bank_box_id"), .label = QT_TR_NOOP("Deposit into"), .kind = F::ref,
                .required = required, .ref = _cashBoxes()};
    }

    // A received cheque can come back unpaid while in hand, at the bank or
    // even after it cleared; an issued one only once it has cleared. The two
    // conditions exclude each other, so one "Bounced" button at most.
    static QList<ActionSpec> chequeSteps()
    {
        // Both bounce entries come from this one builder and differ only in the test that shows
        // them, so path, label and fields cannot drift apart.
        const auto bounced = [](RowTest when) -> ActionSpec {
            return {.path = QStringLiteral("bounce"), .label = QT_TR_NOOP("Bounced"), .icon = QStringLiteral("undo"),
                    .visible = std::move(when), .fields = {stepDate()}, .danger = true};
        };
        // Traced by status, a received cheque in hand offers deposit, clear and bounce; once
        // deposited, clear and bounce; once cleared, bounce alone. An issued cheque in state
        // "issued" offers clear and cancel, and after clearing only bounce. Deposit and clear look
        // at the status alone, whereas bounce and cancel look at the direction as well. The word
        // "issued" is both a direction and a status, so mind which argument it goes into.
        return {
            {.path = QStringLiteral("deposit"), .label = QT_TR_NOOP("Deposit to bank"),
             .icon = QStringLiteral("account_balance"), .visible = statusIn({QStringLiteral("in_hand")}),
             .fields = {depositInto(true)}},
            {.path = QStringLiteral("clear"), .label = QT_TR_NOOP("Mark cleared"), .icon = QStringLiteral("done_all"),
             .visible = statusIn({QStringLiteral("in_hand"), QStringLiteral("deposited"), QStringLiteral("issued")}),
             .fields = {stepDate(), depositInto(false)}},
            bounced(chequeIn("received", {QStringLiteral("in_hand"), QStringLiteral("deposited"), QStringLiteral("cleared")})),
            bounced(chequeIn("issued", {QStringLiteral("cleared")})),
            {.path = QStringLiteral("cancel"), .label = QT_TR_NOOP("Cancel cheque"), .icon = QStringLiteral("cancel"),
             .visible = chequeIn("issued", {QStringLiteral("issued")}), .fields = {stepDate()}, .danger = true},
        };
    }
};

} // namespace

// The pointers lead to function-local statics, so they stay valid after the list itself is gone.
// The first call builds whichever of the four descriptions do not exist yet.
QList<const ResourceSpec *> cashCatalog()
{
    return {&cashBoxesSpec(), &cashTransfersSpec(), &chequesSpec(), &exchangeRatesSpec()};
}

const ResourceSpec &cashBoxesSpec()
{
    // Initialised once, even when threads race for the first call; later calls return the same
    // object, so its address can be kept.
    static const ResourceSpec spec = CashCatalog::cashBoxes();
    return spec;
}

const ResourceSpec &cashTransfersSpec()
{
    static const ResourceSpec spec = CashCatalog::cashTransfers();
    return spec;
}

const ResourceSpec &chequesSpec()
{
    // The action tests made by chequeSteps() live inside this object and are reused for every row,
    // so they must not hold anything that belongs to a single cheque.
    static const ResourceSpec spec = CashCatalog::cheques();
    return spec;
}

const ResourceSpec &exchangeRatesSpec()
{
    static const ResourceSpec spec = CashCatalog::exchangeRates();
    return spec;
}
