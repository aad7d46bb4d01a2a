/*
 * Shows the companies and invitations a user can choose from, and the form that creates another
 * company. The list screen keeps its pages in a stack and rebuilds all its cards from the app
 * state whenever that state reports a change, so actions on a card go to the state and don't edit
 * the list themselves. The creation form is pushed on the same stack, waits for the templates to
 * load before it builds its fields, and pops itself once the company exists. Work that waits for
 * the service can outlive the widget that started it, so those coroutines check guarded pointers
 * before touching widgets again.
 */
#include "company_screen.h"

#include "components/chip.h"
#include "components/flow_layout.h"
#include "components/initials.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "l10n/language.h"
#include "theme/icons.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int cardGap = 8;
constexpr int floatingMargin = 24;

// An invitation stands out from the companies on the primary colour's tint.
class TintedCard : public QFrame {
public:
    // The card has no layout or content of its own; _invitationCard fills it.
    explicit TintedCard(QWidget *parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemeColors &colors = QuibelTheme::current().colors;
        painter.setBrush(colors.primarySoft);
        painter.setPen(QPen(tint(colors.primary, 0.30), 1));
        const qreal radius = ThemeShapes::cardRadius;
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the outline inside
        // the card: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// The label is also the accessible name. `primary` only sets the "kind" property; no colours are
// chosen here.
QPushButton *textButton(const QString &objectName, const QString &label, QWidget *parent, bool primary = false)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    if (primary)
        button->setProperty("kind", "primary");
    return button;
}

// Gives 0 when the id is missing or isn't an integer, a text such as "12" included.
qint64 idOf(const Json &record)
{
    const Json &id = json::member(record, "id");
    return id.is_number_integer() ? id.get<qint64>() : 0;
}

// Repacks the list as one JSON array, because the loader's builder takes a single Json. `state` is
// held by reference across the wait and must outlive it.
QCoro::Task<Json> loadTemplates(AppState &state)
{
    Json list = Json::array();
    for (const Json &entry : co_await state.templates())
        list.push_back(entry);
    co_return list;
}

} // namespace

// The built-in roles are matched exactly, then anything starting with "role:" counts as custom, so
// "role:12" reads "Custom role" and its suffix isn't shown.
QString CompanyScreen::roleLabel(const QString &role)
{
    if (role == u"owner")
        return tr("Owner");
    if (role == u"admin")
        return tr("Administrator");
    if (role == u"accountant")
        return tr("Accountant");
    if (role == u"cashier")
        return tr("Cashier");
    if (role == u"viewer")
        return tr("Viewer");
    if (role.startsWith(u"role:"))
        return tr("Custom role");
    // A role this version does not know yet: as the service calls it.
    return ltr(role);
}

