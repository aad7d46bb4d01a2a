/*
 * Builds the fixed list of record kinds the server keeps, and finds a kind by its table or by the
 * segments of a request path. Small helpers build field rules, row tests and actions; buildCatalog
 * combines them with hooks into one Resource per kind. Prepare and apply hooks get the row by
 * reference and change it in place, reach the books through the WriteContext, and refuse by
 * throwing an HttpError. The constructor then gives each kind its permission area and throws if
 * one has none, so a catalogue that was constructed has an area for each kind. The lookups return
 * pointers into that list, which live as long as the catalogue does.
 */
#include "records/resources.h"

#include "common/access_areas.h"

#include "http/fields.h"
#include "ledger/fiscal_periods.h"
#include "auth/identity.h"
#include "ledger/ledger.h"
#include "ledger/point_of_sale.h"
#include "ledger/item_cost.h"
#include "storage/record_store.h"
#include "auth/secrets.h"
#include "sync/store_hook_address.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace {

// Field rules, written the way the catalogue lists them.
FieldRule text(const char *key, bool required = false)
{
    return {QString::fromUtf8(key), FieldKind::Text, required};
}
FieldRule translated(const char *key, bool required = false)
{
    return {QString::fromUtf8(key), FieldKind::Translated, required};
}
FieldRule number(const char *key, bool required = false)
{
    return {QString::fromUtf8(key), FieldKind::Number, required};
}
FieldRule integer(const char *key, bool required = false)
{
    return {QString::fromUtf8(key), FieldKind::Integer, required};
}
FieldRule date(const char *key, bool required = false)
{
    return {QString::fromUtf8(key), FieldKind::Date, required};
}
FieldRule flag(const char *key)
{
    // There is no required form of a flag: the rule leaves that member at its default, and kinds
    // that need a starting value give one in their defaults.
    return {QString::fromUtf8(key), FieldKind::Boolean};
}
FieldRule choice(const char *key, QStringList options, bool required = false)
{
    // The empty braces fill the table member, which sits between required and the options; leaving
    // them out would put the options in the table's place.
    return {QString::fromUtf8(key), FieldKind::Choice, required, {}, std::move(options)};
}
FieldRule ref(const char *key, const char *table, bool required = false)
{
    // The table named here is the one the id must point into, so a wrong name would check the id
    // against another kind's rows.
    return {QString::fromUtf8(key), FieldKind::Reference, required, QString::fromUtf8(table)};
}
FieldRule currency(bool required = false)
{
    return {QStringLiteral("currency"), FieldKind::Currency, required};
}
// Unlike the other rules, lines are required unless the caller says otherwise. Payroll runs pass
// false, because payrollLines can build the lines from the employees.
FieldRule lines(bool required = true)
{
    return {QStringLiteral("lines"), FieldKind::Objects, required};
}
FieldRule notes()
{
    return text("notes");
}

// Row tests.
QString statusOf(const Json &row)
{
    // A row without a status reads as null here instead of throwing, so the tests below can be
    // asked about kinds whose rows carry no status.
    return textOf(row.value("status", Json()));
}
RowTest always()
{
    return [](const Json &) { return true; };
}
RowTest statusIn(QStringList statuses)
{
    // The lambda holds its own copy of the list, because the test stays in the catalogue long
    // after this call has returned.
    return [statuses](const Json &row) { return statuses.contains(statusOf(row)); };
}
// The test names what is shut out, so a status added to a kind later passes until it is listed
// here. Where a new status should stay locked, statusIn is the stricter choice.
RowTest statusNotIn(QStringList statuses)
{
    return [statuses](const Json &row) { return !statuses.contains(statusOf(row)); };
}
// An absent member and a null one count the same. The lambda keeps the pointer and not the text,
// so the key has to be a string literal or something else that outlives the catalogue.
RowTest lacks(const char *key)
{
    return [key](const Json &row) { return !row.contains(key) || row.at(key).is_null(); };
}

// An action that moves the status and does no other work. The fourth value is the copy member:
// true has the prompt's values copied into the row under their own names, which is why steps that
// rename a value use datedStep instead.
ActionRule toStatus(const char *name, RowTest allowed, const char *status, QList<FieldRule> fields = {})
{
    return {QString::fromUtf8(name), std::move(allowed), std::move(fields), true, {{"status", status}}};
}
// A draft or an already voided row fails the test, so a document cannot be voided twice.
ActionRule voidable()
{
    return toStatus("void", statusIn({QStringLiteral("posted")}), "void");
}

// A posted invoice can be voided while nothing hangs on it: no money taken
// against it, no return written against it, and no serial numbers, whose
// history would have to be walked back too.
ActionRule invoiceVoid()
{
    return toStatus("void", [](const Json &row) {
        // A line without a serials member counts as carrying none, so invoices of untracked items
        // pass.
        const auto carriesSerials = [](const Json &line) { return !line.value("serials", Json::array()).empty(); };
        const Json &lines = row.value("lines", Json::array());
        // A missing paid amount reads as 0 and missing returns as an empty list. For example, a
        // posted invoice with paid 0 and no returns is still refused when one of its lines lists a
        // serial number.
        return statusOf(row) == u"posted" && toNumber(row.value("paid", Json(0))) == 0
               && row.value("returns", Json::array()).empty() && std::none_of(lines.begin(), lines.end(), carriesSerials);
    }, "void");
}

// The date is the server's local one, written YYYY-MM-DD. That form sorts as text in date order,
// which the date comparisons further down rely on.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Moves a date on by one interval. Month steps keep the day where the month has it and otherwise
// take the month's last day: monthly from 2023-01-31 gives 2023-02-28, and the next step from
// there gives 2023-03-28.
QDate advance(const QDate &from, const QString &interval)
{
    if (interval == u"weekly")
        return from.addDays(7);
    if (interval == u"quarterly")
        return from.addMonths(3);
    if (interval == u"yearly")
        return from.addYears(1);
    // Monthly is also the fallback, so an empty or unknown interval still moves the date forward
    // instead of leaving the schedule standing on the same day.
    return from.addMonths(1);
}

// "Issue now": an invoice from the schedule's lines, then the next date moves on.
void issueRecurring(Json &row, const Json &, WriteContext &context)
{
    // The invoice is created before the schedule's row is touched, so when its creation throws,
    // the count and the next date stay as they were. A schedule whose auto_post is missing or not
    // true asks for an invoice that is not posted.
    context.ledger.invoices.create(context.member,
                                   {{"kind", "sales_invoice"},
                                    {"contact_id", row.value("contact_id", Json())},
                                    {"date", today()},
                                    {"currency", row.value("currency", Json())},
                                    {"lines", row.value("lines", Json::array())},
                                    {"post", row.value("auto_post", Json(false)) == true}});
    row["generated_count"] = row.value("generated_count", 0) + 1;
    row["last_issued_on"] = today();
    // The step is taken from the planned date and not from today, so issuing late does not shift
    // the rhythm. A monthly schedule due 2024-03-01 and issued on 2024-03-05 moves to 2024-04-01.
    // Today stands in when the stored date cannot be read.
    const QDate next = QDate::fromString(textOf(row.value("next_date", Json())), Qt::ISODate);
    row["next_date"] = advance(next.isValid() ? next : QDate::currentDate(), textOf(row.value("interval", Json())))
                           .toString(Qt::ISODate);
}

