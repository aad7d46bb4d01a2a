// Every record kind of the catalogue against the sandbox, one row per kind:
// the list and its search on the service, creation through the generic form,
// the detail, an edit or a deletion, and every action the kind offers, each
// through the buttons a person presses. A viewer then sees no write control
// on any of them.

#include "components/bottom_sheet.h"
#include "components/data_card.h"
#include "components/date_field.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "l10n/language_catalog.h"
#include "records/resource_catalog.h"
#include "resources/confirmations.h"
#include "sandbox_process.h"
#include "screens/resources/field_input.h"
#include "screens/resources/form_values.h"
#include "screens/resources/record_hooks.h"
#include "screens/resources/ref_source.h"
#include "screens/resources/resource_detail_screen.h"
#include "screens/resources/resource_form_screen.h"
#include "screens/resources/resource_list_screen.h"
#include "support/await.h"
#include "support/failure.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

constexpr int patience = 10000;  // ms for one request and its screen

// Picks the record an action is tried on out of a kind's records.
using Choose = std::function<std::optional<Json>(const QList<Json> &rows)>;

Choose withStatus(const char *status, const char *direction = nullptr)
{
    return [status, direction](const QList<Json> &rows) -> std::optional<Json> {
        for (const Json &row : rows)
            if (json::member(row, "status") == status && (!direction || json::member(row, "direction") == direction))
                return row;
        return std::nullopt;
    };
}

// The n-th open period, oldest first (periods close in order).
Choose openPeriod(int n)
{
    return [n](QList<Json> rows) -> std::optional<Json> {
        std::ranges::sort(rows, {}, [](const Json &row) { return json::text(json::member(row, "starts_on")); });
        int seen = 0;
        for (const Json &row : rows)
            if (json::member(row, "status") != "closed" && seen++ == n)
                return row;
        return std::nullopt;
    };
}

// One press of a detail's action button and what the record shows after it.
struct Step {
    const char *action;       // the English label
    Json answers = Json::object();  // prompt inputs beyond what the filler gives
    const char *member = "status";
    Json expect{};            // a text the member starts with; "*": anything set
    bool refused = false;     // the service says no: an error is shown, the member stays
};

// The steps run on one record: the one created (no chooser), another one
// created with `form` as further inputs, or a demo record.
struct Subject {
    Choose choose{};
    QList<Step> steps;
    Json form{};
};

// One press of a collection action on the list page, and how its effect is read back.
struct ListStep {
    const char *path;
    Json answers = Json::object();
    std::function<QString(Api &api)> check;  // empty when the effect is there, else what is missing
};

// What the table knows about one kind beyond its description.
struct Plan {
    const char *searchMember;             // of the list's first row, typed into the search box
    Json typed = Json::object();          // form inputs beyond what the filler gives
    const char *edit = nullptr;           // the input an edit changes ("name.en")
    Json edited{};                        // its new value; absent: the marker and " edited"
    QList<Subject> subjects{};
    QList<ListStep> listSteps{};
};

Json all(Api &api, const QString &path, Json query = Json::object())
{
    query["per_page"] = 100;
    return await(api.get(path, query));
}