CompanyScreen::CompanyScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _stack(new PageStack(this))
{
    setObjectName(QStringLiteral("companyScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_stack);
    // _listPage() creates the _list layout that _showLists fills, so it has to run before the
    // first _showLists below.
    _stack->setRoot(_listPage());
    setFocusProxy(_stack);

    connect(&_state, &AppState::changed, this, &CompanyScreen::_showLists);
    _showLists();
    // Fresh lists from the service; without a connection the stored ones stay.
    [](AppState &appState) -> QCoro::Task<> {
        // Nobody awaits this task, and it may still be running after the screen is gone. The
        // lambda therefore captures nothing and takes the state as a parameter: a capture would
        // die with the temporary lambda at the first suspension. An exception has no one to go to,
        // so it ends here.
        try {
            co_await appState.refreshCompanies();
        } catch (...) {
        }
    }(_state);
}

// Builds the root page and points _signOutButton, _list, _page and _newCompany at its new widgets.
// The list comes out empty; the caller has to run _showLists afterwards.
QWidget *CompanyScreen::_listPage()
{
    _signOutButton = iconButton(QStringLiteral("logout"), tr("Sign out"));
    _signOutButton->setObjectName(QStringLiteral("signOut"));
    connect(_signOutButton, &QToolButton::clicked, this, [this] { _signOut(); });

    auto *lists = new QWidget;
    _list = new QVBoxLayout(lists);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(cardGap);
    _page = new AppPage({.title = tr("Choose a company"), .actions = {_signOutButton}, .children = {lists}});
    _page->setObjectName(QStringLiteral("companyList"));

    // A child of the page but in none of its layouts, so that it can float; its position comes
    // from _placeNewCompanyButton alone.
    _newCompany = textButton(QStringLiteral("newCompany"), tr("New company"), _page, true);
    _newCompany->setIcon(Icons::icon(QStringLiteral("add"), &ThemeColors::onPrimary));
    _newCompany->setIconSize(QSize(20, 20));
    connect(_newCompany, &QPushButton::clicked, this, [this] { _openNewCompany(); });
    // Installed once the button exists, because the filter places it on the page's next resize.
    _page->installEventFilter(this);
    return _page;
}

// Follows the page's size and direction to keep the floating button in its corner. The event isn't
// consumed, so the page still handles it.
bool CompanyScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _page && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        _placeNewCompanyButton();
    return QWidget::eventFilter(watched, event);
}

void CompanyScreen::_placeNewCompanyButton()
{
    // Floating over the list, at the bottom of the end edge.
    const QSize size = _newCompany->sizeHint().expandedTo(QSize(0, 52));
    // Worked out for left-to-right: on a page of 400 by 800 a button of 160 by 52 lands at x 216,
    // y 724. visualRect then mirrors it for right-to-left, which puts x at 24.
    QRect box(QPoint(_page->width() - size.width() - floatingMargin, _page->height() - size.height() - floatingMargin),
              size);
    _newCompany->setGeometry(QStyle::visualRect(layoutDirection(), _page->rect(), box));
    // Cards added later must not cover the button, so it goes back on top.
    _newCompany->raise();
}

// Throws away all cards and builds them again from the state, invitations first. It runs on each
// change of the state, so no pointer to a card may be kept past one without a guard.
void CompanyScreen::_showLists()
{
    while (QLayoutItem *item = _list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A rebuild can be set off by a click on one of these very cards, so the widget is
            // deleted later and not under its own signal. Hiding it keeps the old card from
            // showing until then.
            widget->hide();
            widget->deleteLater();
        }
        // Frees only the layout's entry; the widget was dealt with above, and the spacer at the
        // end has none.
        delete item;
    }
    const QList<Json> &invitations = _state.invitations();
    const QList<Json> &companies = _state.companies();
    if (invitations.isEmpty() && companies.isEmpty()) {
        auto *empty = new EmptyState(QStringLiteral("business"), tr("New company"));
        empty->setObjectName(QStringLiteral("noCompanies"));
        _list->addWidget(empty);
        return;
    }
    for (const Json &invitation : invitations)
        _list->addWidget(_invitationCard(invitation));
    for (const Json &company : companies)
        _list->addWidget(_companyCard(company));
    // Room below the last card, so the floating button never hides it.
    _list->addSpacing(72);
}

// The buttons capture the id and not the invitation, which belongs to the state's list and may be
// gone by the time of a click.
QWidget *CompanyScreen::_invitationCard(const Json &invitation)
{
    const qint64 id = idOf(invitation);
    auto *card = new TintedCard(nullptr);
    card->setObjectName(QStringLiteral("invitation_%1").arg(id));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new IconTile(QStringLiteral("mail"), 40, &ThemeColors::primary, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(tr("Invitation to join %1").arg(_state.t(json::member(invitation, "company"))),
                                  {.weight = 700}, card);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *role = new ThemedLabel(tr("Role: %1").arg(roleLabel(json::text(json::member(invitation, "role")))),
                                 {.color = &ThemeColors::muted}, card);
    role->setObjectName(QStringLiteral("cardSubtitle"));
    texts->addWidget(role);
    row->addLayout(texts, 1);
    QPushButton *decline = textButton(QStringLiteral("decline"), tr("Decline"), card);
    QPushButton *accept = textButton(QStringLiteral("accept"), tr("Accept"), card, true);
    row->addWidget(decline);
    row->addWidget(accept);
    // The raw card pointer is sound at the moment of the click, since the button is inside that
    // card; _answer guards it from then on.
    connect(decline, &QPushButton::clicked, this, [this, id, card] { _answer(id, false, card); });
    connect(accept, &QPushButton::clicked, this, [this, id, card] { _answer(id, true, card); });
    return card;
}

QWidget *CompanyScreen::_companyCard(const Json &company)
{
    const qint64 id = idOf(company);
    const QString name = _state.t(json::member(company, "name"));
    auto *card = new TappableCard;
    card->setObjectName(QStringLiteral("company_%1").arg(id));
    card->setText(name);
    card->setAccessibleName(name);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new Initials(name, 40, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ThemedLabel(name, {.weight = 700}, card);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setElided(true);
    texts->addWidget(title);
    // Joins currency and role in one line, such as "USD · Owner".
    auto *details = new ThemedLabel(ltr(json::text(json::member(company, "base_currency"))) + u" · " +
                                        roleLabel(json::text(json::member(company, "role"))),
                                    {.color = &ThemeColors::muted}, card);
    details->setObjectName(QStringLiteral("cardSubtitle"));
    texts->addWidget(details);
    row->addLayout(texts, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), 22, &ThemeColors::muted, card));
    connect(card, &TappableCard::clicked, this, [this, id] {
        // Qt doesn't support exceptions leaving a slot, so a failed selection is caught here and
        // shown as a message.
        try {
            _state.selectCompany(id);
        } catch (const std::exception &error) {
            showError(this, error);
        }
    });
    return card;
}

