/*
 * Gathers a landed cost for posted purchase bills and sends it to the service as one request. The
 * inputs write into the entries as they change, and saving builds the body from the entries alone,
 * so a renewed form needs just those and the bills already loaded. One table of payment sources
 * drives the segmented choice, the pickers and the body's member. The bills are asked for at
 * construction; their column shows a spinner until the answer comes and is then rebuilt.
 */
#include "landed_cost_form.h"

#include "components/busy.h"
#include "components/column_grid.h"
#include "components/date_field.h"
#include "components/form_send.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/panel.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "records/resource_spec.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/resources/field_input.h"
#include "screens/resources/form_values.h"
#include "screens/resources/ref_source.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Where the cost was paid from, and the member that names it in the body.
struct Source {
    QString value;
    const char *choice;  // the payment choice's label
    const char *picker;  // the record picker's label
    const char *member;
    RefSpec ref;
};

// Built once, on the first call, and kept from then on, so references into the list stay valid.
// The labels are only marked for translation here and go through tr() when a form is built; a
// stored translation would keep the first language after a switch.
const QList<Source> &sources()
{
    static const QList<Source> all{
        {QStringLiteral("box"), QT_TRANSLATE_NOOP("LandedCostForm", "Paid from cash box"),
         QT_TRANSLATE_NOOP("LandedCostForm", "Cash box"), "cash_box_id", _cashBoxes()},
        {QStringLiteral("contact"), QT_TRANSLATE_NOOP("LandedCostForm", "Owed to supplier"),
         QT_TRANSLATE_NOOP("LandedCostForm", "Supplier"), "contact_id", _suppliers()},
        // Group accounts only sum their children: nothing can be posted to them.
        {QStringLiteral("account"), QT_TRANSLATE_NOOP("LandedCostForm", "Credit account"),
         QT_TRANSLATE_NOOP("LandedCostForm", "Credit account"), "credit_account_id",
         RefSpec{.resource = QStringLiteral("accounts"),
                 .local = true,
                 .where = [](const Json &row) { return !isTrue(json::member(row, "is_group")); }}},
    };
    return all;
}

// An unknown name falls back to the first source, the cash box, so callers get a valid reference
// and need no check.
const Source &sourceNamed(const QString &value)
{
    for (const Source &source : sources())
        if (source.value == value)
            return source;
    return sources().first();
}

// An input under its label, in the look of the text fields beside it.
QWidget *labelled(const QString &label, QWidget *input)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ThemedLabel(label, {.weight = 500}));
    column->addWidget(input);
    return holder;
}

} // namespace

// Removes the id before adding it, so a bill checked twice is held once. With 5 and 9 checked,
// unchecking 5 and checking it again gives 9, 5.
void LandedCostEntries::toggleBill(const Json &id, bool checked)
{
    billIds.removeAll(id);
    if (checked)
        billIds.append(id);
}

// Checks everything before it builds anything, so a body is never half filled. The pick of the
// current source is the one that counts: with "contact" as the source and only a cash box picked,
// the lookup gives null and there is no body.
std::optional<Json> LandedCostEntries::body() const
{
    const double value = previewNumber(Json(amount));
    const Json picked = chosen.value(source);
    if (value <= 0 || billIds.isEmpty() || picked.is_null())
        return std::nullopt;
    Json body = Json::object();
    body["date"] = date;
    body["method"] = method;
    body["amount"] = bodyNumber(value);
    // The table turns the source into its member: "account" with 12 picked gives
    // "credit_account_id": 12. Just one of the three members is sent, even when other sources have
    // picks of their own.
    body[sourceNamed(source).member] = picked;
    Json ids = Json::array();
    for (const Json &id : billIds)
        ids.push_back(id);
    body["invoice_ids"] = std::move(ids);
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        body["notes"] = trimmed;
    return body;
}

LandedCostForm::LandedCostForm(AppState &state, QWidget *parent)
    : LandedCostForm(state, LandedCostEntries{.date = today()}, std::nullopt, parent)
{
}