// One employee's line of a payroll run: what is earned (gross) and paid
// (net), the difference withheld, charged to the employee's cost centre of
// the day the run is written.
Json payrollLine(const Json &employee, double gross, double net)
{
    // The employee's name is written into the line beside the id, so the run can be read without
    // looking the employee up. Both amounts are rounded here, which makes the stored lines the
    // figures the run's total is added from.
    Json line = {{"employee_id", employee.at("id")},
                 {"employee", {{"id", employee.at("id")}, {"name", employee.value("name", Json())}}},
                 {"gross", roundMoney(gross)},
                 {"net", roundMoney(net)}};
    // The member is left out when the employee has no cost centre, so a reader of the line has to
    // expect it to be absent.
    if (const std::optional<qint64> costCenter = toId(employee.value("cost_center_id", Json())))
        line["cost_center_id"] = *costCenter;
    return line;
}

// A payroll run pays every active employee the base salary, unless it is
// written with its own lines of employee, gross and net.
void payrollLines(Json &row, WriteContext &context)
{
    // The result is gathered in a separate array and replaces the row's lines at the end, so
    // members of a submitted line other than the employee, gross and net do not reach the stored
    // run.
    Json runLines = Json::array();
    if (row.contains("lines")) {
        // Problems are gathered over the whole run and refused together by the check after the
        // loop, so one reply can name faults in several lines. The prefix puts each fault on its
        // own line, as in "lines.2.net" for the third one.
        Fields fields(row);
        for (std::size_t index = 0; index < row["lines"].size(); ++index) {
            const QString prefix = QStringLiteral("lines.%1.").arg(index);
            Fields line(row["lines"][index], prefix);
            const std::optional<Json> employee = context.ledger.books.reference(
                context.company, QStringLiteral("employees"), line, "employee_id", Fields::Required);
            const std::optional<double> gross = line.number("gross", Fields::Required);
            const std::optional<double> net = line.number("net", Fields::Required);
            // Both amounts are tested for a minus sign before they are compared. An amount that is
            // missing or unreadable has no value here and is skipped, since reading it as required
            // has already dealt with it.
            for (const auto &[key, value] : {std::pair{"gross", gross}, std::pair{"net", net}})
                if (value && *value < 0)
                    line.fail(prefix + QLatin1String(key), {Msg::FieldNegative, {prefix + QLatin1String(key)}});
            // Net may equal gross but not pass it. Gross 1000 with net 900 leaves 100 withheld;
            // net 1100 would mean a negative amount withheld and is refused with the gross as the
            // limit.
            if (gross && net && *net > *gross)
                line.fail(prefix + u"net", {Msg::FieldTooLarge, {prefix + u"net", moneyText(*gross)}});
            // The optionals are opened only for a line without problems, because a failed field
            // leaves its value empty.
            if (line.ok())
                runLines.push_back(payrollLine(*employee, *gross, *net));
            // Hands the line's problems to the run's own collector. Without this the check after
            // the loop would not see them, and the faulty line would just be missing from the run.
            fields.adopt(line);
        }
        fields.check();
    } else {
        // Without submitted lines the run is built from the employees whose is_active is true at
        // this moment; someone made inactive before the run is written is left out.
        ListQuery active;
        active.equals = {{QStringLiteral("is_active"), QStringLiteral("true")}};
        for (const Json &employee : context.ledger.books.records().list(context.company, QStringLiteral("employees"), active).rows) {
            // Gross and net are the same here, so nothing is withheld. An employee without a base
            // salary still gets a line, with 0 in both amounts.
            const double salary = toNumber(employee.value("base_salary", Json(0)));
            runLines.push_back(payrollLine(employee, salary, salary));
        }
    }
    // The run's net is added from the finished lines, so it agrees with what is stored in them;
    // the final rounding removes the small remainders of adding doubles. Lines of 900 and 850.50
    // give 1750.50.
    double net = 0;
    for (const Json &line : runLines)
        net += line["net"].get<double>();
    row["lines"] = runLines;
    row["net"] = roundMoney(net);
}

// "Bounced": a received cheque while in hand, deposited or cleared; an issued one once cleared.
bool canBounce(const Json &row)
{
    const QString status = statusOf(row);
    // An issued cheque goes straight from issued to cleared, so cleared is the one state it can
    // bounce from. Anything whose direction is not "issued" follows the rules of a received
    // cheque.
    if (row.value("direction", Json()) == "issued")
        return status == u"cleared";
    return status == u"in_hand" || status == u"deposited" || status == u"cleared";
}

// A step that moves the status and keeps the prompt's date under its own name,
// so the record's own "date" stays what it was; the other prompt values are copied.
ActionRule datedStep(const char *name, RowTest allowed, const char *status, const char *dateMember,
                     QList<FieldRule> extra = {})
{
    // The date comes first in the prompt and is required, since the step would otherwise change
    // the status without saying when it happened.
    QList<FieldRule> fields = {date("date", true)};
    fields.append(std::move(extra));
    // Copying is switched off because apply does it itself, with the date renamed. Paying a
    // payroll with date 2024-05-31 and cash box 3 sets paid_on and cash_box_id and leaves the
    // run's own date alone. The hook keeps the dateMember pointer, so callers pass a string
    // literal.
    return {.name = QString::fromUtf8(name), .allowed = std::move(allowed), .fields = std::move(fields), .copy = false,
            .set = {{"status", status}},
            .apply = [dateMember](Json &row, const Json &values, WriteContext &) {
                // Nulls are skipped so that an optional value left empty in the prompt does not
                // wipe out what the row already holds. Clearing a deposited cheque without naming
                // a bank depends on this.
                for (const auto &[key, value] : values.items())
                    if (!value.is_null())
                        row[key == "date" ? dateMember : key] = value;
            }};
}

// A cheque clears into a bank: the one it was deposited in, else the one the
// step names; without one the money would land nowhere in the books.
ActionRule clearCheque()
{
    // The bank is optional in the prompt because a deposited cheque already has one from its
    // deposit step.
    ActionRule rule = datedStep("clear", statusIn({"in_hand", "deposited", "issued"}), "cleared", "cleared_on",
                                {ref("bank_box_id", "cash_boxes")});
    // The lambda first takes a copy of datedStep's hook and then replaces it. Calling rule.apply
    // from inside instead would not reach the original step.
    rule.apply = [stepApply = rule.apply](Json &row, const Json &values, WriteContext &context) {
        stepApply(row, values, context);
        // The test comes after the copying, so a bank named in this step is already in the row. A
        // cheque cleared straight from in_hand or issued has no bank from a deposit and is refused
        // here unless the step names one.
        if (!toId(row.value("bank_box_id", Json())))
            throw HttpError::invalid(QStringLiteral("bank_box_id"), {Msg::FieldRequired, {QStringLiteral("bank_box_id")}});
    };
    return rule;
}

