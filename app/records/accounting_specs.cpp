/*
 * Describes the accounting records as data: each builder in AccountingCatalog returns a
 * ResourceSpec with a path, labels, form fields, permitted operations and small functions that
 * turn a JSON row into display text. The accessors at the end build each spec once, on first use,
 * and accountingCatalog hands out pointers to them. The row functions run after their builder has
 * returned, so they work from their arguments and from captured copies. The helpers at the top
 * give dates, money and names one look across the specs that use them.
 */
#include "accounting_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

QString dayOfYear(const QDate &date, int yearsBack, int month, int day)
{
    // For 2026-03-05 with yearsBack 1, month 12 and day 31 this gives "2025-12-31". A day that the
    // target year lacks, such as 29 February 2025, makes the QDate invalid and the text empty.
    return QDate(date.year() - yearsBack, month, day).toString(Qt::ISODate);
}

namespace {

// Read from the local date each time a form or prompt opens, so a program
// left running over New Year proposes the new year.
std::function<Json(const AppState &)> onDayOfYear(int yearsBack, int month, int day)
{
    // The specs are built once and kept, so a date computed here, outside the lambda, would be
    // frozen. Only the three numbers are captured, and currentDate() runs at each call.
    return [yearsBack, month, day](const AppState &) {
        return Json(dayOfYear(QDate::currentDate(), yearsBack, month, day).toStdString());
    };
}

// A figure of the row as money; nothing at all when the row lacks it.
QString moneyOf(const Json &row, const char *key)
{
    // A null figure gives an empty text while a figure of 0 still goes through money, so an
    // unknown total and a zero total look different.
    const Json &value = json::member(row, key);
    return value.is_null() ? QString() : money(value);
}

bool periodClosed(const Json &row)
{
    // Either sign is enough: a status of "closed" or a true is_closed. The status text and the
    // visibility of both row actions all ask this function, so a period never offers Close and
    // Reopen together.
    return json::member(row, "status") == "closed" || isTrue(json::member(row, "is_closed"));
}

// "code · name": the code as written, the name in the interface language.
// The code is isolated so that an Arabic name still reads from the right,
// the code first.
QString codeAndName(const AppState &state, const Json &row)
{
    return joined({ltr(_text(row, "code")), state.t(json::member(row, "name"))});
}

// "2026-01-01 → 2026-12-31", kept left to right in Arabic.
QString dateRange(const Json &row, const char *from, const char *to)
{
    return ltr(_d(json::member(row, from)) + QStringLiteral(" → ") + _d(json::member(row, to)));
}

// The builders sit in a struct so that their labels share the "Records" translation context.
// QT_TR_NOOP only marks a label and leaves it in the source language, which suits specs that are
// built once: a tr() call in a label would fix it in the language current at the first use. The
// lambdas may call tr(), because they run again for each text.
struct AccountingCatalog {
    // The macro ends with a private: section, so the public: after it is what lets the accessors
    // outside the struct reach the builders.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    static FieldSpec code()
    {
        return {.key = QStringLiteral("code"), .label = QT_TR_NOOP("Code"), .required = true, .ltr = true};
    }

    static FieldSpec name()
    {
        return {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true};
    }

    // A required date proposing a fixed day of this year (or of an earlier one).
    static FieldSpec dayOf(const char *key, const char *label, int yearsBack, int month, int day)
    {
        FieldSpec field = _date(QString::fromLatin1(key), label, false);
        // Set after _date has returned, so this proposal replaces any starting value from there.
        // The year-end prompt passes 1, 12 and 31, which on 2026-04-10 proposes "2025-12-31".
        field.initial = onDayOfYear(yearsBack, month, day);
        return field;
    }

