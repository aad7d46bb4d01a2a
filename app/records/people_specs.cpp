/*
 * Describes fixed assets, their maintenance, employees and payroll runs as data: labels, form
 * fields, permitted actions and small functions that format one JSON row. Each PeopleCatalog
 * function builds one ResourceSpec by value, and the matching accessor at the end of the file
 * stores it in a function-local static. The accessors and peopleCatalog() therefore hand out the
 * same four objects for the life of the program. Text that depends on a row is computed when its
 * lambda is called, while fixed labels are stored untranslated.
 */
#include "people_specs.h"

#include "core/app_state.h"
#include "core/format.h"

#include <QCoreApplication>

namespace {

// Builds a reference to a table by name with the local flag set. The name is read as Latin-1, so
// pass plain ASCII literals such as "cost_centers".
RefSpec localTable(const char *table)
{
    return {.resource = QString::fromLatin1(table), .local = true};
}

// Labels in this file are marked with QT_TR_NOOP and tr() inside the struct,
// so they land in the descriptions' one translation context.
struct PeopleCatalog {
    // Gives this plain struct a static tr() in the "Records" context without making it a QObject.
    // The macro ends by switching access to private, so the public: that follows is needed for the
    // accessors outside the struct to reach the builders.
    Q_DECLARE_TR_FUNCTIONS(Records)

public:
    // Pairs each code with the label shown for it. QT_TR_NOOP marks the text for extraction but
    // leaves it in the source language, so whoever displays an option has to translate it. The
    // assets form starts on "straight_line", so that code must stay in step with the form's
    // initial value.
    static const QList<Option> &depreciationMethods()
    {
        static const QList<Option> options{
            {QStringLiteral("straight_line"), QT_TR_NOOP("Straight line")},
            {QStringLiteral("declining_balance"), QT_TR_NOOP("Declining balance")},
            {QStringLiteral("none"), QT_TR_NOOP("No depreciation")},
        };
        return options;
    }