RecordStore &recordsOf(WriteContext &context)
{
    return context.ledger.books.records();
}

// Nothing is written into a closed period, and an edit may not move an entry out of one.
void journalInOpenPeriod(Json &row, WriteContext &context)
{
    // Two dates are tested on an edit, the new one and the stored one. Moving an entry from a
    // closed January to an open February passes the first test and is refused by the second. A new
    // entry has no id yet, so its own date is the one tested.
    FiscalPeriods periods(recordsOf(context), context.company);
    periods.requireOpen(textOf(row.value("date", Json())));
    if (const std::optional<qint64> id = toId(row.value("id", Json())))
        if (const std::optional<Json> stored = recordsOf(context).find(context.company, QStringLiteral("journals"), *id))
            periods.requireOpen(textOf(stored->value("date", Json())));
}

void postJournal(Json &row, const Json &, WriteContext &context)
{
    // The period is tested again when posting, because it may have been closed since the draft was
    // saved.
    FiscalPeriods(recordsOf(context), context.company).requireOpen(textOf(row.value("date", Json())));
    // The lines writer keeps each line one-sided and the entry balanced; an
    // entry needs two sides all the same.
    const Json lines = row.value("lines", Json::array());
    // A single line or a total of zero is refused, so two lines that both hold 0 do not make a
    // posted entry.
    if (!lines.is_array() || lines.size() < 2 || toNumber(row.value("total", Json(0))) <= 0)
        throw HttpError::invalid(QStringLiteral("lines"), {Msg::JournalTooFewLines});
}

// The original stays as it was posted; a new posted entry with the sides
// swapped cancels it on the reversal's date.
void reverseJournal(Json &row, const Json &values, WriteContext &context)
{
    // The date is optional in the prompt, and anything that is not a string means today.
    const Json asked = values.value("date", Json());
    const QString date = asked.is_string() ? textOf(asked) : today();
    const QString originalDate = textOf(row.value("date", Json()));
    // The dates are compared as text, which works because both are written YYYY-MM-DD. A reversal
    // on the original's own day is allowed.
    if (date < originalDate)
        throw HttpError::invalid(QStringLiteral("date"), {Msg::DateBefore, {QStringLiteral("date"), originalDate}});
    // The reversal's date has to fall in an open period; the original's is not tested. An entry in
    // a closed month can therefore be cancelled by one dated in an open month, and the closed
    // month keeps its figures.
    FiscalPeriods(recordsOf(context), context.company).requireOpen(date);

    Json lines = Json::array();
    // Each line is taken by value so that swapping its sides leaves the original's lines
    // untouched. Debit 100 and credit 0 become debit 0 and credit 100, and a missing side counts
    // as 0.
    for (Json line : row.value("lines", Json::array())) {
        const Json debit = line.value("debit", Json(0));
        line["debit"] = line.value("credit", Json(0));
        line["credit"] = debit;
        lines.push_back(std::move(line));
    }
    const QString number = textOf(row.value("number", Json()));
    // The reversal takes its number from the same "JV" series as other journals and carries the
    // original's number as its reference. Swapping the sides of a balanced entry does not change
    // its total, so that is taken over as it is. It is written as posted at once and does not pass
    // through the draft stage.
    const Json reversal = recordsOf(context).insert(
        context.company, QStringLiteral("journals"),
        {{"number", context.ledger.books.nextNumber(context.company, QStringLiteral("JV"))},
         {"date", date},
         {"reference", number},
         {"memo", QStringLiteral("Reversal of %1").arg(number)},
         {"lines", lines},
         {"total", row.value("total", Json(0))},
         {"status", "posted"},
         {"reverses_id", row.at("id")}});
    // The reversal is inserted straight into the table, so it is reported here by hand as a newly
    // written journal.
    context.ledger.entries.recordWritten(context.member, QStringLiteral("journals"), nullptr, reversal);
    // The two entries point at each other: reverses_id on the new one and reversed_by_id on this
    // one. The id exists only once the insert has returned, which is why this comes last.
    row["reversed_by_id"] = reversal.at("id");
    row["reversed_on"] = date;
}

// The exact opposite of the test on the reopen action, so a period offers either closing or
// reopening and not both.
bool periodOpen(const Json &row)
{
    return !FiscalPeriods::isClosed(row);
}

// Refusals of a prepare step, on the field they concern.
[[noreturn]] void refuse(const char *field, Msg msg, QStringList args)
{
    // The throw ends the prepare step at its first problem, so a reply from here names one field,
    // unlike the checks that gather problems in a Fields object.
    throw HttpError::invalid(QString::fromUtf8(field), {msg, std::move(args)});
}

// A movement between two records of one table needs two different ones.
Prepare distinct(const char *from, const char *to)
{
    return [from, to](Json &row, WriteContext &) {
        // Two empty ends are not treated as the same record. When both name the same one, the
        // fault is put on the receiving field.
        const Json source = row.value(from, Json());
        if (!source.is_null() && source == row.value(to, Json()))
            refuse(to, Msg::SameRecord, {QString::fromUtf8(from), QString::fromUtf8(to)});
    };
}

// A span of time that ends on or after its start.
void datesInOrder(Json &row, WriteContext &)
{
    // The dates are compared as YYYY-MM-DD text, and a span of a single day passes. Budgets and
    // goals, which use this, both require the two dates in their field rules.
    const QString start = textOf(row.value("start_date", Json()));
    if (textOf(row.value("end_date", Json())) < start)
        refuse("end_date", Msg::DateBefore, {QStringLiteral("end_date"), start});
}

// A rate turns an amount of another currency into the base currency.
void foreignRate(Json &row, WriteContext &context)
{
    // Zero is refused along with negative rates, as it would turn any foreign amount into nothing.
    if (toNumber(row.value("rate", Json(0))) <= 0)
        refuse("rate", Msg::FieldPositive, {QStringLiteral("rate")});
    if (textOf(row.value("currency", Json())) == context.member.baseCurrency())
        refuse("currency", Msg::BaseCurrencyRate, {});
}