QCoro::Task<> CompanyScreen::_answer(qint64 id, bool accept, QWidget *card)
{
    // The screen or the card may be deleted while the answer is on its way, so both are watched,
    // and the state is taken as a local reference because `this` can't be relied on after the
    // wait.
    const QPointer<CompanyScreen> self(this);
    const QPointer<QWidget> answered(card);
    AppState &state = _state;
    // Its buttons stay off until the answer is in; the refreshed lists then
    // replace the card.
    card->setEnabled(false);
    try {
        co_await state.answerInvitation(id, accept);
    } catch (const std::exception &error) {
        showError(self, error);
    } catch (...) {
        showError(self, errorText(std::current_exception()));
    }
    // After a failure the card is normally still there and can be tried again; after a rebuild the
    // pointer may be null and there is nothing to do.
    if (answered)
        answered->setEnabled(true);
}

// The button is off while the request runs, so a second click can't start another sign-out. It is
// guarded because the screen may be gone by the end.
QCoro::Task<> CompanyScreen::_signOut()
{
    const QPointer<QToolButton> button(_signOutButton);
    AppState &state = _state;
    button->setEnabled(false);
    try {
        co_await state.logout();
    } catch (...) {
        // Signing out clears the local state whatever the service says.
    }
    if (button)
        button->setEnabled(true);
}

// Hides the floating button while the form is pushed. If the list page is rebuilt meanwhile,
// _newCompany points to a new button that was never hidden, which is why the old one is kept in a
// local pointer and not read again.
QCoro::Task<> CompanyScreen::_openNewCompany()
{
    const QPointer<QPushButton> button(_newCompany);
    button->hide();
    co_await _stack->push(new NewCompanyScreen(_state));
    if (button)
        button->show();
}

// Keeps this screen and its stack and has the pages rebuilt. _showLists has to follow _listPage()
// within the callback, as the new page starts without cards.
QWidget *CompanyScreen::renewed()
{
    _stack->renewPages([this] {
        QWidget *page = _listPage();
        _showLists();
        return page;
    });
    return this;
}

// Takes over earlier choices, so a renewed screen carries on where the old one stood. The fields
// don't exist until the templates have loaded, so the text typed earlier waits in _typed until
// _form can apply it.
NewCompanyScreen::NewCompanyScreen(AppState &state, NewCompanyChoices choices, QWidget *parent)
    : QWidget(parent), _state(state), _templateKey(std::move(choices.templateKey)), _readyChart(choices.readyChart),
      _typed(std::move(choices.input))
{
    setObjectName(QStringLiteral("newCompanyScreen"));
    // The loading step captures only the state, not the screen; just the building step needs
    // `this`.
    auto *loader = new Loader([&state] { return loadTemplates(state); },
                              [this](const Json &templates, Loader &) { return _form(templates); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppPage({.title = tr("New company"), .children = {loader}}, this));
}

// Runs once the templates are there and sets the field pointers that _body and _create use.
// Neither may be called before it.
QWidget *NewCompanyScreen::_form(const Json &templates)
{
    auto *form = new QWidget;
    _formWidget = form;
    form->setObjectName(QStringLiteral("newCompanyForm"));
    form->setMaximumWidth(640);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _name = new TextField(QStringLiteral("companyName"), tr("Company name"), form);
    column->addWidget(_name);
    column->addSpacing(6);
    column->addWidget(new SectionTitle(tr("Starting data"), form));
    auto *note = new ThemedLabel(
        tr("An optional template with currencies, taxes and a chart of accounts. Everything can be changed later."),
        {.color = &ThemeColors::muted}, form);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(_templateChips(templates));
    column->addWidget(_chartChoice());
    column->addSpacing(6);

    _currency = new TextField(QStringLiteral("baseCurrency"), tr("Base currency"), form);
    _currency->setLeftToRight();
    _currency->edit()->setPlaceholderText(tr("SYP, USD, TRY, SAR…"));
    _currency->edit()->setMaxLength(3);
    _currency->edit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    QLineEdit *currency = _currency->edit();
    // textEdited fires for typing but not for setText, so the correction doesn't call itself.
    // setText moves the cursor to the end, hence the restore: an "s" typed in the middle of "UD"
    // gives "USD" with the cursor still after the S.
    connect(currency, &QLineEdit::textEdited, currency, [currency](const QString &text) {
        if (text == text.toUpper())
            return;
        const int cursor = currency->cursorPosition();
        currency->setText(text.toUpper());
        currency->setCursorPosition(cursor);
    });
    _currency->setMaximumWidth(280);
    column->addWidget(_currency);

    _createButton = textButton(QStringLiteral("create"), tr("Create"), form, true);
    _createButton->setMinimumWidth(160);
    column->addSpacing(6);
    column->addWidget(_createButton, 0, Qt::AlignLeading);
    connect(_createButton, &QPushButton::clicked, this, [this] { _create(); });
    // Enter in either field submits as well, and it gets past a disabled button; _create has its
    // own check for that.
    for (TextField *field : {_name, _currency})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] { _create(); });
    _name->edit()->setFocus();
    // Comes last, because the fields must exist before the saved input can be put back.
    _typed.applyTo(form);
    return form;
}