    // The fields that fix an asset's accounting (code, account, acquisition date, cost, salvage
    // value, life, method and the box it was paid from) are set up for creation only. Name,
    // location, custodian and cost center carry no such mark. Disposal is an action on one asset,
    // whereas the depreciation run is a list action that takes just a date and no particular row.
    static ResourceSpec assets()
    {
        // One test serves both canEdit and the dispose action's visibility, so an asset with a
        // disposal date loses editing and the dispose action together.
        const RowTest notDisposed = [](const Json &row) { return json::member(row, "disposed_on").is_null(); };
        // Designated initialisers must follow the order in which ResourceSpec declares its
        // members, so a new entry has to go in at its declared place. Members left out keep their
        // defaults.
        return {
            .path = QStringLiteral("assets"),
            .label = QT_TR_NOOP("Fixed assets"),
            .one = QT_TR_NOOP("fixed asset"),
            .icon = QStringLiteral("domain"),
            .title = [](const AppState &state, const Json &row) -> QString {
                // The code is plain text, but the name is a translated value and needs the state
                // to choose the wording for the interface language.
                return joined({_text(row, "code"), state.t(json::member(row, "name"))});
            },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                return joined({_text(row, "location"), ltr(_d(json::member(row, "acquired_on")))});
            },
            .amount = [](const AppState &, const Json &row) -> QString { return money(json::member(row, "cost")); },
            .status = [](const Json &row) -> std::optional<QString> {
                // Two outcomes only: any status other than exactly "active" is shown as closed, so
                // a new status value would also appear as closed until it gets a branch here.
                return json::member(row, "status") == "active" ? QStringLiteral("active") : QStringLiteral("closed");
            },
            .fields = {
                {.key = QStringLiteral("code"), .label = QT_TR_NOOP("Code"), .required = true, .ltr = true,
                 .onlyCreate = true},
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                {.key = QStringLiteral("asset_account_id"), .label = QT_TR_NOOP("Asset account"), .kind = F::ref,
                 .required = true, .ref = _postable(), .onlyCreate = true},
                copyOnlyCreate(_date(QStringLiteral("acquired_on"), QT_TR_NOOP("Acquired on"))),
                {.key = QStringLiteral("cost"), .label = QT_TR_NOOP("Cost"), .kind = F::number, .required = true,
                 .onlyCreate = true},
                {.key = QStringLiteral("salvage_value"), .label = QT_TR_NOOP("Salvage value"), .kind = F::number,
                 .onlyCreate = true},
                {.key = QStringLiteral("useful_life_months"), .label = QT_TR_NOOP("Useful life (months)"),
                 .kind = F::number, .required = true, .onlyCreate = true},
                {.key = QStringLiteral("method"), .label = QT_TR_NOOP("Depreciation method"), .kind = F::select,
                 .options = depreciationMethods(), .initial = initially("straight_line"), .onlyCreate = true},
                {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Paid from"), .kind = F::ref,
                 .ref = _cashBoxes(), .onlyCreate = true},
                {.key = QStringLiteral("location"), .label = QT_TR_NOOP("Location")},
                {.key = QStringLiteral("employee_id"), .label = QT_TR_NOOP("Custodian"), .kind = F::ref,
                 .ref = RefSpec{.resource = QStringLiteral("employees")}},
                {.key = QStringLiteral("cost_center_id"), .label = QT_TR_NOOP("Cost center"), .kind = F::ref,
                 .ref = localTable("cost_centers")},
            },
            .canCreate = true,
            .canEdit = notDisposed,
            .actions = {
                {.path = QStringLiteral("dispose"), .label = QT_TR_NOOP("Sell / dispose"), .icon = QStringLiteral("sell"),
                 .visible = notDisposed,
                 .fields = {_date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                            {.key = QStringLiteral("proceeds"), .label = QT_TR_NOOP("Sale proceeds"), .kind = F::number},
                            {.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box"), .kind = F::ref,
                             .ref = _cashBoxes()}},
                 .danger = true},
            },
            .listActions = {
                {.path = QStringLiteral("depreciation"), .label = QT_TR_NOOP("Run depreciation"),
                 .icon = QStringLiteral("trending_down"), .fields = {_date(QStringLiteral("date"), QT_TR_NOOP("Date"))}},
            },
            .detail = DetailSection::assetMaintenance,
            .listPrintable = true,
            .area = QStringLiteral("assets"),
        };
    }