// Depreciation divides by the useful life and stops at the salvage value.
void assetFigures(Json &row, WriteContext &context)
{
    // The figures are tested on both new and edited assets. For an asset that already has an id,
    // the members fixed by its purchase must also equal the stored ones; an absent member reads as
    // null on either side, so leaving out the cash box both times is no change.
    const double cost = toNumber(row.value("cost", Json(0)));
    const double salvage = toNumber(row.value("salvage_value", Json(0)));
    if (cost <= 0)
        refuse("cost", Msg::FieldPositive, {QStringLiteral("cost")});
    // A missing life reads as 0 and is refused, which keeps a zero from becoming the divisor.
    if (toNumber(row.value("useful_life_months", Json(0))) < 1)
        refuse("useful_life_months", Msg::FieldPositive, {QStringLiteral("useful_life_months")});
    if (salvage < 0)
        refuse("salvage_value", Msg::FieldNegative, {QStringLiteral("salvage_value")});
    // Salvage may equal the cost, in which case there is nothing to depreciate.
    if (salvage > cost)
        refuse("salvage_value", Msg::FieldTooLarge, {QStringLiteral("salvage_value"), moneyText(cost)});
    // The purchase posted these; changing them would leave the books behind.
    if (const std::optional<qint64> id = toId(row.value("id", Json())))
        if (const std::optional<Json> stored = recordsOf(context).find(context.company, QStringLiteral("assets"), *id))
            for (const char *key : {"cost", "asset_account_id", "acquired_on", "cash_box_id"})
                if (row.value(key, Json()) != stored->value(key, Json()))
                    refuse(key, Msg::ActionNotAllowed, {textOf(stored->value("status", Json()))});
    // emplace writes the zero only when the member is absent, so an edit keeps the depreciation
    // already charged. A plain assignment would reset it and lift the book value back to the cost.
    row.emplace("accumulated_depreciation", 0.0);
    // The book value is worked out anew at each save from the two figures it depends on: a cost of
    // 1200 with 300 depreciated gives 900.
    row["book_value"] = roundMoney(cost - toNumber(row.value("accumulated_depreciation", Json(0))));
}

// A sale's proceeds come into the cash box the disposal names, kept apart from
// the box the asset was paid from.
void disposeAsset(Json &row, const Json &values, WriteContext &)
{
    // A disposal that brings in nothing needs no cash box, so scrapping an asset passes with the
    // date alone.
    const std::optional<qint64> box = toId(values.value("cash_box_id", Json()));
    if (toNumber(values.value("proceeds", Json(0))) > 0 && !box)
        refuse("cash_box_id", Msg::FieldRequired, {QStringLiteral("cash_box_id")});
    // The action does not copy its prompt values, so what should be kept is stored here under
    // names of its own. Copying cash_box_id as it is would overwrite the box the asset was bought
    // from. The date can be read without a fallback because the action requires it. Once
    // disposed_on is set, the asset can be neither edited nor disposed of again.
    row["disposed_on"] = values["date"];
    row["disposal_proceeds"] = values.value("proceeds", Json(0));
    if (box)
        row["disposal_box_id"] = *box;
}

// A landed cost says how it was paid: from a cash box, against an account or
// owed to a supplier; the account is one postings can go to.
void landedCostPaid(Json &row, WriteContext &context)
{
    if (toNumber(row.value("amount", Json(0))) <= 0)
        refuse("amount", Msg::FieldPositive, {QStringLiteral("amount")});
    // One of the three sources is enough and naming several is not refused. When none is named the
    // fault is put on the cash box field.
    const std::optional<qint64> account = toId(row.value("credit_account_id", Json()));
    if (!toId(row.value("cash_box_id", Json())) && !account && !toId(row.value("contact_id", Json())))
        refuse("cash_box_id", Msg::FieldRequired, {QStringLiteral("cash_box_id")});
    if (account && isTrue(recordsOf(context).find(context.company, QStringLiteral("accounts"), *account)->value("is_group", Json())))
        refuse("credit_account_id", Msg::GroupAccount, {QStringLiteral("credit_account_id")});
}

// A category's parents never lead back to itself.
void categoryTree(Json &row, WriteContext &context)
{
    // A new category has no id yet and nothing can be below it, so the walk is skipped on
    // creation.
    const std::optional<qint64> self = toId(row.value("id", Json()));
    std::optional<qint64> parent = toId(row.value("parent_id", Json()));
    // Climbs from the chosen parent to the root, looking for the category itself. With 1 under 2
    // and 2 under 3, giving 3 the parent 1 leads through 1 and 2 back to 3 and is refused. A
    // parent that is not found ends the walk, and the depth limit ends it if stored rows already
    // form a loop that does not include this category.
    for (int depth = 0; parent && self && depth < 1000; ++depth) {
        if (*parent == *self)
            refuse("parent_id", Msg::CategoryLoop, {});
        const std::optional<Json> above = recordsOf(context).find(context.company, QStringLiteral("item_categories"), *parent);
        parent = above ? toId(above->value("parent_id", Json())) : std::nullopt;
    }
}

// What a count of one warehouse starts from: every stock item with its book
// quantity there, and for an item tracked by serial number the numbers in
// stock. Batches are not kept apart on the books, so a batch item's sheet
// lists none and its count is entered as one quantity or as new batches.
Json countSheet(Ledger &ledger, qint64 company, const Request &request)
{
    RecordStore &records = ledger.books.records();
    // The query parameter is put into a Fields object so that a missing or unreadable warehouse is
    // refused in the same form as a wrong field in a body.
    Fields fields(Json{{"warehouse_id", request.param(QStringLiteral("warehouse_id")).toStdString()}});
    const std::optional<qint64> warehouse = fields.integer("warehouse_id", Fields::Required);
    if (warehouse && !records.find(company, QStringLiteral("warehouses"), *warehouse))
        fields.fail(QStringLiteral("warehouse_id"), {Msg::FieldReference, {QStringLiteral("warehouse_id")}});
    // This has to come before the warehouse is used: an absent id leaves the optional empty, and
    // it is opened below.
    fields.check();

    // The serial numbers are read in one query and grouped by item, so the loop over the items
    // does not need a query for each of them. This list is not narrowed to the warehouse; the
    // quantities further down are.
    ListQuery inStock;
    inStock.equals = {{QStringLiteral("status"), QStringLiteral("in_stock")}};
    QHash<qint64, Json> serials;
    for (const Json &serial : records.list(company, QStringLiteral("serials"), inStock).rows)
        if (const std::optional<qint64> item = toId(serial.value("item_id", Json())))
            serials[*item].push_back(serial.value("serial", Json("")));

    const QHash<qint64, Decimal> held = ledger.stock.held(company, *warehouse);
    Json sheet = Json::array();
    for (const Json &item : records.list(company, QStringLiteral("items"), {}).rows) {
        // Items that hold no stock have nothing to count. An item counts as active unless
        // is_active is exactly false, so older rows without the member still appear.
        if (!holdsStock(item) || item.value("is_active", Json(true)) == false)
            continue;
        const qint64 id = item.at("id").get<qint64>();
        const bool tracksSerials = isTrue(item.value("track_serials", Json()));
        // An item absent from the held quantities gets a default value, so it stands on the sheet
        // with 0 and can still be counted when some turn up. The serials are listed only where the
        // item is tracked by them, and an empty array otherwise keeps the shape of each line the
        // same.
        Json line = {{"item_id", id},
                     {"name", item.value("name", Json(""))},
                     {"sku", item.value("sku", Json())},
                     {"system_qty", held.value(id).toDouble()},
                     {"track_batches", isTrue(item.value("track_batches", Json()))},
                     {"batches", Json::array()},
                     {"track_serials", tracksSerials},
                     {"serials", tracksSerials ? serials.value(id, Json::array()) : Json::array()}};
        sheet.push_back(std::move(line));
    }
    return sheet;
}