    // The status decides what an entry allows: a draft can be edited, deleted and posted, and a
    // posted entry can be reversed instead. The strings given to statusIn must match the status
    // values in the rows.
    static ResourceSpec journals()
    {
        // Designated initialisers have to follow the order in which ResourceSpec declares its
        // members, here and in the other builders. A member left out takes the default from the
        // struct.
        return {
            .path = QStringLiteral("journals"),
            .label = QT_TR_NOOP("Journal entries"),
            .one = QT_TR_NOOP("journal entry"),
            .icon = QStringLiteral("menu_book"),
            .title = [](const AppState &, const Json &row) -> QString {
                // An entry without a number is named by its id: id 42 with the memo "Rent" gives
                // "#42" and "Rent". Only the number is wrapped in ltr, so the memo keeps its own
                // direction.
                const QString number = _text(row, "number");
                return joined({ltr(number.isEmpty() ? QStringLiteral("#") + _text(row, "id") : number),
                               _text(row, "memo")});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                return joined({ltr(_d(json::member(row, "date"))), ltr(_text(row, "reference"))});
            },
            .amount = [](const AppState &, const Json &row) -> QString { return moneyOf(row, "total"); },
            .status = _rowStatus,
            .fields = {
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("reference"), .label = QT_TR_NOOP("Reference")},
                {.key = QStringLiteral("memo"), .label = QT_TR_NOOP("Description")},
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Lines"), .kind = F::journalLines,
                 .required = true},
            },
            .canCreate = true,
            .canEdit = statusIn({QStringLiteral("draft")}),
            .canDelete = statusIn({QStringLiteral("draft")}),
            .actions = {
                {.path = QStringLiteral("post"), .label = QT_TR_NOOP("Post"), .icon = QStringLiteral("task_alt"),
                 .visible = statusIn({QStringLiteral("draft")}), .confirm = true},
                {.path = QStringLiteral("reverse"), .label = QT_TR_NOOP("Reverse"), .icon = QStringLiteral("undo"),
                 .visible = statusIn({QStringLiteral("posted")}),
                 .fields = {_date(QStringLiteral("date"), QT_TR_NOOP("Date"), true, false)}, .danger = true},
            },
            .fetchDetail = true,
            .attachments = QStringLiteral("journal_entry"),
            .printable = true,
            .area = QStringLiteral("accounting"),
        };
    }

    // Rows can be created, but canEdit and canDelete are not set and stay at the defaults of
    // ResourceSpec.
    static ResourceSpec costCenters()
    {
        return {
            .path = QStringLiteral("cost-centers"),
            .label = QT_TR_NOOP("Cost centers"),
            .icon = QStringLiteral("hub"),
            .title = codeAndName,
            .fields = {code(), name()},
            .canCreate = true,
            .area = QStringLiteral("accounting"),
        };
    }

    static ResourceSpec branches()
    {
        return {
            .path = QStringLiteral("branches"),
            .label = QT_TR_NOOP("Branches"),
            .one = QT_TR_NOOP("branch"),
            .icon = QStringLiteral("store"),
            .title = codeAndName,
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // The address is ordinary text and follows the interface direction. The phone
                // number is isolated so that its digits and any leading plus sign keep their order
                // in Arabic.
                return joined({_text(row, "address"), ltr(_text(row, "phone"))});
            },
            .fields = {
                code(),
                name(),
                {.key = QStringLiteral("address"), .label = QT_TR_NOOP("Address")},
                {.key = QStringLiteral("phone"), .label = QT_TR_NOOP("Phone"), .ltr = true},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .area = QStringLiteral("accounting"),
        };
    }

    // The form fields cover only the date and the notes, not the lines. Creation names its own
    // screen, CreateScreen::openingBalance, and the lines have their own detail section.
    static ResourceSpec openingBalances()
    {
        return {
            .path = QStringLiteral("opening-balances"),
            .label = QT_TR_NOOP("Opening balances"),
            .icon = QStringLiteral("start"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "number"); },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // A row whose lines are not an array counts as 0 lines. Any kind other than
                // "stock" reads as customers and suppliers. A "stock" row with three lines gives
                // its date, "Opening stock" and 3.
                const Json &lines = json::member(row, "lines");
                return joined({ltr(_d(json::member(row, "date"))),
                               json::member(row, "kind") == "stock" ? tr("Opening stock") : tr("Customers & suppliers"),
                               ltr(QString::number(lines.is_array() ? lines.size() : 0))});
            },
            .amount = [](const AppState &, const Json &row) -> QString { return moneyOf(row, "total"); },
            .fields = {_date(QStringLiteral("date"), QT_TR_NOOP("Date")), _notes()},
            .canCreate = true,
            .fetchDetail = true,
            .detail = DetailSection::openingBalanceLines,
            .printable = true,
            .createScreen = CreateScreen::openingBalance,
            .area = QStringLiteral("accounting"),
        };
    }

    // None of canCreate, canEdit and canDelete is set: a period changes through its close and
    // reopen actions. The list actions belong to no single row, and their paths do not all begin
    // with "periods", so a path cannot be derived from the resource's own.
    static ResourceSpec periods()
    {
        return {
            .path = QStringLiteral("periods"),
            .label = QT_TR_NOOP("Fiscal periods"),
            .icon = QStringLiteral("date_range"),
            .title = [](const AppState &, const Json &row) -> QString {
                // A period is named by the month of its first day: "2026-03-01" cut to seven
                // characters gives "2026-03". The cut relies on _d writing the year first, then a
                // two-digit month.
                return ltr(_d(json::member(row, "starts_on")).left(7));
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                return dateRange(row, "starts_on", "ends_on");
            },
            .status = [](const Json &row) -> std::optional<QString> {
                // Derived instead of read from the row, so a row that carries only is_closed still
                // gets a status, and the text agrees with the action on offer.
                return periodClosed(row) ? QStringLiteral("closed") : QStringLiteral("open");
            },
            .actions = {
                {.path = QStringLiteral("close"), .label = QT_TR_NOOP("Close period"), .icon = QStringLiteral("lock"),
                 .visible = [](const Json &row) { return !periodClosed(row); }, .confirm = true},
                {.path = QStringLiteral("reopen"), .label = QT_TR_NOOP("Reopen period"),
                 .icon = QStringLiteral("lock_open"), .visible = periodClosed, .confirm = true, .danger = true},
            },
            .listActions = {
                {.path = QStringLiteral("periods/year"), .label = QT_TR_NOOP("Open fiscal year"),
                 .icon = QStringLiteral("event_available"),
                 .fields = {dayOf("date", QT_TR_NOOP("Year start"), 0, 1, 1)}},
                {.path = QStringLiteral("close-year"), .label = QT_TR_NOOP("Close year"),
                 .icon = QStringLiteral("event_busy"),
                 .fields = {dayOf("year_end", QT_TR_NOOP("Year end to close"), 1, 12, 31)},
                 .danger = true},
                {.path = QStringLiteral("fx-revaluation"), .label = QT_TR_NOOP("Currency revaluation"),
                 .icon = QStringLiteral("currency_exchange"),
                 .fields = {_date(QStringLiteral("date"), QT_TR_NOOP("Date"))}},
            },
            .area = QStringLiteral("accounting"),
        };
    }

    static const QList<Option> &taxKinds()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The values are also written out in taxes(), "percent" as the starting value and
        // "fixed" in the amount, and must change together with those.
        static const QList<Option> options{
            {QStringLiteral("percent"), QT_TR_NOOP("Percentage")},
            {QStringLiteral("fixed"), QT_TR_NOOP("Fixed amount")},
        };
        return options;
    }

    static const QList<Option> &appliesTo()
    {
        // The value "both" is repeated as the starting value in taxes(), so renaming it here means
        // renaming it there.
        static const QList<Option> options{
            {QStringLiteral("both"), QT_TR_NOOP("Sales and purchases")},
            {QStringLiteral("sales"), QT_TR_NOOP("Sales")},
            {QStringLiteral("purchases"), QT_TR_NOOP("Purchases")},
        };
        return options;
    }

    // Taxes can be created and edited, while canDelete is left at its default. The two account
    // fields are optional, and both choose from the accounts that _postable() describes.
    static ResourceSpec taxes()
    {
        return {
            .path = QStringLiteral("taxes"),
            .label = QT_TR_NOOP("Taxes"),
            .icon = QStringLiteral("percent"),
            .title = codeAndName,
            .amount = [](const AppState &, const Json &row) -> QString {
                // The kind decides how the same number reads: a rate of 5 is an amount of money
                // when the kind is "fixed", and a percentage for any other kind, including a
                // missing one.
                const Json &rate = json::member(row, "rate");
                return json::member(row, "kind") == "fixed" ? money(rate) : qty(rate) + QStringLiteral("%");
            },
            .fields = {
                code(),
                name(),
                {.key = QStringLiteral("kind"), .label = QT_TR_NOOP("Type"), .kind = F::select, .options = taxKinds(),
                 .initial = initially("percent")},
                {.key = QStringLiteral("rate"), .label = QT_TR_NOOP("Rate"), .kind = F::number, .required = true},
                {.key = QStringLiteral("applies_to"), .label = QT_TR_NOOP("Applies to"), .kind = F::select,
                 .options = appliesTo(), .initial = initially("both")},
                {.key = QStringLiteral("price_includes"), .label = QT_TR_NOOP("Price includes tax"), .kind = F::toggle},
                {.key = QStringLiteral("is_withholding"), .label = QT_TR_NOOP("Withholding tax"), .kind = F::toggle},
                {.key = QStringLiteral("is_compound"), .label = QT_TR_NOOP("Compound tax"), .kind = F::toggle},
                {.key = QStringLiteral("sales_account_id"), .label = QT_TR_NOOP("Sales tax account"), .kind = F::ref,
                 .ref = _postable()},
                {.key = QStringLiteral("purchase_account_id"), .label = QT_TR_NOOP("Purchase tax account"),
                 .kind = F::ref, .ref = _postable()},
            },
            .canCreate = true,
            .canEdit = always,
            .area = QStringLiteral("accounting"),
        };
    }

    // The form proposes the whole current year: opened on 2026-06-15, it starts with 2026-01-01
    // and 2026-12-31. The budget lines are a required field of the same form.
    static ResourceSpec budgets()
    {
        return {
            .path = QStringLiteral("budgets"),
            .label = QT_TR_NOOP("Budgets"),
            .one = QT_TR_NOOP("budget"),
            .icon = QStringLiteral("pie_chart"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "name"); },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                return dateRange(row, "start_date", "end_date");
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .required = true},
                dayOf("start_date", QT_TR_NOOP("Start date"), 0, 1, 1),
                dayOf("end_date", QT_TR_NOOP("End date"), 0, 12, 31),
                _notes(),
                {.key = QStringLiteral("lines"), .label = QT_TR_NOOP("Budget lines"), .kind = F::accountLines,
                 .required = true},
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .detail = DetailSection::budgetReport,
            .printable = true,
            .area = QStringLiteral("accounting"),
        };
    }

    static const QList<Option> &goalTypes()
    {
        // These options serve the form's select and also the subtitle in goals(), which turns a
        // row's stored type back into its label. The value "revenue" is repeated there as the
        // starting value.
        static const QList<Option> options{
            {QStringLiteral("revenue"), QT_TR_NOOP("Revenue")},
            {QStringLiteral("profit"), QT_TR_NOOP("Net profit")},
            {QStringLiteral("collections"), QT_TR_NOOP("Collections")},
            {QStringLiteral("custom"), QT_TR_NOOP("Custom")},
        };
        return options;
    }

    static ResourceSpec goals()
    {
        // One description serves twice, as a form field and as the subtitle's source of labels.
        // The lambda captures a copy, because the spec outlives this function and a reference to
        // the local would dangle.
        const FieldSpec type{.key = QStringLiteral("type"), .label = QT_TR_NOOP("Goal type"), .kind = F::select,
                             .required = true, .options = goalTypes(), .initial = initially("revenue")};
        return {
            .path = QStringLiteral("goals"),
            .label = QT_TR_NOOP("Goals"),
            .one = QT_TR_NOOP("goal"),
            .icon = QStringLiteral("flag"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "name"); },
            .subtitle = [type](const AppState &, const Json &row) -> QString {
                // A type outside the options leaves the first part empty instead of showing the
                // raw value. Progress and target are isolated as one piece, so 250 of 1000 keeps
                // the progress before the slash in Arabic too.
                return joined({type.optionLabel(json::member(row, "type")).value_or(QString()),
                               ltr(money(json::member(row, "progress")) + QStringLiteral(" / ")
                                   + money(json::member(row, "target")))});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // The percentage is taken from the row as it stands and is not computed from
                // progress and target. A null gives no text, while a 0 is still shown with its
                // sign.
                const Json &percent = json::member(row, "percent");
                return percent.is_null() ? QString() : json::text(percent) + QStringLiteral("%");
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .required = true},
                type,
                {.key = QStringLiteral("target"), .label = QT_TR_NOOP("Target"), .kind = F::number, .required = true},
                {.key = QStringLiteral("achieved"), .label = QT_TR_NOOP("Achieved (custom goals)"), .kind = F::number},
                dayOf("start_date", QT_TR_NOOP("Start date"), 0, 1, 1),
                dayOf("end_date", QT_TR_NOOP("End date"), 0, 12, 31),
                _notes(),
            },
            .canCreate = true,
            .canEdit = always,
            .canDelete = always,
            .detail = DetailSection::goalProgress,
            .area = QStringLiteral("accounting"),
        };
    }
};

} // namespace

