/*
 * Builds the settings page from preference rows, the sync card, the company section and the
 * account section, then keeps it in step with the app state. Each change of the state runs
 * _follow, which updates the theme choice, the company section's visibility and the footer without
 * rebuilding the page. Actions go the other way, from a line's click to the state or its service.
 * Export and sign-out share one busy group, so they take turns.
 */
#include "settings_screen.h"

#include "company_cards.h"
#include "components/busy.h"
#include "components/external_links.h"
#include "components/language_picker.h"
#include "components/message_bar.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "screens/security/security_screen.h"
#include "screens/invoices/segmented_choice.h"
#include "sync_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Gives tr() in the context "SettingsPage", where these texts are translated; the class's own tr()
// would look under "SettingsScreen".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SettingsPage)
};

// Decides what is shown, nothing more. Any other role, an empty one included, counts as not
// managing.
bool managesCompany(const QString &role)
{
    return role == u"owner" || role == u"admin";
}

// A line of the page that does one thing when chosen: an icon, a title, an
// optional subtitle, and an arrow towards where it leads.
Tappable *actionLine(const QString &objectName, const QString &icon, const QString &title,
                     const QString &subtitle = {}, ColorRef color = &ThemeColors::primary)
{
    auto *line = new TappableCard;
    line->setObjectName(objectName);
    // The title is a child label, so the line itself needs the name for screen readers to announce
    // it as one control.
    line->setAccessibleName(title);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new IconTile(icon, 38, color));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ThemedLabel(title, {.weight = 600}));
    if (!subtitle.isEmpty())
        texts->addWidget(new Sub(subtitle));
    // The stretch gives the texts all the spare width, which pushes the arrow to the far end.
    row->addLayout(texts, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), 22));
    return line;
}

// A preference: its name at the start, its control at the end.
QWidget *preferenceRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 12);
    line->addWidget(new ThemedLabel(label, {.weight = 600}), 1);
    line->addWidget(control);
    return row;
}

} // namespace