// New and renewed forms both end up here. The entries must be in place before _choices() runs,
// since the inputs take their first values from them.
LandedCostForm::LandedCostForm(AppState &state, LandedCostEntries entries, std::optional<QList<Json>> bills,
                               QWidget *parent)
    : QWidget(parent), _state(state), _entries(std::move(entries)), _bills(std::move(bills)), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("landedCostForm"));

    auto *hint = new ThemedLabel(tr("Record freight, customs and clearing costs against posted purchase bills; they are "
                                    "spread over the bills' items and raise their cost. The share of goods already sold "
                                    "goes to cost of sales."),
                                 {.color = &ThemeColors::muted});
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);

    auto *billsContent = new QWidget;
    _billsColumn = new QVBoxLayout(billsContent);
    _billsColumn->setContentsMargins(0, 0, 0, 0);
    _billsColumn->setSpacing(2);
    auto *billsPanel = new Panel({.icon = QStringLiteral("receipt_long"), .title = tr("Purchase bills"), .child = billsContent});
    billsPanel->setObjectName(QStringLiteral("purchaseBills"));

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    auto *save = new BusyButton(_busy);
    save->setObjectName(QStringLiteral("save"));
    save->setText(tr("Save and post"));
    save->setAccessibleName(save->text());
    save->setProperty("kind", "primary");
    save->setMinimumWidth(160);
    connect(save, &QPushButton::clicked, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    footerRow->addWidget(save);
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(this->save(), this, [] {}); });
    // Nothing typed here is kept once the form is left, so leaving asks nothing.
    auto *leaveKey = new QShortcut(QKeySequence::Cancel, this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->goBack();
    });

    auto *page = new AppPage({.title = tr("New landed cost"), .children = {hint, _choices(), billsPanel, footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // Bills carried over from the form being replaced are shown at once. If that form was still
    // waiting it had none to pass on, and this one asks for itself.
    if (_bills)
        _showBills();
    else
        QCoro::connect(_loadBills(), this, [] {});
}

QWidget *LandedCostForm::_choices()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *date = new DateField(tr("Date"), _entries.date, [this](const QString &picked) { _entries.date = picked; });
    date->setObjectName(QStringLiteral("date"));
    auto *amount = new TextField(QStringLiteral("amount"), tr("Amount"));
    amount->setText(_entries.amount);
    amount->setLeftToRight();
    amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(amount->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _entries.amount = text; });
    column->addWidget(new FormGrid({labelled(tr("Date"), date), amount}, 300));

    auto *method = new SegmentedChoice(QStringLiteral("method"),
                                       {{QStringLiteral("value"), tr("By value")}, {QStringLiteral("qty"), tr("By quantity")}},
                                       _entries.method);
    connect(method, &SegmentedChoice::chosen, this, [this](const QString &value) { _entries.method = value; });
    column->addWidget(labelled(tr("Allocation"), method));

    QList<SegmentedChoice::Choice> paidBy;
    for (const Source &source : sources())
        paidBy.append({source.value, tr(source.choice)});
    auto *paid = new SegmentedChoice(QStringLiteral("source"), paidBy, _entries.source);
    column->addWidget(paid);
    for (const Source &source : sources()) {
        QWidget *picker = _sourcePicker(source.value);
        _pickers.insert(source.value, picker);
        column->addWidget(picker);
        // Set after the picker is in the layout: by then it has a parent, and showing a widget
        // without one would open it as a window of its own.
        picker->setVisible(source.value == _entries.source);
    }
    connect(paid, &SegmentedChoice::chosen, this, [this](const QString &value) {
        _entries.source = value;
        for (auto picker = _pickers.cbegin(); picker != _pickers.cend(); ++picker)
            picker.value()->setVisible(picker.key() == value);
    });

    auto *note = new TextField(QStringLiteral("note"), tr("Note"));
    note->setText(_entries.note);
    connect(note->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { _entries.note = text; });
    column->addWidget(note);

    auto *panel = new Panel({.icon = QStringLiteral("local_shipping"), .title = tr("Landed cost"), .child = content});
    panel->setObjectName(QStringLiteral("landedCostChoices"));
    return panel;
}

// Returns the holder with the caption, not the bare picker, so hiding it hides the label too. The
// pick is stored under this picker's own source, whichever source is current.
QWidget *LandedCostForm::_sourcePicker(const QString &value)
{
    const Source &source = sourceNamed(value);
    auto *picker = new RefPicker(_state, source.ref, tr(source.picker), _entries.chosen.value(value),
                                 [this, value](const Json &id) { _entries.chosen.insert(value, id); });
    picker->setObjectName(u"picker_" + value);
    QWidget *captionedPicker = labelled(tr(source.picker), picker);
    captionedPicker->setObjectName(u"paidFrom_" + value);
    return captionedPicker;
}