QList<const ResourceSpec *> accountingCatalog()
{
    // The pointers lead to function-local statics, so they stay valid until the program ends and
    // the caller must not delete them. Calling this builds any spec not yet built. A new spec
    // needs a builder, an accessor and a place in this list.
    return {&journalsSpec(), &costCentersSpec(), &branchesSpec(), &openingBalancesSpec(),
            &periodsSpec(),  &taxesSpec(),       &budgetsSpec(),  &goalsSpec()};
}

const ResourceSpec &journalsSpec()
{
    // Initialised on the first call, once even when threads race for it, and the same object is
    // returned every time, so a spec can be recognised by its address. The other accessors work
    // alike. Being local, the static does not depend on the order in which globals of different
    // files are constructed.
    static const ResourceSpec spec = AccountingCatalog::journals();
    return spec;
}

const ResourceSpec &costCentersSpec()
{
    static const ResourceSpec spec = AccountingCatalog::costCenters();
    return spec;
}

const ResourceSpec &branchesSpec()
{
    static const ResourceSpec spec = AccountingCatalog::branches();
    return spec;
}

const ResourceSpec &openingBalancesSpec()
{
    static const ResourceSpec spec = AccountingCatalog::openingBalances();
    return spec;
}

const ResourceSpec &periodsSpec()
{
    static const ResourceSpec spec = AccountingCatalog::periods();
    return spec;
}

const ResourceSpec &taxesSpec()
{
    static const ResourceSpec spec = AccountingCatalog::taxes();
    return spec;
}

const ResourceSpec &budgetsSpec()
{
    static const ResourceSpec spec = AccountingCatalog::budgets();
    return spec;
}

const ResourceSpec &goalsSpec()
{
    static const ResourceSpec spec = AccountingCatalog::goals();
    return spec;
}
