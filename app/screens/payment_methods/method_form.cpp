/*
 * Builds an editable form from a payment method's field descriptions and posts the result. Each
 * field goes through _input to a builder that makes the widget, fills it from _values and connects
 * its change signal back to _values, so body() reads that one state and not the widgets. The
 * builders also register their widgets with _stop in display order, and both Tab and Enter follow
 * that list. body() serves the save as well as the check for unsaved changes, and renewed() hands
 * _values and _startBody to a fresh copy.
 */
#include "method_form.h"

#include "components/busy.h"
#include "components/choice_box.h"
#include "components/column_grid.h"
#include "components/form_send.h"
#include "components/keyboard.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/text_field.h"
#include "components/three_line_box.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/resources/resource_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Paired with bankAccountParts by index. The array below takes its size from there, and a list
// that is too short still compiles with a null label, so a new part needs its entry here too. The
// texts are only marked for translation and go through tr() in _accountCard; their context has to
// stay the class name for that lookup to match.
struct AccountPartLabel {
    const char *label;
    bool leftToRight;
};

// The labels of bankAccountParts, in the same order.
constexpr std::array<AccountPartLabel, bankAccountParts.size()> accountPartLabels{{
    {QT_TRANSLATE_NOOP("MethodForm", "Bank name"), false},
    {QT_TRANSLATE_NOOP("MethodForm", "Account name"), false},
    {QT_TRANSLATE_NOOP("MethodForm", "Account number"), true},
    {QT_TRANSLATE_NOOP("MethodForm", "IBAN"), true},
    {QT_TRANSLATE_NOOP("MethodForm", "SWIFT"), true},
    {QT_TRANSLATE_NOOP("MethodForm", "Currency"), true},
}};

bool leftToRight(const Json &field)
{
    return json::member(field, "ltr") == true;
}

// A caption over an input, as TextField shows its own.
QWidget *labelled(const QString &label, QWidget *input)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new ThemedLabel(label, {.weight = 500});
    caption->setBuddy(input);
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addWidget(input);
    input->setAccessibleName(label);
    return box;
}

QFrame *card()
{
    auto *frame = new QFrame;
    frame->setProperty("card", true);
    return frame;
}

} // namespace

// `method` is copied and not moved, because the same call also reads it for the initial values and
// the order in which arguments are evaluated is not fixed.
MethodForm::MethodForm(AppState &state, Json method, QWidget *parent)
    : MethodForm(state, method, MethodValues::initial(method, state.lang()), Json(), parent)
{
}