// The catalogue's kinds, each with its plan. A kind added to the catalogue
// without a plan fails `everyKindHasARow`.
const std::map<QString, Plan> &plans()
{
    const Json lastYearStart = QString::number(QDate::currentDate().year() - 1).toStdString() + "-01-01";
    const Json lastYearEnd = QString::number(QDate::currentDate().year() - 1).toStdString() + "-12-31";
    static const std::map<QString, Plan> table{
        {u"quotes"_qs,
         {.searchMember = "number", .edit = "notes",
          .subjects = {{.steps = {{"Mark sent", {}, "status", "sent"},
                                  {"Mark accepted", {}, "status", "accepted"},
                                  {"Convert to invoice", {}, "status", "converted"}}},
                       {withStatus("draft"), {{"Mark rejected", {}, "status", "rejected"}}}}}},
        {u"recurring-invoices"_qs,
         {.searchMember = "name", .edit = "name",
          .subjects = {{.steps = {{"Issue now", {}, "generated_count", "1"}}}}}},
        {u"contracts"_qs,
         {.searchMember = "title", .edit = "title",
          .subjects = {{.steps = {{"Sign", {}, "signed_at", "*"}}},
                       {withStatus("active"),
                        {{"Renew", {{"end_date", "2030-12-31"}, {"value", "9500"}}, "end_date", "2030-12-31"}}}}}},
        {u"incomes"_qs, {.searchMember = "number", .subjects = {{.steps = {{"Void", {}, "status", "void"}}}}}},
        {u"salespeople"_qs, {.searchMember = "code", .edit = "name.en"}},
        {u"purchase-orders"_qs,
         {.searchMember = "number", .edit = "notes",
          .subjects = {{.steps = {{"Mark sent", {}, "status", "sent"},
                                  {"Convert to purchase bill", {}, "invoice_id", "*"}}},
                       {withStatus("draft"), {{"Mark rejected", {}, "status", "rejected"}}}}}},
        {u"landed-costs"_qs,
         {.searchMember = "number", .subjects = {{withStatus("posted"), {{"Void", {}, "status", "void"}}}}}},
        {u"expenses"_qs, {.searchMember = "number", .subjects = {{.steps = {{"Void", {}, "status", "void"}}}}}},
        {u"payments"_qs,
         {.searchMember = "number", .subjects = {{withStatus("posted"), {{"Void", {}, "status", "void"}}}}}},
        {u"cash-boxes"_qs, {.searchMember = "name", .edit = "name.en"}},
        {u"cash-transfers"_qs,
         {.searchMember = "number", .typed = {{"to_box_id", 2}},
          .subjects = {{.steps = {{"Void", {}, "status", "void"}}}}}},
        {u"cheques"_qs,
         {.searchMember = "cheque_no",
          // A received cheque's whole life; an issued one is cancelled, another clears and bounces.
          .subjects = {{.steps = {{"Deposit to bank", {}, "status", "deposited"},
                                  {"Mark cleared", {}, "status", "cleared"},
                                  {"Bounced", {}, "bounced_on", "*"}}},
                       {.steps = {{"Cancel cheque", {}, "status", "cancelled"}}, .form = {{"direction", "issued"}}},
                       {withStatus("issued", "issued"),
                        {{"Mark cleared", {{"bank_box_id", 1}}, "status", "cleared"}, {"Bounced", {}, "status", "bounced"}}}}}},
        {u"exchange-rates"_qs, {.searchMember = "currency", .typed = {{"rate", "0.7391"}}}},
        {u"journals"_qs,
         {.searchMember = "number", .edit = "memo",
          .subjects = {{.steps = {{"Post", {}, "status", "posted"}, {"Reverse", {}, "status", "reversed"}}}}}},
        {u"cost-centers"_qs, {.searchMember = "code"}},
        {u"branches"_qs, {.searchMember = "code", .edit = "address"}},
        {u"opening-balances"_qs, {.searchMember = "number"}},
        {u"periods"_qs,
         {.searchMember = "starts_on",
          .subjects = {{openPeriod(1), {{"Close period", {}, "status", "open", true}}},
                       {openPeriod(0), {{"Close period", {}, "status", "closed"}, {"Reopen period", {}, "status", "open"}}}},
          .listSteps = {
              {"periods/year", {{"date", lastYearStart}},
               [year = lastYearStart](Api &api) -> QString {
                   int opened = 0;
                   for (const Json &row : unwrap(all(api, u"periods"_qs)))
                       opened += json::text(json::member(row, "starts_on")).startsWith(json::text(year).left(5));
                   return opened == 12 ? QString() : QStringLiteral("%1 periods of the year, not 12").arg(opened);
               }},
              {"close-year", {{"year_end", lastYearEnd}},
               [year = lastYearEnd](Api &api) -> QString {
                   for (const Json &row : unwrap(all(api, u"periods"_qs)))
                       if (json::text(json::member(row, "starts_on")).startsWith(json::text(year).left(5))
                           && json::member(row, "status") != "closed")
                           return u"open after the year closed: "_qs + json::text(row["starts_on"]);
                   return {};
               }},
              {"fx-revaluation", {},
               [](Api &api) -> QString {
                   int revalued = 0;
                   for (const Json &box : unwrap(all(api, u"cash-boxes"_qs)))
                       revalued += json::text(json::member(box, "revalued_on")) == today();
                   return revalued > 0 ? QString() : u"no box revalued today"_qs;
               }},
          }}},
        {u"taxes"_qs, {.searchMember = "code", .edit = "name.en"}},
        {u"budgets"_qs, {.searchMember = "name", .edit = "name"}},
        {u"goals"_qs, {.searchMember = "name", .edit = "name"}},
        {u"item-categories"_qs, {.searchMember = "name", .edit = "name.en"}},
        {u"warehouses"_qs, {.searchMember = "code", .typed = {}}},
        {u"stock-transfers"_qs, {.searchMember = "number", .typed = {{"to_warehouse_id", 2}}}},
        {u"stock-counts"_qs,
         {.searchMember = "number", .subjects = {{withStatus("draft"), {{"Post count", {}, "status", "posted"}}}}}},
        {u"assets"_qs,
         {.searchMember = "code", .typed = {{"cost", "1200"}, {"salvage_value", "200"}, {"useful_life_months", "60"}},
          .edit = "location",
          .subjects = {{.steps = {{"Sell / dispose", {{"proceeds", "900"}, {"cash_box_id", 1}}, "disposed_on", "*"}}}},
          .listSteps = {{"depreciation", {},
                         [](Api &api) -> QString {
                             for (const Json &asset : unwrap(all(api, u"assets"_qs)))
                                 if (json::text(json::member(asset, "last_depreciation_on")) == today())
                                     return {};
                             return u"no asset depreciated today"_qs;
                         }}}}},
        {u"asset-maintenances"_qs, {.searchMember = "description"}},
        {u"employees"_qs, {.searchMember = "code", .edit = "job_title"}},
        {u"payrolls"_qs,
         {.searchMember = "period",
          .subjects = {{.steps = {{"Post", {}, "status", "posted"}, {"Pay salaries", {}, "status", "paid"}}}}}},
        {u"message-templates"_qs, {.searchMember = "event"}},
        {u"team"_qs,
         {.searchMember = "email", .typed = {{"email", "{marker}@example.test"}}, .edit = "role", .edited = "cashier"}},
        // The newest entry comes first, so it is also first among those of its action.
        {u"audit-logs"_qs, {.searchMember = "action"}},
        {u"store-connections"_qs, {.searchMember = "name", .edit = "name"}},
        {u"webhooks"_qs,
         {.searchMember = "url", .typed = {{"url", "https://127.0.0.1:9/{marker}"}}, .edit = "url",
          .edited = "https://127.0.0.1:9/{marker}-edited",
          .subjects = {{.steps = {{"Send test", {}, "last_status", "*"}}}}}},
    };
    return table;
}