// Runs at once up to the request, so the spinner is in place before the constructor returns. A
// failed request shows its error and leaves the list empty, which ends the loading state and puts
// the empty state where the spinner was.
QCoro::Task<> LandedCostForm::_loadBills()
{
    _showBills();
    // The form can be destroyed while the request is under way. The pointer turns null then, so it
    // has to be checked after the wait before any member is touched.
    const QPointer<LandedCostForm> self(this);
    QList<Json> bills;
    Json query = Json::object();
    query["kind"] = "purchase_bill";
    query["status"] = "posted";
    query["per_page"] = "200";
    try {
        bills = unwrap(co_await _state.api().get(QStringLiteral("invoices"), std::move(query)));
    } catch (...) {
        if (self)
            showError(this, std::current_exception());
    }
    if (!self)
        co_return;
    _bills = std::move(bills);
    _showBills();
}

// Rebuilds the column from scratch for one of three states: no list yet, an empty list, or a line
// for each bill. Checks survive this because the lines read them from the entries.
void LandedCostForm::_showBills()
{
    // Taking an item out of a layout hands it to the caller and leaves its widget alive in the
    // parent, so both are deleted here.
    while (QLayoutItem *item = _billsColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!_bills) {
        auto *spinner = new Spinner(28);
        spinner->setObjectName(QStringLiteral("billsLoading"));
        _billsColumn->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (_bills->isEmpty()) {
        auto *empty = new EmptyState(QStringLiteral("receipt_long"));
        empty->setObjectName(QStringLiteral("noBills"));
        _billsColumn->addWidget(empty);
        return;
    }
    for (const Json &bill : std::as_const(*_bills))
        _billsColumn->addWidget(_billLine(bill));
}

QWidget *LandedCostForm::_billLine(const Json &bill)
{
    const Json &id = json::member(bill, "id");
    const Json &contact = json::member(bill, "contact");
    const QString contactName = contact.is_object() ? _state.t(json::member(contact, "name")) : QString();
    const QString title = ltr(json::text(json::member(bill, "number"))) + QStringLiteral(" · ") + contactName;
    // Keeps what stands before the first T, which drops a time part; a date without one stays
    // whole.
    const QString date = json::text(json::member(bill, "date")).section(u'T', 0, 0);
    const QString total = money(json::member(bill, "total")) + u' ' + json::text(json::member(bill, "currency"));

    auto *line = new QWidget;
    line->setObjectName(u"bill_" + json::text(id));
    auto *column = new QVBoxLayout(line);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto *check = new QCheckBox(title);
    check->setObjectName(QStringLiteral("billCheck"));
    check->setAccessibleName(title);
    // Set before the signal is connected: otherwise restoring a check would run toggleBill and
    // move the bill to the end of the order.
    check->setChecked(_entries.billIds.contains(id));
    connect(check, &QCheckBox::toggled, this, [this, id](bool checked) { _entries.toggleBill(id, checked); });
    column->addWidget(check);
    auto *subtitle = new Sub(ltr(date) + QStringLiteral(" · ") + ltr(total.trimmed()));
    subtitle->setObjectName(QStringLiteral("billSubtitle"));
    // Under the check line's text, past its box, on whichever side the box is.
    auto *under = new QHBoxLayout;
    under->setContentsMargins(0, 0, 0, 0);
    // With an indicator 16 wide the text starts 24 in, and the row mirrors itself in a
    // right-to-left layout.
    under->addSpacing(check->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8);
    under->addWidget(subtitle, 1);
    column->addLayout(under);
    return line;
}

QCoro::Task<> LandedCostForm::save()
{
    const std::optional<Json> body = _entries.body();
    if (!body) {
        showError(this, tr("Enter the amount, choose a cash box or account and at least one purchase bill"));
        co_return;
    }
    // The request has its own copy of the body, so typing while it is under way does not change
    // what is sent.
    const FormRequest request = [this, sent = *body] { return _state.api().post(QStringLiteral("landed-costs"), sent); };
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}

// The entries and bills are copied, so the new form relies on nothing this one owns. It has no
// parent; placing it is up to the caller.
QWidget *LandedCostForm::renewed()
{
    return new LandedCostForm(_state, _entries, _bills, nullptr);
}