// A saved count names each item and what the books held when it was saved,
// so a draft reads as a count too; posting notes the books again at its time.
void bookedOnTheSheet(Json &count, WriteContext &context)
{
    // The warehouse is resolved once, so the lines are all measured against the same place.
    const qint64 warehouse = context.ledger.stock.warehouseOf(context.company, toId(count.value("warehouse_id", Json())));
    for (Json &line : count["lines"]) {
        const std::optional<qint64> itemId = toId(line.value("item_id", Json()));
        const std::optional<Json> item =
            itemId ? recordsOf(context).find(context.company, QStringLiteral("items"), *itemId) : std::nullopt;
        // A line whose item cannot be found is left as it was sent; this step adds to the lines
        // and does not judge them.
        if (!item)
            continue;
        line["name"] = item->value("name", Json(""));
        // The quantity is taken from the books whatever the request sent. If they hold 12, the
        // line says 12 even when the body claimed 20, so the difference found by the count cannot
        // be shifted from outside.
        line["system_qty"] = context.ledger.stock.bookQuantity(context.company, *itemId, warehouse).toDouble();
    }
}

// A payroll run pays one month, written YYYY-MM.
void payrollMonth(Json &row, WriteContext &context)
{
    // The pattern is compiled once and reused. "2024-07" passes, while "2024-7" and "2024-13" do
    // not, so the period has one spelling per month.
    static const QRegularExpression month(QStringLiteral("^\\d{4}-(0[1-9]|1[0-2])$"));
    if (!month.match(textOf(row.value("period", Json()))).hasMatch())
        refuse("period", Msg::MonthFormat, {QStringLiteral("period")});
    // The lines are built only after the month is accepted, which saves reading the employees for
    // a run that is refused anyway.
    payrollLines(row, context);
}

// "Convert": the order becomes a draft document of `kind` with its lines.
ActionRule convertTo(const char *kind)
{
    return {.name = QStringLiteral("convert"), .allowed = statusNotIn({QStringLiteral("converted"), QStringLiteral("rejected")}),
            .set = {{"status", "converted"}},
            .apply = [kind](Json &row, const Json &, WriteContext &context) {
                // The document is created before the order is linked to it, so a refusal leaves
                // the order without a half-made link. The order's notes and currency go along, but
                // the date is today's and not the order's.
                const Json invoice = context.ledger.invoices.create(context.member,
                                                                    {{"kind", kind},
                                                                     {"contact_id", row.value("contact_id", Json())},
                                                                     {"date", today()},
                                                                     {"currency", row.value("currency", Json())},
                                                                     {"notes", row.value("notes", Json())},
                                                                     {"lines", row.value("lines", Json::array())}});
                // The id links to the new document, and the number is kept beside it so that the
                // order can show it without a lookup. A converted order fails the action's own
                // test, so a second document cannot be made this way.
                row["invoice_id"] = invoice.at("id");
                row["invoice_number"] = invoice.at("number");
            }};
}