// The text of a row's member as a person would type it: a name in English.
QString typedText(const Json &value)
{
    return value.is_object() ? json::text(json::member(value, "en")) : json::text(value);
}

// A member, by a key that may name one language of it ("name.en").
Json memberAt(const Json &row, const QString &key)
{
    const QStringList parts = key.split(u'.');
    const Json &value = json::member(row, parts.first().toStdString());
    return parts.size() > 1 ? json::member(value, parts.at(1).toStdString()) : value;
}

bool loaded(Loader *loader)
{
    return loader && loader->state() == Loader::State::Loaded;
}

// Whether `widget` was put away below `root`: rebuilt parts of a screen are
// hidden at once and deleted later.
bool putAway(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *up = widget; up && up != root; up = up->parentWidget())
        if (up->isHidden() && up->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return true;
    return false;
}

// The widget of that name below `root` that is not put away. A widget added
// to a shown page counts although it shows only from the next pass of the
// event loop.
template <typename T = QWidget>
T *live(const QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name))
        if (!putAway(widget, root))
            return widget;
    return nullptr;
}

QPushButton *button(const QWidget *in, const QString &name)
{
    return in ? live<QPushButton>(in, name) : nullptr;
}

// Presses the button of that name once it shows (a button added to a shown
// page shows from the next pass of the event loop).
bool press(const QWidget *root, const QString &name)
{
    QPushButton *found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = button(root, name)) != nullptr; }, patience))
        return false;
    found->click();
    return true;
}

// The names of every write control in `root`, also of those about to show;
// not of those put away (hidden on purpose while they wait for deletion).
QStringList writeControls(const QWidget *root)
{
    QStringList names;
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        if (putAway(button, root))
            continue;
        if (name == u"create" || name == u"edit" || name == u"delete" || name.startsWith(u"action.")
            || name.startsWith(u"listAction."))
            names << name;
    }
    return names;
}

// The dialog a form opens after creating (a password, an address, a secret), if one is open.
QDialog *openNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget);
            dialog && dialog->isVisible() && !qobject_cast<QMessageBox *>(dialog))
            return dialog;
    return nullptr;
}

// Sets one input as a person would: a text typed, a date chosen, a choice by
// its value, or a picker's n-th row.
bool setInput(QWidget *root, const QString &key, const Json &value)
{
    if (value.is_number_integer()) {
        auto *box = live<QComboBox>(root, key);
        if (!box || value.get<int>() >= box->count())
            return false;
        box->setCurrentIndex(value.get<int>());
        Q_EMIT box->activated(value.get<int>());
        return true;
    }
    const QString text = json::text(value);
    if (auto *date = live<DateField>(root, key)) {
        date->choose(text);
        return true;
    }
    if (auto *box = live<QLineEdit>(root, key)) {
        box->setText(text);
        return true;
    }
    if (auto *box = live<QPlainTextEdit>(root, key)) {
        box->setPlainText(text);
        return true;
    }
    if (auto *box = live<QComboBox>(root, key)) {
        const int index = box->findData(text);
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
        return true;
    }
    return false;
}

// A typed value with the record's marker in place of "{marker}".
Json marked(const Json &value, const QString &marker)
{
    if (!value.is_string())
        return value;
    return Json(json::text(value).replace(u"{marker}"_qs, marker));
}

// Waits until the pickers below `root` have their rows.
bool pickersLoaded(const QWidget *root)
{
    for (RefPicker *picker : root->findChildren<RefPicker *>())
        if (picker->isVisibleTo(root->window()) && picker->loading())
            return false;
    return true;
}

} // namespace

Q_DECLARE_METATYPE(const ResourceSpec *)

class TestCatalogueE2e : public QObject {
    Q_OBJECT

    struct Session {
        std::unique_ptr<QSettings> preferences;
        std::unique_ptr<LocalDb> db;
        MemoryTokenStore tokens;
        std::unique_ptr<AppState> state;
    };

    SandboxProcess _sandbox;
    QTemporaryDir _folder;
    Session _owner;
    Session _viewer;
    QWidget _window;
    PageStack *_stack = nullptr;
    QString _fillError;  // what the filler could not set
    bool _markerTyped = false;  // whether the filler typed the marker into a text of the record

    bool _signIn(Session &session, const QString &name, const QString &email,
                 const QString &password = u"demo-password-1"_qs)
    {
        session.preferences = std::make_unique<QSettings>(_folder.filePath(name + u".ini"), QSettings::IniFormat);
        session.preferences->setValue(QStringLiteral("base_url"), _sandbox.baseUrl());
        session.preferences->setValue(QStringLiteral("locale"), QStringLiteral("en"));
        session.db = LocalDb::openFile(_folder.filePath(name + u".db"));
        session.state = std::make_unique<AppState>(*session.preferences, *session.db, session.tokens);
        await(session.state->login(email, password));
        if (session.state->companies().isEmpty())
            return false;
        session.state->selectCompany(session.state->companies().first()["id"].get<qint64>());
        return true;
    }