// The busy group is made in the initialiser list because the company and account sections add
// their lines to it while the body builds them.
SettingsScreen::SettingsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state), _busy(new BusyGroup(this))
{
    setObjectName(QStringLiteral("settingsScreen"));
    _sync = new SyncCard(_state);
    _company = _companySection();
    _footer = new ThemedLabel({}, {.color = &ThemeColors::muted, .size = 12});
    _footer->setObjectName(QStringLiteral("footer"));
    _footer->setAlignment(Qt::AlignCenter);
    // The list calls _preferences(), which creates `_theme`; together with `_company` and
    // `_footer` above, that gives _follow all the widgets it uses.
    auto *page = new AppPage({.title = Tr::tr("Settings"),
                              .children = {_preferences(), _sync, _company, _accountSection(), _footer}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    connect(&_state, &AppState::changed, this, &SettingsScreen::_follow);
    // Called once by hand, since the signal tells of later changes and the page would otherwise
    // start with an empty footer and the company section shown to every role.
    _follow();
}

QWidget *SettingsScreen::renewed()
{
    // Made without a parent, so the caller has to place it or own it. All that carries over is the
    // app state.
    return new SettingsScreen(_state);
}

QWidget *SettingsScreen::_preferences()
{
    auto *card = new QFrame;
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(preferenceRow(Tr::tr("Language"), new LanguagePicker(_state)));
    auto *divider = new QFrame;
    divider->setProperty("role", "divider");
    column->addWidget(divider);
    // The codes "system", "light" and "dark" go to setTheme unchanged and come back through
    // themeMode(), so they must match what the state uses; the translated texts are for display.
    _theme = new SegmentedChoice(QStringLiteral("appearance"),
                                 {{QStringLiteral("system"), Tr::tr("System")},
                                  {QStringLiteral("light"), Tr::tr("Light")},
                                  {QStringLiteral("dark"), Tr::tr("Dark")}},
                                 _state.themeMode());
    connect(_theme, &SegmentedChoice::chosen, this, [this](const QString &mode) { _state.setTheme(mode); });
    column->addWidget(preferenceRow(Tr::tr("Appearance"), _theme));
    return card;
}

// Built for every role and then hidden or shown by _follow, so a role that changes while the page
// is open needs no new widgets.
QWidget *SettingsScreen::_companySection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("companySettings"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (QWidget *card : makeCompanyCards(_state, section))
        column->addWidget(card);
    Tappable *exportLine = actionLine(QStringLiteral("exportData"), QStringLiteral("download"),
                                      Tr::tr("Export company data"), Tr::tr("A zip file with all your tables as CSV"));
    // The line joins the same group that exportCompanyData takes its hold from.
    _busy->add(exportLine);
    connect(exportLine, &Tappable::clicked, this, [this] { QCoro::connect(exportCompanyData(), this, [] {}); });
    column->addWidget(exportLine);
    return section;
}

QWidget *SettingsScreen::_accountSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    Tappable *security = actionLine(QStringLiteral("security"), QStringLiteral("security"), Tr::tr("Security"),
                                    Tr::tr("Two-step verification and sign-in history"));
    connect(security, &Tappable::clicked, this, [this] {
        // The stack is found at the click, when the page is in place; without one, nothing opens.
        // The screen's result is of no use here, hence the empty callback.
        if (PageStack *stack = PageStack::of(this))
            QCoro::connect(stack->push(new SecurityScreen(_state)), this, [](const QVariant &) {});
    });
    column->addWidget(security);
    Tappable *switchLine = actionLine(QStringLiteral("switchCompany"), QStringLiteral("swap_horiz"), Tr::tr("Switch company"));
    connect(switchLine, &Tappable::clicked, this, &SettingsScreen::switchCompany);
    column->addWidget(switchLine);
    // The empty braces stand for the subtitle, which actionLine then leaves out, and have to be
    // there to reach the colour argument.
    Tappable *signOutLine = actionLine(QStringLiteral("signOut"), QStringLiteral("logout"), Tr::tr("Sign out"), {},
                                       QColor("#E11D48"));
    _busy->add(signOutLine);
    connect(signOutLine, &Tappable::clicked, this, [this] { QCoro::connect(signOut(), this, [] {}); });
    column->addWidget(signOutLine);
    return section;
}

// Safe to repeat, as it sets each widget from the state's current values and keeps nothing between
// calls.
void SettingsScreen::_follow()
{
    _theme->setCurrent(_state.themeMode());
    _company->setVisible(managesCompany(_state.role()));
    // Without a signed-in user the email is empty and the footer shows just the text around it.
    const QString email = _state.user() ? json::text(json::member(*_state.user(), "email")) : QString();
    _footer->setText(Tr::tr("Quibel · %1").arg(ltr(email)));
}

QCoro::Task<> SettingsScreen::exportCompanyData()
{
    // The hold is a local of the coroutine, so it lasts through the wait and goes at any exit, the
    // error path included. Without one, a second click ends here and sends nothing.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    // The page may be closed while the link is being made. Then the link is not opened and an
    // error is not shown, as both need the page.
    const QPointer<SettingsScreen> self(this);
    try {
        // The reply carries a link to the file, not the file itself, and the download is left to
        // whatever opens that link.
        const Json reply = co_await _state.api().post(QStringLiteral("company/export-link"));
        if (self)
            openExternal(this, json::text(json::member(reply, "url")));
    } catch (const std::exception &error) {
        if (self)
            showError(this, error);
    }
}

void SettingsScreen::switchCompany()
{
    // Nothing on this page is changed here; what follows comes from the state's own change.
    _state.leaveCompany();
}

QCoro::Task<> SettingsScreen::signOut()
{
    // Taken from the same group as the export, so signing out does not begin while an export link
    // is being fetched, nor twice from a double click.
    const BusyGroup::Hold hold = _busy->hold();
    if (!hold)
        co_return;
    // Signing out clears this device's sign-in whatever the service says, and
    // the window goes back to its first page.
    co_await _state.logout();
}