// Lists the kinds with designated initializers, which have to stand in the order in which Resource
// declares its members; one that is left out keeps its default. The area is not set here, because
// the constructor looks it up from the path. A table should appear once, since byTable stops at
// the first entry with that name.
QList<Resource> buildCatalog()
{
    // Shared by several kinds that are numbered documents with a contact. A change here alters the
    // search of each kind that names this list.
    const QStringList documentSearch = {QStringLiteral("number"), QStringLiteral("contact"), QStringLiteral("notes"),
                                        QStringLiteral("reference")};
    const QStringList documentFilters = {QStringLiteral("status"), QStringLiteral("contact_id")};
    const QStringList named = {QStringLiteral("name"), QStringLiteral("code")};
    // Kinds that begin as drafts wait for a later step, such as post or convert, while those that
    // begin as posted count from the moment they are written. The choice of default therefore
    // decides whether a new row affects the books at once.
    const Json draft = {{"status", "draft"}};
    // This serves twice: as the starting values of kinds written in one step, and as what the
    // journal's post action sets.
    const Json posted = {{"status", "posted"}};
    const Json active = {{"is_active", true}};

    QList<Resource> catalog = {
        // Sales.
        {.path = "quotes", .table = "quotes",
         .editable = statusNotIn({"converted"}), .deletable = statusNotIn({"converted"}),
         .fields = {ref("contact_id", "contacts", true), date("date", true), date("valid_until"), currency(), notes(), lines(),
                    choice("status", {"draft", "sent", "accepted", "rejected"})},
         .search = documentSearch, .filters = documentFilters, .numberPrefix = "QT", .lines = LineKind::Sale,
         .defaults = draft,
         .actions = {toStatus("convert", statusNotIn({"converted", "rejected"}), "converted")},
         .newestFirst = true},
        {.path = "recurring-invoices", .table = "recurring_invoices",
         .editable = always(), .deletable = always(),
         .fields = {text("name", true), ref("contact_id", "contacts", true),
                    choice("interval", {"weekly", "monthly", "quarterly", "yearly"}, true), date("next_date", true),
                    date("end_date"), currency(), flag("auto_post"), flag("is_active"), lines()},
         .search = {"name", "contact"}, .filters = {"contact_id", "is_active"}, .lines = LineKind::Sale,
         .defaults = {{"generated_count", 0}, {"auto_post", true}, {"is_active", true}},
         .actions = {{.name = "run", .allowed = always(), .apply = issueRecurring}}},
        {.path = "contracts", .table = "contracts",
         .editable = always(), .deletable = statusIn({"draft"}),
         .fields = {ref("contact_id", "contacts", true), text("title", true), text("type"), date("start_date", true),
                    date("end_date"), number("value"), currency(),
                    choice("status", {"draft", "active", "expired", "terminated"}), text("terms"), notes(), text("signed_by")},
         .search = {"title", "contact", "type"}, .filters = documentFilters, .defaults = draft,
         .actions = {{.name = "sign", .allowed = lacks("signed_at"), .fields = {text("signed_by", true)},
                      .apply = [](Json &row, const Json &, WriteContext &) { row["signed_at"] = today(); }},
                     {.name = "renew", .allowed = statusNotIn({"draft"}),
                      .fields = {date("end_date", true), number("value")}, .set = {{"status", "active"}}}},
         .newestFirst = true},
        {.path = "incomes", .table = "incomes",
         .fields = {date("date", true), ref("cash_box_id", "cash_boxes", true), ref("contact_id", "contacts"),
                    text("reference"), notes(), lines()},
         .search = documentSearch, .filters = documentFilters, .numberPrefix = "INC", .lines = LineKind::Account,
         .defaults = posted, .actions = {voidable()}, .newestFirst = true},
        {.path = "salespeople", .table = "salespeople", .reference = true, .synced = true,
         .editable = always(), .deletable = always(),
         .fields = {translated("name", true), text("code"), text("phone"), text("email"), number("commission_rate"),
                    flag("is_active")},
         .search = {"name", "code", "phone", "email"}, .filters = {"is_active"}, .defaults = active},
        {.path = "message-templates", .table = "message_templates",
         .fields = {choice("event", {"invoice_posted", "payment_received", "due_reminder"}, true),
                    translated("body", true), translated("subject"), translated("email_body")},
         .search = {"event", "body"}, .filters = {"event"}},

        // Purchasing and expenses.
        {.path = "purchase-orders", .table = "purchase_orders",
         .editable = statusNotIn({"converted"}), .deletable = statusNotIn({"converted"}),
         .fields = {ref("contact_id", "contacts", true), date("date", true), date("valid_until"), currency(), notes(), lines(),
                    choice("status", {"draft", "sent", "rejected"})},
         .search = documentSearch, .filters = documentFilters, .numberPrefix = "PO", .lines = LineKind::Sale,
         .defaults = draft,
         .actions = {convertTo("purchase_bill")},
         .newestFirst = true},
        {.path = "landed-costs", .table = "landed_costs",
         .fields = {date("date", true), number("amount", true), choice("method", {"value", "qty"}, true),
                    ref("cash_box_id", "cash_boxes"), ref("contact_id", "contacts"), ref("credit_account_id", "accounts"),
                    {"invoice_ids", FieldKind::List, true}, notes()},
         .search = documentSearch, .filters = {"status"}, .numberPrefix = "LC", .defaults = posted,
         .actions = {voidable()}, .newestFirst = true, .prepare = landedCostPaid},
        {.path = "expenses", .table = "expenses",
         .fields = {date("date", true), ref("cash_box_id", "cash_boxes", true), ref("contact_id", "contacts"),
                    text("reference"), notes(), lines()},
         .search = documentSearch, .filters = documentFilters, .numberPrefix = "EXP", .lines = LineKind::Account,
         .defaults = posted, .actions = {voidable()}, .newestFirst = true},
        {.path = "payments", .table = "payments", .synced = true, .creatable = false,
         .search = documentSearch, .filters = {"status", "contact_id", "kind", "cash_box_id"},
         .actions = {{.name = "void", .allowed = statusIn({"posted"}), .set = {{"status", "void"}},
                      .apply = [](Json &row, const Json &, WriteContext &context) {
                          // The allocations are released while the row still lists them. Emptying
                          // the list first would leave nothing to tell which invoices the money
                          // was set against.
                          context.ledger.payments.releaseAllocations(context.company, row);
                          row["allocations"] = Json::array();
                      }}},
         .newestFirst = true},

        // Cash, banks, cheques and rates.
        {.path = "cash-boxes", .table = "cash_boxes", .reference = true, .synced = true,
         .editable = always(),
         .fields = {translated("name", true), choice("kind", {"cash", "bank", "wallet"}, true),
                    ref("account_id", "accounts", true), currency(true), text("bank_name"), text("iban"),
                    ref("branch_id", "branches")},
         .search = {"name", "bank_name", "iban"}, .filters = {"kind", "currency"}, .defaults = {{"kind", "cash"}}},
        {.path = "cash-transfers", .table = "cash_transfers",
         .fields = {date("date", true), ref("from_box_id", "cash_boxes", true), ref("to_box_id", "cash_boxes", true),
                    number("amount", true), number("to_amount"), notes()},
         .search = {"number", "notes"}, .filters = {"status"}, .numberPrefix = "TRF", .defaults = posted,
         .actions = {voidable()}, .newestFirst = true, .prepare = distinct("from_box_id", "to_box_id")},
        {.path = "cheques", .table = "cheques",
         .fields = {choice("direction", {"received", "issued"}, true), ref("contact_id", "contacts", true),
                    text("cheque_no", true), text("bank_name"), number("amount", true), currency(true),
                    date("issue_date", true), date("due_date", true), notes()},
         .search = {"cheque_no", "contact", "bank_name"}, .filters = {"status", "direction", "contact_id"},
         .actions = {{.name = "deposit", .allowed = statusIn({"in_hand"}), .fields = {ref("bank_box_id", "cash_boxes", true)},
                      .set = {{"status", "deposited"}},
                      .apply = [](Json &row, const Json &, WriteContext &) { row["deposited_on"] = today(); }},
                     clearCheque(),
                     datedStep("bounce", canBounce, "bounced", "bounced_on"),
                     datedStep("cancel",
                               [](const Json &row) { return row.value("direction", Json()) == "issued" && statusOf(row) == u"issued"; },
                               "cancelled", "cancelled_on")},
         .newestFirst = true,
         .prepare = [](Json &row, WriteContext &) {
             // The first status follows from the direction: an issued cheque starts as issued, a
             // received one as in_hand. A row that already has a status keeps it, so saving again
             // does not send a cheque back to the start.
             if (!row.contains("status"))
                 row["status"] = row.value("direction", Json()) == "issued" ? "issued" : "in_hand";
         }},
        {.path = "exchange-rates", .table = "exchange_rates",
         .fields = {currency(true), date("date", true), number("rate", true)},
         .search = {"currency"}, .filters = {"currency"}, .newestFirst = true, .prepare = foreignRate},

        // Accounting.
        {.path = "journals", .table = "journals",
         .editable = statusIn({"draft"}), .deletable = statusIn({"draft"}),
         .fields = {date("date", true), text("reference"), text("memo"), lines()},
         .search = {"number", "memo", "reference"}, .filters = {"status"}, .numberPrefix = "JV",
         .lines = LineKind::Journal, .defaults = draft,
         .actions = {{.name = "post", .allowed = statusIn({"draft"}), .set = posted, .apply = postJournal},
                     {.name = "reverse", .allowed = statusIn({"posted"}), .fields = {date("date")}, .copy = false,
                      .set = {{"status", "reversed"}}, .apply = reverseJournal}},
         .newestFirst = true, .prepare = journalInOpenPeriod},
        {.path = "periods", .table = "periods", .creatable = false,
         .fields = {date("starts_on", true), date("ends_on", true)}, .filters = {"status"},
         .defaults = {{"status", "open"}, {"is_closed", false}},
         .actions = {{.name = "close", .allowed = periodOpen,
                      .apply = [](Json &row, const Json &, WriteContext &context) {
                          // The result of the check is not used, so a refusal has to come as an
                          // exception; it must stand before the next line, which hands the row
                          // over and replaces it.
                          FiscalPeriods(recordsOf(context), context.company).requireClosable(row);
                          row = FiscalPeriods::closed(std::move(row));
                      }},
                     {.name = "reopen", .allowed = FiscalPeriods::isClosed,
                      .apply = [](Json &row, const Json &, WriteContext &context) {
                          // As with closing, the check comes first, while the row is still whole,
                          // and stops the change by throwing.
                          FiscalPeriods(recordsOf(context), context.company).requireReopenable(row);
                          row = FiscalPeriods::reopened(std::move(row));
                      }}}},
        {.path = "taxes", .table = "taxes", .reference = true, .synced = true,
         .editable = always(),
         .fields = {text("code", true), translated("name", true), choice("kind", {"percent", "fixed"}), number("rate", true),
                    choice("applies_to", {"both", "sales", "purchases"}), flag("price_includes"), flag("is_withholding"),
                    flag("is_compound"), ref("sales_account_id", "accounts"), ref("purchase_account_id", "accounts")},
         .search = named, .filters = {"kind", "applies_to"},
         .defaults = {{"kind", "percent"}, {"applies_to", "both"}, {"price_includes", false}, {"is_withholding", false}}},
        {.path = "budgets", .table = "budgets", .editable = always(), .deletable = always(),
         .fields = {text("name", true), date("start_date", true), date("end_date", true), notes(), lines()},
         .search = {"name"}, .lines = LineKind::Account, .prepare = datesInOrder},
        {.path = "cost-centers", .table = "cost_centers", .reference = true, .synced = true,
         .fields = {text("code", true), translated("name", true)}, .search = named},
        {.path = "branches", .table = "branches", .reference = true, .synced = true,
         .editable = always(), .deletable = always(),
         .fields = {text("code", true), translated("name", true), text("address"), text("phone")},
         .search = {"name", "code", "address", "phone"}},
        {.path = "opening-balances", .table = "opening_balances",
         .fields = {date("date", true), choice("kind", {"stock", "contacts"}, true), ref("warehouse_id", "warehouses"),
                    notes(), lines()},
         .search = {"number", "notes"}, .filters = {"kind"}, .numberPrefix = "OB", .defaults = posted,
         .newestFirst = true, .choiceInPath = QStringLiteral("kind")},
        {.path = "goals", .table = "goals", .editable = always(), .deletable = always(),
         .fields = {text("name", true), choice("type", {"revenue", "profit", "collections", "custom"}, true),
                    number("target", true), number("achieved"), date("start_date", true), date("end_date", true), notes()},
         .search = {"name"}, .filters = {"type"},
         .prepare = [](Json &row, WriteContext &context) {
             // The dates are tested for each type of goal, before the early return for those that
             // are not custom.
             datesInOrder(row, context);
             // Only custom goals are measured by hand; the others wait for reports.
             if (row.value("type", Json()) != "custom")
                 return;
             const double target = toNumber(row.value("target", Json(0)));
             const double achieved = toNumber(row.value("achieved", Json(0)));
             // Progress repeats the achieved amount under the name the percentage goes with. Both
             // are worked out at each save, so neither needs to be sent.
             row["progress"] = achieved;
             // The percentage is rounded to a whole number and may pass 100: 450 of 1200 is 37.5
             // and gives 38, and 1500 of 1200 gives 125. A target of 0 or less gives 0 instead of
             // a division by zero.
             row["percent"] = target > 0 ? std::round(achieved / target * 100) : 0;
         }},
        {.path = "accounts", .table = "accounts", .reference = true, .synced = true,
         .editable = always(),
         .fields = {text("code", true), translated("name", true), flag("is_group"), ref("parent_id", "accounts"), currency()},
         .search = named, .filters = {"is_group", "parent_id"},
         .defaults = {{"is_group", false}},
         .prepare = [](Json &row, WriteContext &context) {
             // The depth is stored so that the tree can be drawn without climbing it for each
             // account. It is read from the parent's own stored depth, one step up.
             const std::optional<qint64> parentId = toId(row.value("parent_id", Json()));
             const std::optional<Json> parent =
                 parentId ? context.ledger.books.records().find(context.company, QStringLiteral("accounts"), *parentId)
                          : std::nullopt;
             // An account without a parent has depth 0, and one below a parent of depth 1 gets 2.
             // A parent row that has no depth counts as 0.
             row["depth"] = parent ? parent->value("depth", 0) + 1 : 0;
         }},
        {.path = "currencies", .table = "currencies", .reference = true, .synced = true,
         .editable = always(),
         .fields = {text("code", true), translated("name", true), text("symbol"), flag("is_base"), integer("decimals")},
         .search = named, .defaults = {{"is_base", false}, {"decimals", 2}}},

        // Inventory.
        {.path = "items", .table = "items", .synced = true, .editable = always(),
         .search = {"name", "sku", "barcode"}, .filters = {"kind", "is_active", "category_id", "sku"},
         .writer = Writer::Item},
        {.path = "contacts", .table = "contacts", .synced = true, .editable = always(),
         .search = {"name", "code", "phone", "email", "tax_number"},
         .filters = {"is_customer", "is_supplier", "price_list_id", "code"},
         .writer = Writer::Contact},
        {.path = "invoices", .table = "invoices", .synced = true,
         .search = {"number", "contact_name"}, .filters = {"kind", "status", "contact_id", "pos_session_id"},
         .actions = {invoiceVoid()}, .newestFirst = true, .writer = Writer::Invoice},
        {.path = "price-lists", .table = "price_lists", .reference = true, .synced = true,
         .editable = always(), .deletable = always(),
         .fields = {translated("name", true), number("adjust_percent"), flag("is_active"), {"prices", FieldKind::Objects}},
         .search = {"name"}, .defaults = {{"adjust_percent", 0}, {"is_active", true}, {"prices", Json::array()}}},
        {.path = "warehouses", .table = "warehouses", .reference = true, .synced = true,
         .fields = {text("code", true), translated("name", true), ref("branch_id", "branches")}, .search = named},
        {.path = "item-categories", .table = "item_categories", .reference = true,
         .editable = always(), .deletable = always(),
         .fields = {translated("name", true), ref("parent_id", "item_categories")}, .search = {"name"},
         .prepare = categoryTree},
        {.path = "stock-transfers", .table = "stock_transfers",
         .fields = {date("date", true), ref("from_warehouse_id", "warehouses", true),
                    ref("to_warehouse_id", "warehouses", true), notes(), lines()},
         .search = {"number", "notes"}, .numberPrefix = "ST", .lines = LineKind::Quantity, .defaults = posted,
         .newestFirst = true, .prepare = distinct("from_warehouse_id", "to_warehouse_id")},
        {.path = "stock-counts", .table = "stock_counts", .deletable = statusIn({"draft"}),
         .fields = {ref("warehouse_id", "warehouses", true), date("date", true), notes(), lines(), flag("post")},
         .search = {"number", "notes"}, .filters = {"status", "warehouse_id"}, .numberPrefix = "SC",
         .actions = {toStatus("post", statusIn({"draft"}), "posted")}, .newestFirst = true,
         .prepare = [](Json &row, WriteContext &context) {
             // The post flag is an instruction and not part of the record: it is turned into a
             // status and then removed, so that it is not stored and read again at a later save.
             if (row.contains("post")) {
                 row["status"] = row["post"] == true ? "posted" : "draft";
                 row.erase("post");
             }
             // Fills in draft for a count that came without the flag and has no status yet;
             // emplace leaves an existing status alone. This takes the place of a default in the
             // entry above.
             row.emplace("status", "draft");
             // This comes last, so the lines get their names and book quantities both for a draft
             // and for a count posted at once.
             bookedOnTheSheet(row, context);
         },
         .views = {{.name = QStringLiteral("sheet"), .answer = countSheet}}},
        {.path = "pos/sessions", .table = "pos_sessions",
         .filters = {"status", "cash_box_id"},
         .actions = {{.name = "close", .allowed = statusIn({"open"}), .fields = {number("counted_cash", true)},
                      .copy = false,
                      .apply = [](Json &row, const Json &values, WriteContext &context) {
                          // The action does not copy its prompt, so what happens to the counted
                          // cash is left to closeShift, which gets the row to change. The amount
                          // is required, so a shift is not closed without one.
                          PointOfSale::closeShift(row, values.value("counted_cash", Json()), context.member);
                      }}},
         .newestFirst = true, .alwaysPaged = true,
         .printedWith = PrintedList{"invoices", "pos_session_id", Msg::DocumentSales, {"number", "sold_at", "total"}},
         .writer = Writer::PosSession},

        // Employees, payroll and fixed assets.
        {.path = "employees", .table = "employees", .editable = always(),
         .fields = {translated("name", true), text("code"), text("job_title"), text("phone"), date("hired_on"),
                    currency(true), number("base_salary", true), ref("cost_center_id", "cost_centers"), flag("is_active")},
         .search = {"name", "code", "job_title", "phone"}, .filters = {"is_active"}, .defaults = active},
        {.path = "payrolls", .table = "payrolls",
         .fields = {text("period", true), date("date", true), currency(), lines(false)},
         .search = {"period"}, .filters = {"status"}, .defaults = draft,
         .actions = {toStatus("post", statusIn({"draft"}), "posted"),
                     datedStep("pay", statusIn({"posted"}), "paid", "paid_on", {ref("cash_box_id", "cash_boxes", true)})},
         .newestFirst = true, .prepare = payrollMonth},
        {.path = "assets", .table = "assets", .editable = lacks("disposed_on"),
         .fields = {text("code", true), translated("name", true), ref("asset_account_id", "accounts", true),
                    date("acquired_on", true), number("cost", true), number("salvage_value"),
                    integer("useful_life_months", true),
                    choice("method", {"straight_line", "declining_balance", "none"}), ref("cash_box_id", "cash_boxes"),
                    text("location"), ref("employee_id", "employees"), ref("cost_center_id", "cost_centers")},
         .search = {"code", "name", "location"}, .filters = {"status"},
         .defaults = {{"status", "active"}, {"method", "straight_line"}},
         .actions = {{.name = "dispose", .allowed = lacks("disposed_on"),
                      .fields = {date("date", true), number("proceeds"), ref("cash_box_id", "cash_boxes")},
                      .copy = false, .set = {{"status", "disposed"}},
                      .apply = disposeAsset}},
         .prepare = assetFigures},
        {.path = "asset-maintenances", .table = "asset_maintenances", .deletable = always(),
         .fields = {ref("fixed_asset_id", "assets", true), date("date", true), text("description", true), number("cost"),
                    ref("contact_id", "contacts"), date("next_date")},
         .search = {"description"}, .filters = {"fixed_asset_id", "asset_id"}, .newestFirst = true,
         .prepare = [](Json &row, WriteContext &) {
             // The asset's maintenance history asks by "asset_id".
             row["asset_id"] = row.value("fixed_asset_id", Json());
         }},

        // Administration.
        {.path = "audit-logs", .table = "audit_logs", .creatable = false,
         .search = {"label", "subject_type", "action"}, .filters = {"subject_type", "subject_id", "action"},
         .newestFirst = true},
        {.path = "store-connections", .table = "store_connections",
         .editable = always(), .deletable = always(),
         .fields = {choice("platform", {"woocommerce", "shopify", "salla"}, true), text("name", true), text("secret"),
                    ref("warehouse_id", "warehouses"), ref("cash_box_id", "cash_boxes"), ref("tax_id", "taxes"),
                    flag("is_active")},
         .search = {"name", "platform"},
         .defaults = {{"is_active", true}, {"imported_count", 0}, {"failed_count", 0}},
         // The token is shown inside the webhook address; it need not be shown again apart.
         .secrets = {"secret", "hook_token"},
         .prepare = [](Json &row, WriteContext &) { storeHookAddress::assign(row); }},
        {.path = "webhooks", .table = "webhooks", .editable = always(), .deletable = always(),
         .fields = {{"url", FieldKind::Url, true}, {"events", FieldKind::Words, true}, flag("is_active")},
         .search = {"url"}, .defaults = active, .secrets = {"secret"},
         .prepare = [](Json &row, WriteContext &) {
             // The signing secret is made once, when the hook is created.
             if (!row.contains("secret"))
                 row["secret"] = secrets::newToken();
         }},
    };
    return catalog;
}

} // namespace