    template <typename Screen>
    Screen *_top()
    {
        return qobject_cast<Screen *>(_stack->currentPage());
    }

    // Removes the notice shown, so the next one is the answer to what comes next.
    void _forgetMessage()
    {
        delete MessageBar::current(&_window);
    }

    QString _message() const
    {
        const MessageBar *bar = MessageBar::current(&_window);
        return bar ? bar->text() : QString();
    }

    // Fills what a person must fill: required texts, numbers, choices and
    // pickers, the English box of a name, and a line or two; `typed` first
    // decides for the inputs it names. Every text holds the marker, so a
    // search for it finds the record.
    void _fill(QWidget *root, const QList<FieldSpec> &fields, const Json &typed, const QString &marker)
    {
        for (const FieldSpec &field : fields) {
            const std::string key = field.key.toStdString();
            if (typed.contains(key))
                continue;
            const QString text = QStringLiteral("%1 %2").arg(marker, field.key);
            bool set = true;
            switch (field.kind) {
            case F::text:
            case F::multiline:
                // Codes, addresses and events a description proposes stay; a secret is optional.
                if (!field.masked && (marker.isEmpty() ? field.required : true)) {
                    auto *line = live<QLineEdit>(root, field.key);
                    auto *block = live<QPlainTextEdit>(root, field.key);
                    if ((line && line->text().isEmpty()) || (block && block->toPlainText().isEmpty())) {
                        set = setInput(root, field.key, text);
                        _markerTyped |= set && !marker.isEmpty();
                    }
                }
                break;
            case F::translated:
            case F::translatedLong:
                set = setInput(root, field.key + u".en", text);
                _markerTyped |= set && !marker.isEmpty();
                break;
            case F::number:
                if (auto *box = live<QLineEdit>(root, field.key); box && box->text().isEmpty())
                    set = setInput(root, field.key, "100");
                break;
            case F::date:
                if (auto *date = live<DateField>(root, field.key); date && field.required && date->date().isEmpty())
                    date->choose(today());
                break;
            case F::select:
                if (auto *box = live<QComboBox>(root, field.key); box && box->currentIndex() < 0 && field.required)
                    set = setInput(root, field.key, 0);
                break;
            case F::ref:
                if (auto *box = live<QComboBox>(root, field.key); box && box->currentIndex() <= 0 && field.required)
                    set = setInput(root, field.key, 1);
                break;
            case F::toggle:
                break;
            case F::saleLines:
                set = setInput(root, u"description.0"_qs, text) && setInput(root, u"qty.0"_qs, "2")
                      && setInput(root, u"price.0"_qs, "125");
                break;
            case F::accountLines:
                set = setInput(root, u"account_id.0"_qs, 1) && setInput(root, u"amount.0"_qs, "75");
                break;
            case F::qtyLines:
                set = setInput(root, u"item_id.0"_qs, 1) && setInput(root, u"qty.0"_qs, "1");
                break;
            case F::journalLines:
                // Balanced over two accounts.
                set = setInput(root, u"account_id.0"_qs, 1) && setInput(root, u"debit.0"_qs, "320");
                set = set && press(root, u"addLine"_qs)
                      && QTest::qWaitFor([root] { return pickersLoaded(root); }, patience) && setInput(root, u"account_id.1"_qs, 2) && setInput(root, u"credit.1"_qs, "320");
                break;
            }
            if (!set)
                _fillError += field.key + u' ';
        }
        for (const auto &[key, value] : typed.items()) {
            if (!setInput(root, QString::fromStdString(key), marked(value, marker)))
                _fillError += QString::fromStdString(key) + u' ';
            else if (!marker.isEmpty() && json::text(value).contains(u"{marker}"))
                _markerTyped = true;
        }
    }

    // Presses a detail's action button and answers what it asks.
    bool _press(ResourceDetailScreen *detail, const ResourceSpec &spec, const Step &step)
    {
        const ActionSpec *action = nullptr;
        for (const ActionSpec &candidate : spec.actions)
            if (QString::fromUtf8(candidate.label) == QLatin1String(step.action) && candidate.offeredFor(detail->row()))
                action = &candidate;
        if (!action || !press(detail, u"action."_qs + QLatin1String(step.action)))
            return false;
        if (!action->fields.isEmpty()) {
            QWidget *sheet = nullptr;
            if (!QTest::qWaitFor([&] { return (sheet = live(&_window, u"promptSheet"_qs)) && pickersLoaded(sheet); },
                                 patience))
                return false;
            _fill(sheet, action->fields, step.answers, {});
            if (!press(sheet, u"submit"_qs))
                return false;
        } else if (action->confirm || action->danger) {
            if (!QTest::qWaitFor([] { return openConfirmation() != nullptr; }, patience))
                return false;
            answer(openConfirmation(), true);
        }
        return true;
    }

    bool _shows(const Json &row, const Step &step)
    {
        const QString value = typedText(json::member(row, step.member));
        return json::text(step.expect) == u"*" ? !value.isEmpty() : value.startsWith(json::text(step.expect));
    }