    // Each record points at its asset through fixed_asset_id, a required reference to the "assets"
    // resource described above. Deletion is allowed for every row, and no edit rule is set here.
    // Of the two dates, the next one is built with extra arguments that set it apart from the
    // maintenance date.
    static ResourceSpec assetMaintenances()
    {
        return {
            .path = QStringLiteral("asset-maintenances"),
            .label = QT_TR_NOOP("Maintenance"),
            .one = QT_TR_NOOP("maintenance record"),
            .icon = QStringLiteral("build"),
            .title = [](const AppState &, const Json &row) -> QString { return _text(row, "description"); },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                // The next date is optional, so a null one contributes an empty string instead of
                // a "Next date" label with nothing after it.
                const Json &next = json::member(row, "next_date");
                return joined({ltr(_d(json::member(row, "date"))),
                               next.is_null() ? QString() : tr("Next date: %1").arg(ltr(_d(next)))});
            },
            .amount = [](const AppState &, const Json &row) -> QString { return money(json::member(row, "cost")); },
            .fields = {
                {.key = QStringLiteral("fixed_asset_id"), .label = QT_TR_NOOP("Fixed assets"), .kind = F::ref,
                 .required = true, .ref = RefSpec{.resource = QStringLiteral("assets")}},
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                {.key = QStringLiteral("description"), .label = QT_TR_NOOP("Description"), .required = true},
                {.key = QStringLiteral("cost"), .label = QT_TR_NOOP("Cost"), .kind = F::number},
                {.key = QStringLiteral("contact_id"), .label = QT_TR_NOOP("Supplier"), .kind = F::ref,
                 .ref = _localContacts()},
                _date(QStringLiteral("next_date"), QT_TR_NOOP("Next maintenance"), false, false),
            },
            .canCreate = true,
            .canDelete = always,
            .area = QStringLiteral("assets"),
        };
    }

    // Employees can be edited at any time, with no row test as assets have. The payroll section
    // refers to them by employee_id.
    static ResourceSpec employees()
    {
        return {
            .path = QStringLiteral("employees"),
            .label = QT_TR_NOOP("Employees"),
            .one = QT_TR_NOOP("employee"),
            .icon = QStringLiteral("person"),
            .title = [](const AppState &state, const Json &row) -> QString { return state.t(json::member(row, "name")); },
            .subtitle = [](const AppState &, const Json &row) -> QString {
                return joined({_text(row, "job_title"), ltr(_text(row, "phone"))});
            },
            .amount = [](const AppState &, const Json &row) -> QString {
                // The salary is shown in the employee's own currency taken from the row, unlike
                // asset costs, which are formatted without naming one.
                return money(json::member(row, "base_salary"), {.currency = _text(row, "currency")});
            },
            .status = [](const Json &row) -> std::optional<QString> {
                const Json &active = json::member(row, "is_active");
                // The flag may be a boolean or a number, and a JSON false does not compare equal
                // to 0, so both forms are tested. False and 0 give inactive; true, 1 and null all
                // give active, so a row without a value is not shown as switched off.
                const bool off = active == false || (active.is_number() && active == 0);
                return off ? QStringLiteral("inactive") : QStringLiteral("active");
            },
            .fields = {
                {.key = QStringLiteral("name"), .label = QT_TR_NOOP("Name"), .kind = F::translated, .required = true},
                {.key = QStringLiteral("code"), .label = QT_TR_NOOP("Code"), .ltr = true},
                {.key = QStringLiteral("job_title"), .label = QT_TR_NOOP("Job title")},
                {.key = QStringLiteral("phone"), .label = QT_TR_NOOP("Phone"), .ltr = true},
                _date(QStringLiteral("hired_on"), QT_TR_NOOP("Hired on"), true, false),
                {.key = QStringLiteral("currency"), .label = _currencyLabel, .kind = F::ref, .required = true,
                 .ref = _currency().ref,
                 .initial = [](const AppState &state) {
                     // An unset base currency becomes a JSON null, not an empty string, so the
                     // field starts without a value instead of with a blank currency code.
                     const QString base = state.baseCurrency();
                     return base.isEmpty() ? Json() : Json(base.toStdString());
                 }},
                {.key = QStringLiteral("base_salary"), .label = QT_TR_NOOP("Base salary"), .kind = F::number,
                 .required = true},
                {.key = QStringLiteral("cost_center_id"), .label = QT_TR_NOOP("Cost center"), .kind = F::ref,
                 .ref = localTable("cost_centers")},
                {.key = QStringLiteral("is_active"), .label = QT_TR_NOOP("Enabled"), .kind = F::toggle,
                 .initial = initially(true)},
            },
            .canCreate = true,
            .canEdit = always,
            .area = QStringLiteral("hr"),
        };
    }

    // The row's status drives the run through its steps: "post" is offered on a draft and asks for
    // confirmation, and "pay" is offered once the status is "posted" and requires a cash box. A
    // new run's period starts as the first seven characters of today's date, to match the YYYY-MM
    // form its label asks for. The detail is fetched because the payslip options below are built
    // from the run's lines.
    static ResourceSpec payrolls()
    {
        return {
            .path = QStringLiteral("payrolls"),
            .label = QT_TR_NOOP("Payroll runs"),
            .one = QT_TR_NOOP("payroll run"),
            .icon = QStringLiteral("paid"),
            .title = [](const AppState &, const Json &row) -> QString { return ltr(_text(row, "period")); },
            .subtitle = [](const AppState &, const Json &row) -> QString { return ltr(_d(json::member(row, "date"))); },
            .amount = [](const AppState &, const Json &row) -> QString {
                // Net pay is formatted in the currency stored on the run, since a run is created
                // with a currency of its own.
                return money(json::member(row, "net"), {.currency = _text(row, "currency")});
            },
            .status = _rowStatus,
            .fields = {
                {.key = QStringLiteral("period"), .label = QT_TR_NOOP("Month (YYYY-MM)"), .required = true, .ltr = true,
                 .initial = [](const AppState &) { return Json(today().left(7).toStdString()); }},
                _date(QStringLiteral("date"), QT_TR_NOOP("Date")),
                _currency(),
            },
            .canCreate = true,
            .actions = {
                {.path = QStringLiteral("post"), .label = QT_TR_NOOP("Post"), .icon = QStringLiteral("task_alt"),
                 .visible = statusIn({QStringLiteral("draft")}), .confirm = true},
                {.path = QStringLiteral("pay"), .label = QT_TR_NOOP("Pay salaries"), .icon = QStringLiteral("payments"),
                 .visible = statusIn({QStringLiteral("posted")}),
                 .fields = {{.key = QStringLiteral("cash_box_id"), .label = QT_TR_NOOP("Cash box"), .kind = F::ref,
                             .required = true, .ref = _cashBoxes()},
                            _date(QStringLiteral("date"), QT_TR_NOOP("Date"))}},
            },
            .fetchDetail = true,
            .detail = DetailSection::payrollLines,
            .printable = true,
            .printOptions = [](const AppState &state, const Json &row) {
                // Offers one payslip per line of the run, in line order, so a run with three
                // employee lines gives three variants. The label names the employee for the user,
                // while the employee_id parameter is what tells the printout whose payslip to
                // produce. It is passed on as the original JSON value, without conversion to text.
                QList<PrintVariant> payslips;
                // Elements that are not objects are skipped, because neither a name nor an
                // employee_id can be read from them. A run without lines gives an empty list.
                for (const Json &line : json::member(row, "lines"))
                    if (line.is_object())
                        payslips << PrintVariant{
                            .label = tr("Payslip · %1").arg(payrollEmployeeName(state, line)),
                            .parameters = {{"employee_id", json::member(line, "employee_id")}}};
                return payslips;
            },
            .area = QStringLiteral("hr"),
        };
    }
};

} // namespace