// The list is built first and then completed in place. Nothing in this code changes it after the
// constructor, which the pointers handed out by the lookups depend on.
ResourceCatalog::ResourceCatalog() : _resources(buildCatalog())
{
    // The area of a collection is the one the client's menu is filtered by.
    for (Resource &resource : _resources) {
        const std::optional<std::string_view> area = access_areas::collectionArea(resource.path.toStdString());
        // A new collection without an area stops the program from building its catalogue, so the
        // gap shows at once instead of as a kind without a permission to check. Adding an entry
        // above therefore also means giving its path an area.
        if (!area)
            throw std::logic_error("no permission area for the collection " + resource.path.toStdString());
        // The length is passed along because a string_view need not end in a zero byte.
        resource.area = QString::fromLatin1(area->data(), qsizetype(area->size()));
    }
}

const Resource *ResourceCatalog::byTable(const QString &table) const
{
    // The loop runs over references, so the address returned is that of the stored entry and not
    // of a copy that would be gone on return.
    for (const Resource &resource : _resources)
        if (resource.table == table)
            return &resource;
    // A table that is not in the catalogue is an ordinary answer here, so callers have to test for
    // null.
    return nullptr;
}

// Finds the kind whose path begins the request's segments and reports how many of them it used.
// For pos, sessions, 5, close the entry "pos/sessions" matches and consumed becomes 2, which
// leaves 5 and close for the caller to read. When nothing matches, the result is null and consumed
// keeps whatever the caller put in it.
const Resource *ResourceCatalog::byPath(const QStringList &segments, qsizetype &consumed) const
{
    const Resource *best = nullptr;
    for (const Resource &resource : _resources) {
        const QStringList path = resource.path.split(u'/');
        // The longest match wins, so a path of two segments is preferred over one that equals just
        // its first segment, whatever their order in the list. consumed is read only once there is
        // a best match, so its starting value does not matter. A request shorter than the path
        // cannot match, as mid then returns fewer segments.
        if (segments.mid(0, path.size()) == path && (!best || path.size() > consumed)) {
            best = &resource;
            consumed = path.size();
        }
    }
    return best;
}

QStringList ResourceCatalog::searchKeys(const QString &table) const
{
    // An unknown table gives an empty list, so the caller has no null to handle, but it also
    // cannot tell that case from a kind without search keys.
    const Resource *resource = byTable(table);
    return resource ? resource->search : QStringList();
}