    void _runSteps(ResourceDetailScreen *detail, const ResourceSpec &spec, const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            const QString what = QStringLiteral("%1 on %2").arg(QLatin1String(step.action),
                                                              spec.title(*_owner.state, detail->row()));
            QTRY_VERIFY_WITH_TIMEOUT(loaded(detail->loader()), patience);
            _forgetMessage();
            _fillError.clear();
            QVERIFY2(_press(detail, spec, step), qPrintable(u"no button or prompt: "_qs + what));
            QVERIFY2(_fillError.isEmpty(), qPrintable(what + u": could not fill "_qs + _fillError));
            if (step.refused) {
                QTRY_VERIFY2_WITH_TIMEOUT(MessageBar::current(&_window)
                                              && MessageBar::current(&_window)->kind() == MessageBar::Kind::Error,
                                          qPrintable(what + u" was not refused"_qs), patience);
                QVERIFY2(_shows(detail->row(), step), qPrintable(what + u": the record changed"_qs));
                continue;
            }
            QTRY_VERIFY2_WITH_TIMEOUT(loaded(detail->loader()) && _shows(detail->row(), step),
                                      qPrintable(QStringLiteral("%1: %2 is \"%3\" (message: %4)")
                                                     .arg(what, QLatin1String(step.member),
                                                          typedText(json::member(detail->row(), step.member)),
                                                          _message())),
                                      patience);
        }
    }

    ResourceListScreen *_openList(AppState &state, const ResourceSpec &spec)
    {
        _stack->setRoot(new ResourceListScreen(state, spec));
        return _top<ResourceListScreen>();
    }

    // Types `term` into the list's search box.
    static void _search(ResourceListScreen *list, const QString &term)
    {
        list->findChild<QLineEdit *>(QStringLiteral("search"))->setText(term);
    }

    static bool _lists(ResourceListScreen *list, const Json &id)
    {
        if (!list->card())
            return false;
        for (const Json &row : list->card()->rows())
            if (json::member(row, "id") == id)
                return true;
        return false;
    }

    // Opens the row of that id from the list, as a tap on it does.
    ResourceDetailScreen *_openFromList(ResourceListScreen *list, const Json &id)
    {
        const QList<Json> rows = list->card()->rows();
        const QList<QWidget *> widgets = list->card()->rowWidgets();
        for (qsizetype index = 0; index < rows.size() && index < widgets.size(); ++index)
            if (json::member(rows[index], "id") == id) {
                qobject_cast<QAbstractButton *>(widgets[index])->click();
                ResourceDetailScreen *detail = nullptr;
                if (!QTest::qWaitFor([&] { return (detail = _top<ResourceDetailScreen>()) != nullptr; }, patience))
                    return nullptr;
                return detail;
            }
        return nullptr;
    }

    // A search for a member of the list's first row finds that row.
    void _searchFirstRow(const Plan &plan, ResourceListScreen *list)
    {
        const Json first = list->card()->rows().first();
        const QString term = typedText(json::member(first, plan.searchMember));
        QVERIFY2(!term.isEmpty(), qPrintable(QStringLiteral("the first row has no %1").arg(plan.searchMember)));
        _search(list, term);
        QTRY_VERIFY2_WITH_TIMEOUT(_lists(list, first["id"]),
                                  qPrintable(QStringLiteral("searching \"%1\" does not find the row").arg(term)), patience);
        _search(list, {});
    }

    // Creates a record through the form, finds it by its marker and opens it.
    ResourceDetailScreen *_create(const ResourceSpec &spec, const Plan &plan, const Json &typed,
                                  ResourceListScreen *list, const QString &marker)
    {
        const Json newestBefore = json::member(unwrap(all(_owner.state->api(), spec.path)).value(0), "id");
        if (!press(list, u"create"_qs)) {
            QTest::qFail("the list offers no Create", __FILE__, __LINE__);
            return nullptr;
        }
        ResourceFormScreen *form = nullptr;
        if (!QTest::qWaitFor([&] { return (form = _top<ResourceFormScreen>()) && pickersLoaded(form); }, patience)) {
            QTest::qFail("the form did not open", __FILE__, __LINE__);
            return nullptr;
        }
        _fillError.clear();
        _markerTyped = false;
        _fill(form, FormValues::fieldsFor(spec.fields, true), typed, marker);
        if (!_fillError.isEmpty()) {
            QTest::qFail(qPrintable(u"could not fill "_qs + _fillError), __FILE__, __LINE__);
            return nullptr;
        }
        press(form, u"save"_qs);
        // A generated value (a password, an address, a secret) is shown once, to copy.
        QString shownOnce;
        if (createdNotice(spec.onCreated)) {
            if (!QTest::qWaitFor([] { return openNotice() != nullptr; }, patience)) {
                QTest::qFail(qPrintable(u"no notice after creating: "_qs + _message()), __FILE__, __LINE__);
                return nullptr;
            }
            for (QLineEdit *box : openNotice()->findChildren<QLineEdit *>())
                shownOnce += box->text();
            openNotice()->accept();
            if (shownOnce.isEmpty()) {
                QTest::qFail("the notice shows nothing to copy", __FILE__, __LINE__);
                return nullptr;
            }
        }
        if (!QTest::qWaitFor([&] { return _top<ResourceListScreen>() == list; }, patience)) {
            QTest::qFail(qPrintable(u"the form was not saved: "_qs + _message()), __FILE__, __LINE__);
            return nullptr;
        }
        // The record just made: found by its marker, or, for a kind without a
        // text to hold one, as the newest one by its search member.
        Json created;
        const Json newest = unwrap(all(_owner.state->api(), spec.path)).value(0);
        const bool marked = _markerTyped;
        QString term = marker;
        if (!marked) {
            if (json::member(newest, "id") == newestBefore) {
                QTest::qFail("no new record", __FILE__, __LINE__);
                return nullptr;
            }
            created = newest;
            term = typedText(json::member(newest, plan.searchMember));
        }
        _search(list, term);
        // The rows shown before the search answers may hold one record too:
        // wait for the one that carries the marker.
        const auto carriesMarker = [&marker](const Json &row) {
            return QString::fromUtf8(json::encode(row)).contains(marker);
        };
        if (!QTest::qWaitFor([&] {
                return list->card() && !list->card()->rows().isEmpty()
                       && (marked ? list->card()->rows().size() == 1 && carriesMarker(list->card()->rows().first())
                                  : _lists(list, created["id"]));
            }, patience)) {
            QTest::qFail(qPrintable(QStringLiteral("searching \"%1\" does not find the new record").arg(term)),
                         __FILE__, __LINE__);
            return nullptr;
        }
        if (marked)
            created = list->card()->rows().first();
        if (spec.onCreated == AfterCreate::webhookSecret) {
            const Json stored = await(_owner.state->api().get(spec.path + u'/' + json::text(created["id"])));
            if (stored.contains("secret") || created.contains("secret")) {
                QTest::qFail("the signing secret is read back after creation", __FILE__, __LINE__);
                return nullptr;
            }
        }
        ResourceDetailScreen *detail = _openFromList(list, created["id"]);
        if (!detail || !QTest::qWaitFor([&] { return loaded(detail->loader()); }, patience)) {
            QTest::qFail(qPrintable(u"the new record's detail did not open: "_qs + _message()), __FILE__, __LINE__);
            return nullptr;
        }
        return detail;
    }

    void _edit(const ResourceSpec &spec, const Plan &plan, ResourceDetailScreen *detail, const QString &marker)
    {
        QVERIFY2(spec.editable(detail->row()), "the description does not let this record be edited");
        QVERIFY2(press(detail, u"edit"_qs), "no Edit button");
        ResourceFormScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = _top<ResourceFormScreen>()) && pickersLoaded(form), patience);
        const QString key = QString::fromLatin1(plan.edit);
        const Json value = marked(plan.edited.is_null() ? Json("{marker} edited") : plan.edited, marker);
        QVERIFY2(setInput(form, key, value), qPrintable(u"no input "_qs + key));
        QVERIFY(press(form, u"save"_qs));
        QTRY_VERIFY2_WITH_TIMEOUT(_top<ResourceDetailScreen>() == detail,
                                  qPrintable(u"the edit was not saved: "_qs + _message()), patience);
        QTRY_VERIFY2_WITH_TIMEOUT(loaded(detail->loader()) && memberAt(detail->row(), key) == value,
                                  qPrintable(QStringLiteral("%1 is \"%2\" after the edit (message: %3)")
                                                 .arg(key, json::text(memberAt(detail->row(), key)), _message())),
                                  patience);
        // The detail shows the new value too, not only its row.
        const QString shownKey = key.section(u'.', 0, 0);
        QWidget *item = live(detail, u"detail."_qs + shownKey);
        QVERIFY2(item, qPrintable(u"the detail does not show "_qs + shownKey));
        bool seen = false;
        for (DisplayValue *label : item->findChildren<DisplayValue *>())
            seen |= label->text().contains(json::text(value), Qt::CaseInsensitive);
        QVERIFY2(seen, qPrintable(u"the detail does not show the new "_qs + shownKey));
    }

    void _delete(ResourceDetailScreen *detail, ResourceListScreen *list)
    {
        const Json id = detail->row()["id"];
        QVERIFY2(press(detail, u"delete"_qs), "no Delete button");
        QTRY_VERIFY_WITH_TIMEOUT(openConfirmation(), patience);
        answer(openConfirmation(), true);
        QTRY_VERIFY2_WITH_TIMEOUT(_top<ResourceListScreen>() == list,
                                  qPrintable(u"not deleted: "_qs + _message()), patience);
        QTRY_VERIFY2_WITH_TIMEOUT(loaded(list->loader()) && list->card() && !_lists(list, id),
                                  "the list still finds the deleted record", patience);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
        LanguageCatalog::apply(L::fromCode(QStringLiteral("en")));
        QVERIFY(_signIn(_owner, u"owner"_qs, u"demo@quibelar.test"_qs));
        QVERIFY(_signIn(_viewer, u"viewer"_qs, u"viewer@quibelar.test"_qs));
        QVERIFY(_owner.state->mayWrite(u"accounting"_qs));
        QVERIFY(!_viewer.state->mayWrite(u"accounting"_qs));
        // The pickers read accounts, boxes, contacts and items from the local copy.
        const qint64 company = *_owner.state->companyId();
        QTRY_VERIFY_WITH_TIMEOUT(!_owner.db->rows(company, QStringLiteral("items")).isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!_owner.state->sync().running(), 60000);
        ResourceListScreen::searchDelay = std::chrono::milliseconds(0);
        BottomSheet::setSlideTime(std::chrono::milliseconds(0));
        // Long enough to read a refusal after the request that caused it.
        MessageBar::setDisplayTime(std::chrono::milliseconds(60000));
        _window.resize(1200, 820);
        _stack = new PageStack(&_window);
        _stack->resize(_window.size());
        _window.show();
    }

    void everyKindHasARow()
    {
        QStringList missing, unknown;
        for (const ResourceSpec *spec : resourceCatalog())
            if (!plans().contains(spec->path))
                missing << spec->path;
        for (const auto &[path, plan] : plans())
            if (!findResourceSpec(path))
                unknown << path;
        QVERIFY2(missing.isEmpty(), qPrintable(u"kinds without a row: "_qs + missing.join(u", ")));
        QVERIFY2(unknown.isEmpty(), qPrintable(u"rows of no kind: "_qs + unknown.join(u", ")));
        // Steps on the record made through the form need a kind that offers the form.
        for (const ResourceSpec *spec : resourceCatalog())
            for (const Subject &subject : plans().at(spec->path).subjects)
                QVERIFY2(subject.choose || (spec->canCreate && creationBuilder(spec->createScreen)),
                         qPrintable(spec->path + u": steps on a record it cannot create"_qs));
    }

    void everyKindEndToEnd_data()
    {
        QTest::addColumn<const ResourceSpec *>("spec");
        for (const ResourceSpec *spec : resourceCatalog())
            QTest::newRow(qPrintable(spec->path)) << spec;
    }

    void everyKindEndToEnd()
    {
        QFETCH(const ResourceSpec *, spec);
        QVERIFY2(plans().contains(spec->path), "no row for this kind");
        const Plan &plan = plans().at(spec->path);
        const QString marker = QStringLiteral("qbmark%1x").arg(resourceCatalog().indexOf(spec), 2, 10, QLatin1Char('0'));
        _forgetMessage();

        ResourceListScreen *list = _openList(*_owner.state, *spec);
        QTRY_VERIFY2_WITH_TIMEOUT(loaded(list->loader()) && list->card(), qPrintable(u"the list did not load: "_qs + _message()),
                                  patience);
        const bool offersCreate = spec->canCreate && creationBuilder(spec->createScreen);
        // Only the generic form is driven here; a kind with a creation screen
        // of its own is created end to end by that screen's suite.
        const bool creatable = offersCreate && spec->createScreen == CreateScreen::genericForm;
        // A kind without demo records still shows the rest of its row; it fails at the end.
        const bool demoRecords = !list->card()->rows().isEmpty();
        QVERIFY2(demoRecords || creatable, "the demo data has no record of this kind");
        if (demoRecords) {
            _searchFirstRow(plan, list);
            if (QTest::currentTestFailed())
                return;
        }

        QCOMPARE(writeControls(list).contains(u"create"_qs), offersCreate);
        for (const ActionSpec &action : spec->listActions)
            QVERIFY2(writeControls(list).contains(u"listAction."_qs + action.path),
                     qPrintable(u"no button for "_qs + action.path));

        // The record made here lives its life first: its edit, its actions, its deletion.
        if (creatable) {
            ResourceDetailScreen *detail = _create(*spec, plan, plan.typed, list, marker);
            if (QTest::currentTestFailed())
                return;
            if (plan.edit) {
                _edit(*spec, plan, detail, marker);
                if (QTest::currentTestFailed())
                    return;
            }
            for (const Subject &subject : plan.subjects)
                if (!subject.choose && subject.form.is_null()) {
                    _runSteps(detail, *spec, subject.steps);
                    if (QTest::currentTestFailed())
                        return;
                }
            if (spec->deletable(detail->row())) {
                _delete(detail, list);
                if (QTest::currentTestFailed())
                    return;
            }
        }

        // Further records made through the form in another way.
        for (const Subject &subject : plan.subjects) {
            if (subject.form.is_null())
                continue;
            list = _openList(*_owner.state, *spec);
            QTRY_VERIFY_WITH_TIMEOUT(loaded(list->loader()), patience);
            Json typed = plan.typed;
            typed.update(subject.form);
            ResourceDetailScreen *detail = _create(*spec, plan, typed, list, marker + u'b');
            if (QTest::currentTestFailed())
                return;
            _runSteps(detail, *spec, subject.steps);
            if (QTest::currentTestFailed())
                return;
        }

        // Demo records in the state an action needs.
        for (const Subject &subject : plan.subjects) {
            if (!subject.choose)
                continue;
            const std::optional<Json> row = subject.choose(unwrap(all(_owner.state->api(), spec->path)));
            QVERIFY2(row, qPrintable(QStringLiteral("no demo record for \"%1\"").arg(QLatin1String(subject.steps.first().action))));
            auto *detail = new ResourceDetailScreen(*_owner.state, *spec, *row);
            _stack->setRoot(detail);
            _runSteps(detail, *spec, subject.steps);
            if (QTest::currentTestFailed())
                return;
        }

        // The collection's own actions, from the list page.
        for (const ListStep &step : plan.listSteps) {
            list = _openList(*_owner.state, *spec);
            QTRY_VERIFY_WITH_TIMEOUT(loaded(list->loader()), patience);
            const ActionSpec *action = nullptr;
            for (const ActionSpec &candidate : spec->listActions)
                if (candidate.path == QLatin1String(step.path))
                    action = &candidate;
            QVERIFY2(action, step.path);
            _forgetMessage();
            QVERIFY2(press(list, u"listAction."_qs + action->path), step.path);
            if (!action->fields.isEmpty()) {
                QWidget *sheet = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((sheet = live(&_window, u"promptSheet"_qs)), patience);
                _fillError.clear();
                _fill(sheet, action->fields, step.answers, {});
                QVERIFY2(_fillError.isEmpty(), qPrintable(u"could not fill "_qs + _fillError));
                QVERIFY(press(sheet, u"submit"_qs));
            } else if (action->confirm || action->danger) {
                QTRY_VERIFY_WITH_TIMEOUT(openConfirmation(), patience);
                answer(openConfirmation(), true);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(MessageBar::current(&_window), qPrintable(step.path + u": no answer"_qs), patience);
            QVERIFY2(MessageBar::current(&_window)->kind() == MessageBar::Kind::Done,
                     qPrintable(QStringLiteral("%1 refused: %2").arg(QLatin1String(step.path), _message())));
            const QString missing = step.check(_owner.state->api());
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.path), missing)));
        }
        QVERIFY2(demoRecords, "the demo data has no record of this kind (everything else of the row passed)");
    }

    // Adding someone who already has an account invites them; someone new
    // gets an account and a password shown once.
    void teamInvitationAndNewMember()
    {
        const ResourceSpec &spec = *findResourceSpec(u"team"_qs);
        for (const auto &[email, invited] : {std::pair{"partner@quibelar.test", true}, std::pair{"new.hand@example.test", false}}) {
            ResourceListScreen *list = _openList(*_owner.state, spec);
            QTRY_VERIFY_WITH_TIMEOUT(loaded(list->loader()), patience);
            QVERIFY(press(list, u"create"_qs));
            ResourceFormScreen *form = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((form = _top<ResourceFormScreen>()) && pickersLoaded(form), patience);
            QVERIFY(setInput(form, u"email"_qs, email));
            QVERIFY(press(form, u"save"_qs));
            QTRY_VERIFY2_WITH_TIMEOUT(openNotice(), qPrintable(u"no notice: "_qs + _message()), patience);
            QDialog *notice = openNotice();
            const QString text = notice->findChild<ThemedLabel *>(u"noticeText"_qs)->text();
            const QPointer<QLineEdit> password = notice->findChild<QLineEdit *>(u"noticeValue"_qs);
            if (invited) {
                QVERIFY2(text.contains(u"invitation"), qPrintable(text));
                QVERIFY(!password);
            } else {
                QVERIFY2(text.contains(u"Temporary password"), qPrintable(text));
                QVERIFY(password && password->text().size() >= 10);
                const QString shownOnce = password->text();
                notice->accept();
                QTRY_VERIFY_WITH_TIMEOUT(_top<ResourceListScreen>() == list, patience);
                // The box is emptied once closed; the new member signs in with what it showed.
                QVERIFY(password.isNull() || password->text().isEmpty());
                Session member;
                QVERIFY(_signIn(member, u"member"_qs, QString::fromLatin1(email), shownOnce));
                continue;
            }
            notice->accept();
            QTRY_VERIFY_WITH_TIMEOUT(_top<ResourceListScreen>() == list, patience);
        }
    }

    void viewerSeesNoWriteControl_data()
    {
        everyKindEndToEnd_data();
    }

    void viewerSeesNoWriteControl()
    {
        QFETCH(const ResourceSpec *, spec);
        AppState &viewer = *_viewer.state;
        ResourceListScreen *list = _openList(viewer, *spec);
        if (spec->adminOnly) {
            // Refused by the service, and the refusal is what the page shows.
            const std::optional<ApiException> refusal = failureOf(viewer.api().get(spec->path));
            QVERIFY(refusal);
            QCOMPARE(refusal->status, 403);
            QTRY_VERIFY_WITH_TIMEOUT(list->loader()->state() == Loader::State::Failed, patience);
            bool told = false;
            for (EmptyState *state : list->findChildren<EmptyState *>())
                told |= state->isVisibleTo(&_window) && state->text().contains(refusal->message);
            QVERIFY2(told, qPrintable(u"the page does not show: "_qs + refusal->message));
            QVERIFY(writeControls(list).isEmpty());
            return;
        }
        QTRY_VERIFY2_WITH_TIMEOUT(loaded(list->loader()) && list->card(), qPrintable(_message()), patience);
        QVERIFY2(writeControls(list).isEmpty(), qPrintable(writeControls(list).join(u", ")));
        QVERIFY2(!list->card()->rows().isEmpty(), "the viewer sees no record of this kind");
        ResourceDetailScreen *detail = _openFromList(list, list->card()->rows().first()["id"]);
        QVERIFY(detail);
        QTRY_VERIFY2_WITH_TIMEOUT(loaded(detail->loader()), qPrintable(_message()), patience);
        QVERIFY2(writeControls(detail).isEmpty(), qPrintable(writeControls(detail).join(u", ")));
    }
};

QTEST_MAIN(TestCatalogueE2e)
#include "tst_catalogue_e2e.moc"