// Returns a new screen with the chosen template, the chart choice and the typed text. While the
// templates are still loading there is no form to read, so an empty snapshot goes along.
QWidget *NewCompanyScreen::renewed()
{
    return new NewCompanyScreen(_state, {.templateKey = _templateKey,
                                         .readyChart = _readyChart,
                                         .input = _formWidget ? InputSnapshot::of(_formWidget) : InputSnapshot()});
}

// One exclusive chip per template. The chip matching _templateKey starts checked; if no key
// matches, none is. setChecked doesn't emit clicked, so building the chips leaves _templateKey as
// it was.
QWidget *NewCompanyScreen::_templateChips(const Json &templates)
{
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("templates"));
    auto *flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(chips);
    group->setExclusive(true);
    for (const Json &entry : templates) {
        const QString key = json::text(json::member(entry, "key"));
        const QString name = _state.t(json::member(entry, "name"));
        auto *chip = new Chip(QStringLiteral("template_") + key, name, chips);
        chip->setChecked(key == _templateKey);
        group->addButton(chip);
        flow->addWidget(chip);
        connect(chip, &QPushButton::clicked, this, [this, key] { _templateKey = key; });
    }
    return chips;
}

// Two buttons for one bool: `ready` picks the object name, the checked state and the value stored
// on a click. A button group is exclusive by default, so one of the two is on at all times.
QWidget *NewCompanyScreen::_chartChoice()
{
    auto *choice = new QWidget;
    choice->setObjectName(QStringLiteral("chartChoice"));
    auto *row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *group = new QButtonGroup(choice);
    const std::pair<bool, QString> options[] = {{true, tr("Ready chart of accounts")},
                                                {false, tr("I will build my own chart")}};
    for (const auto &[ready, label] : options) {
        auto *option = textButton(ready ? QStringLiteral("readyChart") : QStringLiteral("ownChart"), label, choice);
        option->setCheckable(true);
        option->setChecked(ready == _readyChart);
        group->addButton(option);
        row->addWidget(option, 1);
        connect(option, &QPushButton::clicked, this, [this, ready] { _readyChart = ready; });
    }
    return choice;
}

// Builds the request from the fields and choices. The name is an object keyed by the current
// language, such as {"en": "My shop"}, and the same code goes in as the default locale.
Json NewCompanyScreen::_body() const
{
    const QString lang = L::fromCode(_state.lang()).code();
    Json name = Json::object();
    name[lang.toStdString()] = _name->trimmed();
    Json body = Json::object();
    body["name"] = name;
    body["template"] = _templateKey;
    body["chart"] = _readyChart ? "template" : "empty";
    body["default_locale"] = lang;
    // Upper-cased again, because text set by code doesn't pass through the textEdited handler. An
    // empty currency is left out of the request, not sent as an empty string.
    const QString currency = _currency->trimmed().toUpper();
    if (!currency.isEmpty())
        body["base_currency"] = currency;
    return body;
}

// An empty name ends the call without a message. _busy stops a second request started with Enter
// while the first is still running.
QCoro::Task<> NewCompanyScreen::_create()
{
    if (_busy || _name->trimmed().isEmpty())
        co_return;
    const QPointer<NewCompanyScreen> self(this);
    AppState &state = _state;
    _busy = true;
    _createButton->setEnabled(false);
    try {
        co_await state.createCompany(_body());
        // The company is open now; the root moves on to it.
        if (PageStack *stack = self ? PageStack::of(self) : nullptr; stack && stack->currentPage() == self)
            stack->pop();
        // Leaves _busy set and the button off, so a company that has been created can't be
        // submitted again from this form.
        co_return;
    } catch (const std::exception &error) {
        showError(self, error);
    } catch (...) {
        showError(self, errorText(std::current_exception()));
    }
    // Reached only after a failure: the form opens up for another try, if it is still there.
    if (self) {
        _busy = false;
        _createButton->setEnabled(true);
    }
}