MethodForm::MethodForm(AppState &state, Json method, MethodValues values, Json startBody, QWidget *parent)
    : QWidget(parent), _state(state), _method(std::move(method)), _fields(methodFields(_method)),
      _values(std::move(values)), _startBody(std::move(startBody)), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("methodForm"));
    // A null start body means a newly opened form, whose present body becomes the one to compare
    // with; renewed() passes the old one, so earlier edits still count as changes. body() can run
    // this early since it reads just _method, _fields and _values, which are initialised by now.
    if (_startBody.is_null())
        _startBody = body();

    auto *panel = card();
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (const Json &field : _fields)
        column->addWidget(_input(field));

    _enabled = new QCheckBox(tr("Enabled"));
    _enabled->setObjectName(QStringLiteral("enabled"));
    _enabled->setAccessibleName(_enabled->text());
    _enabled->setChecked(_values.enabled);
    connect(_enabled, &QCheckBox::toggled, this, [this](bool on) { _values.enabled = on; });
    column->addWidget(_enabled);
    _stop(_enabled);

    auto *footer = new QWidget;
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    _save = new BusyButton(_busy);
    _save->setObjectName(QStringLiteral("save"));
    _save->setText(tr("Save"));
    _save->setAccessibleName(_save->text());
    _save->setProperty("kind", "primary");
    _save->setMinimumWidth(140);
    connect(_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    footerRow->addWidget(_save);
    _stop(_save);

    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // With this context the key works only while the focus is in the form or one of its children,
    // not across the whole window.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { QCoro::connect(save(), this, [] {}); });
    auto *leaveKey = new QShortcut(QKeySequence::Cancel, this);
    leaveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leaveKey, &QShortcut::activated, this, &MethodForm::_leave);

    const QString explanation =
        isHostedMethod(_method) ? tr("Details are stored encrypted and not shown again. Re-enter them to change.")
                                : tr("The customer transfers and sends the reference; you confirm receipt");
    auto *page = new AppPage({.title = _state.t(json::member(_method, "name")),
                              .subtitle = explanation,
                              .children = {panel, footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Comes last because setTabOrder links only widgets of the same window, which the inputs share
    // once the page is in the layout.
    _chainTabs();
}

QString MethodForm::_labelOf(const Json &field) const
{
    const QString label = _state.t(json::member(field, "label"));
    return json::member(field, "required") == true ? label + QStringLiteral(" *") : label;
}

QWidget *MethodForm::_input(const Json &field)
{
    // There is no default, so a compiler can warn here when a field type is added without a
    // builder.
    switch (methodFieldType(field)) {
    case MethodFieldType::Select:
        return _select(field);
    case MethodFieldType::Accounts:
        return _accounts(field);
    case MethodFieldType::Secret:
        return _secret(field);
    case MethodFieldType::Textarea:
        return _longText(field);
    case MethodFieldType::Text:
        break;
    }
    return _lineText(field);
}

QWidget *MethodForm::_select(const Json &field)
{
    const QString key = methodFieldKey(field);
    QList<Json> options;
    if (const Json &listed = json::member(field, "options"); listed.is_array())
        for (const Json &option : listed)
            options << option;
    // A saved value the service no longer lists stays chosen until changed.
    const Json chosen = _values.choices.value(key);
    // With options a and b and a saved c, the list becomes c, a, b and index 0 is chosen. With no
    // options and nothing saved, it holds just the empty text from MethodValues::initial. Either
    // way indexOf below finds a match.
    if (!options.contains(chosen))
        options.prepend(chosen);

    QStringList labels;
    for (const Json &option : std::as_const(options))
        labels << json::text(option);
    auto *box = new ChoiceBox(key, _labelOf(field));
    box->setChoices(labels, int(options.indexOf(chosen)));
    // The options are captured together with any prepended value, so a label's index is also its
    // option's index. The service's own Json value is stored, not the label, so a number stays a
    // number.
    connect(box, &ChoiceBox::chosen, this, [this, key, options](int index) {
        if (index >= 0 && index < options.size())
            _values.choices[key] = options[index];
    });
    _stop(box);
    return labelled(_labelOf(field), box);
}

QWidget *MethodForm::_accounts(const Json &field)
{
    const QString key = methodFieldKey(field);
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ThemedLabel(_labelOf(field), {.weight = 500}));

    auto *cards = new QVBoxLayout;
    cards->setSpacing(10);
    for (qsizetype index = 0; index < _values.accounts.value(key).size(); ++index)
        cards->addWidget(_accountCard(key, index));
    column->addLayout(cards);

    auto *add = pageButton(key + QStringLiteral("_add"), tr("Add bank account"), QStringLiteral("add"));
    connect(add, &QPushButton::clicked, this, [this, key, cards, add] { _addAccount(key, cards, add); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch();
    column->addLayout(addRow);
    _stop(add);
    return section;
}

QWidget *MethodForm::_accountCard(const QString &key, qsizetype index)
{
    auto *frame = card();
    frame->setObjectName(QStringLiteral("%1_%2").arg(key).arg(index + 1));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    const QString title = tr("Bank account %1").arg(ltr(QString::number(index + 1)));
    frame->setAccessibleName(title);
    column->addWidget(new ThemedLabel(title, {.color = &ThemeColors::muted, .size = 12, .weight = 600}));
    auto *grid = new FormGrid({}, 220);
    for (std::size_t part = 0; part < bankAccountParts.size(); ++part) {
        const QString name = QString::fromLatin1(bankAccountParts[part]);
        auto *input = new TextField(name, tr(accountPartLabels[part].label));
        input->setText(_values.accounts[key][index].value(name));
        if (accountPartLabels[part].leftToRight)
            input->setLeftToRight();
        // The handler finds its account by key and index at each change instead of keeping a
        // reference, which appending an account could leave dangling. The index stays right
        // because accounts are only added at the end.
        connect(input->edit(), &QLineEdit::textChanged, this,
                [this, key, index, name](const QString &text) { _values.accounts[key][index][name] = text; });
        grid->addField(input);
        _stop(input->edit());
    }
    column->addWidget(grid);
    return frame;
}

QWidget *MethodForm::_secret(const Json &field)
{
    const QString key = methodFieldKey(field);
    auto *input = new TextField(key, _labelOf(field));
    // Empty in a newly opened form, since MethodValues::initial does not take over a secret; after
    // renewed() it holds what was typed.
    input->setText(_values.texts.value(key));
    input->makePassword(tr("Show"));
    input->setLeftToRight();
    if (json::member(_method, "configured") == true)
        input->setNote(tr("Leave empty to keep the saved value"));
    connect(input->edit(), &QLineEdit::textChanged, this, [this, key](const QString &text) { _values.texts[key] = text; });
    _stop(input->edit());
    // The eye that shows the typing is a stop of its own, right after it.
    for (QToolButton *eye : input->edit()->findChildren<QToolButton *>())
        if (eye->focusPolicy() & Qt::TabFocus)
            _stop(eye);
    return input;
}

QWidget *MethodForm::_longText(const Json &field)
{
    const QString key = methodFieldKey(field);
    auto *box = new ThreeLineBox(_values.texts.value(key));
    box->setObjectName(key);
    box->setLeftToRight(leftToRight(field));
    connect(box, &QPlainTextEdit::textChanged, this, [this, key, box] { _values.texts[key] = box->toPlainText(); });
    _stop(box);
    return labelled(_labelOf(field), box);
}

QWidget *MethodForm::_lineText(const Json &field)
{
    const QString key = methodFieldKey(field);
    auto *input = new TextField(key, _labelOf(field));
    input->setText(_values.texts.value(key));
    if (leftToRight(field))
        input->setLeftToRight();
    connect(input->edit(), &QLineEdit::textChanged, this, [this, key](const QString &text) { _values.texts[key] = text; });
    _stop(input->edit());
    return input;
}

void MethodForm::_addAccount(const QString &key, QBoxLayout *cards, QPushButton *add)
{
    // Has to precede _accountCard, which reads the entry at its index.
    _values.accounts[key].append(BankAccount{});
    // The new card's inputs go where it shows: just before its "Add" button.
    const qsizetype at = _stops.indexOf(add);
    const QList<QPointer<QWidget>> after = _stops.mid(at);
    // With one card of six inputs at stops 0 to 5 and "Add" at 6, the list is cut to 6, the new
    // card registers its inputs as 6 to 11, and "Add" returns at 12 with the rest behind it.
    _stops.resize(at);
    QWidget *added = _accountCard(key, _values.accounts[key].size() - 1);
    _stops << after;
    cards->addWidget(added);
    // Shown now rather than when the layout gets to it, so the keyboard can
    // go into it at once.
    added->show();
    _chainTabs();
    focusFirstIn(added);
}

void MethodForm::_stop(QWidget *widget)
{
    _stops << widget;
}

void MethodForm::_chainTabs()
{
    // Links each neighbouring pair; a pair with a deleted widget, whose QPointer is null, is
    // skipped.
    for (qsizetype i = 1; i < _stops.size(); ++i)
        if (_stops[i - 1] && _stops[i])
            QWidget::setTabOrder(_stops[i - 1], _stops[i]);
}

// Looks up the focused widget among the stops and moves to the next one that isField accepts.
// After the last such stop, or when the focus is on no stop and `at` is -1, the loop moves nothing
// and the form saves. Enter with a modifier such as Ctrl goes to the base class; the keypad flag
// is masked out so that both Enter keys act alike.
void MethodForm::keyPressEvent(QKeyEvent *event)
{
    // Inputs let Enter pass on to here; multi-line ones keep it for new lines.
    if (!isEnterKey(event) || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const qsizetype at = _stops.indexOf(focusWidget());
    for (qsizetype i = at + 1; at >= 0 && i < _stops.size(); ++i)
        if (_stops[i] && isField(_stops[i])) {
            _stops[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    // Going through click() and not save() means that a disabled button ignores Enter as well.
    _save->click();
}

Json MethodForm::body() const
{
    Json body = Json::object();
    body["kind"] = "payment";
    body["driver"] = json::member(_method, "code");
    body["config"] = _values.config(_fields);
    body["is_active"] = _values.enabled;
    return body;
}

bool MethodForm::saving() const
{
    return _busy->busy();
}

QCoro::Task<> MethodForm::save()
{
    // The body is taken once, here, and captured by value, so edits made while the request runs do
    // not reach it.
    const FormRequest request = [this, sent = body()] { return _state.api().post(QStringLiteral("integrations"), sent); };
    if (co_await sendFromForm(this, *_busy, request))
        closeFormPage(this);
}

void MethodForm::_leave()
{
    // Going back asks this form (confirmLeave) before it closes.
    if (PageStack *stack = PageStack::of(this))
        stack->goBack();
}

QCoro::Task<bool> MethodForm::confirmLeave()
{
    // Compares what would be sent, not the keystrokes: an edit undone by hand, or a space added
    // after a text, gives the same body because texts are trimmed, and the form closes without
    // asking.
    if (body() == _startBody)
        co_return true;
    co_return co_await askDiscard(this);
}

QWidget *MethodForm::renewed()
{
    // The private constructor takes the current values and the first body, so the edits survive
    // and the copy still asks about them before it is left.
    auto *copy = new MethodForm(_state, _method, _values, _startBody, nullptr);
    carryInput(this, copy);
    return copy;
}