// Supplies the name in the payslip labels above. The embedded employee is used when it is an
// object with a non-null name; otherwise a line with employee_id 17 reads "#17", so the label
// still identifies someone.
QString payrollEmployeeName(const AppState &state, const Json &line)
{
    const Json &employee = json::member(line, "employee");
    if (employee.is_object() && !json::member(employee, "name").is_null())
        return state.t(json::member(employee, "name"));
    return QStringLiteral("#") + _text(line, "employee_id");
}

// The pointers lead to the accessors' static objects, so callers must not delete them and may keep
// them while the program runs. The first call builds any description not yet built.
QList<const ResourceSpec *> peopleCatalog()
{
    return {&assetsSpec(), &assetMaintenancesSpec(), &employeesSpec(), &payrollsSpec()};
}

const ResourceSpec &assetsSpec()
{
    // Built on the first call, and once only even if several threads arrive together. Keeping it
    // across a language change works because QT_TR_NOOP labels are stored in the source language
    // and the lambdas call tr() each time they run.
    static const ResourceSpec spec = PeopleCatalog::assets();
    return spec;
}

const ResourceSpec &assetMaintenancesSpec()
{
    static const ResourceSpec spec = PeopleCatalog::assetMaintenances();
    return spec;
}

const ResourceSpec &employeesSpec()
{
    static const ResourceSpec spec = PeopleCatalog::employees();
    return spec;
}

const ResourceSpec &payrollsSpec()
{
    static const ResourceSpec spec = PeopleCatalog::payrolls();
    return spec;
}
