// Choosing, joining and creating companies, against a scripted server whose
// "auth/me" answers with whatever lists the test holds at that moment.

#include "components/loader.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/company_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "theme/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// The name goes in as Json, so one helper makes both a plain string such as "Blue Harbor" and an
// object with one text per language such as `horizon`. The role is passed through as well, whether
// a word like "owner" or a "role:12" form.
Json companyRecord(qint64 id, const Json &name, const char *currency, const char *role)
{
    Json company = Json::object();
    company["id"] = id;
    company["name"] = name;
    company["base_currency"] = currency;
    company["role"] = role;
    return company;
}

// The second argument is only the company's name, a string or a per-language object, stored under
// "company". It is not a record made by companyRecord().
Json invitationRecord(qint64 id, const Json &company, const char *role)
{
    Json invitation = Json::object();
    invitation["id"] = id;
    invitation["company"] = company;
    invitation["role"] = role;
    return invitation;
}

// invitationTitleInEachLanguage_data() spells out these names in its expected titles, so a change
// here has to be made there too.
const Json horizon = {{"ar", "مؤسسة الأفق للمنسوجات"}, {"en", "Horizon Textiles"}, {"tr", "Ufuk Tekstil"}};
const Json nakheel = {{"ar", "شركة النخيل للتجارة"}, {"en", "Al Nakheel Trading"}, {"tr", "Al Nakheel Ticaret"}};

// What the service says of the person: the test changes it as the service would.
struct Account {
    Json companies = Json::array();
    Json invitations = Json::array();

    // Builds a new reply from the lists on each call. The same shape serves as the Installation's
    // opening answer and, through serve(), as later ones.
    Json me() const
    {
        Json reply = Json::object();
        reply["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}, {"email", "samir@example.test"}};
        reply["companies"] = companies;
        reply["invitations"] = invitations;
        return reply;
    }

    // Serves "auth/me" from this account as it is when asked.
    void serve(Installation &installation) const
    {
        // The handler keeps `this`, not a copy, which is how a later push_back() shows up in the
        // next answer. The account must therefore outlive the installation and stay at its
        // address; the tests declare it first, so it is destroyed last.
        installation.routes.on(u"GET auth/me"_qs, [this](const RecordedRequest &) { return jsonReply(me()); });
    }
};

// Mixes the cases the cards must handle: translated and plain names, a name given in English only,
// named roles and a numbered one. Invitations have ids 1 and 2 and companies 4 to 6; the tests
// look cards up by these ids.
Account twoInvitationsThreeCompanies()
{
    Account account;
    account.invitations = {invitationRecord(1, horizon, "accountant"), invitationRecord(2, "Lina's Bakery", "viewer")};
    account.companies = {companyRecord(4, nakheel, "USD", "owner"), companyRecord(5, "Blue Harbor", "EUR", "cashier"),
                         companyRecord(6, {{"en", "Cedar Foods"}}, "SAR", "role:12")};
    return account;
}

// The cards of the list, in order, by object name.
QStringList cardNames(const CompanyScreen &screen)
{
    QStringList names;
    QWidget *list = screen.findChild<QWidget *>(u"companyList"_qs);
    for (QWidget *widget : list->findChildren<QWidget *>()) {
        // findChildren() also returns the labels and buttons inside the cards, so the name prefix
        // picks out the cards themselves. The order is that of the child lists, not of positions
        // on screen.
        const QString name = widget->objectName();
        // isVisibleTo(list) asks whether a card is hidden inside the list. Unlike isVisible(), it
        // does not turn false merely because the list itself is out of sight.
        if ((name.startsWith(u"invitation_") || name.startsWith(u"company_")) && widget->isVisibleTo(list))
            names.append(name);
    }
    return names;
}

// A label's text as read, without the isolate marks around figures and codes.
QString readable(const QString &text)
{
    QString plain = text;
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Both are invisible, yet would
    // make an otherwise equal string fail a comparison.
    plain.remove(QChar(0x2066)).remove(QChar(0x2069));
    return plain;
}

// The card and the label inside it are found by object name and used at once, so both must exist
// when this is called.
QString cardText(const CompanyScreen &screen, const QString &card, const char *label)
{
    return readable(screen.findChild<QWidget *>(card)->findChild<QLabel *>(QString::fromLatin1(label))->text());
}

} // namespace

// Each test builds its own account, installation and window, in that order, so the window goes
// first and the state its screen reads is still there. What the tests share is application-wide:
// fonts, theme and language. A test that changes one of these puts it back.
class TestCompanyScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void emptyStateWithoutCompaniesOrInvitations();
    void invitationsComeBeforeCompanies();
    void invitationTitleInEachLanguage_data();
    void invitationTitleInEachLanguage();
    void answeringAnInvitation_data();
    void answeringAnInvitation();
    void listsRefreshOnArrivalOrStay();
    void openingACompanyWithTheKeyboard();
    void signingOut();
    void templatesAsChipsInTheServiceOrder();
    void creatingACompany_data();
    void creatingACompany();
    void failedCreationKeepsTheForm();
    void templatesLoadFailureOffersRetry();
    void screenshots();
};

// Qt Test runs this once, before the first test. Light is the theme that screenshots() returns to
// at the end.
void TestCompanyScreen::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
}

void TestCompanyScreen::emptyStateWithoutCompaniesOrInvitations()
{
    Account account;
    Installation installation(u"en"_qs, account.me());
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);

    auto *empty = screen->findChild<EmptyState *>(u"noCompanies"_qs);
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->text(), u"New company"_qs);
    QCOMPARE(empty->icon(), u"business"_qs);
    QVERIFY(cardNames(*screen).isEmpty());
    auto *newCompany = screen->findChild<QPushButton *>(u"newCompany"_qs);
    QVERIFY(newCompany->isVisible());
    QCOMPARE(newCompany->text(), u"New company"_qs);
    QCOMPARE(screen->findChild<QLabel *>(u"pageTitle"_qs)->text(), u"Choose a company"_qs);

    // The floating button opens the new company form on top, and goes away with it.
    newCompany->click();
    // Depth 2 is the list at the bottom plus the form. It is read straight after the click, so the
    // page must be pushed within the click itself.
    QCOMPARE(screen->stack()->depth(), 2);
    QVERIFY(qobject_cast<NewCompanyScreen *>(screen->stack()->currentPage()));
    QVERIFY(!newCompany->isVisible());
    screen->stack()->goBack();
    QTRY_VERIFY(newCompany->isVisible());
}

void TestCompanyScreen::invitationsComeBeforeCompanies()
{
    const Account account = twoInvitationsThreeCompanies();
    Installation installation(u"en"_qs, account.me());
    account.serve(installation);
    // Waits until the state holds both invitations before the screen is made. The cards can then
    // be compared at once, without retrying.
    QTRY_COMPARE(installation.state->invitations().size(), 2);
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);

    // Invitations lead although they are a separate list in the reply, and inside each group the
    // service's order is kept.
    QCOMPARE(cardNames(*screen), (QStringList{u"invitation_1"_qs, u"invitation_2"_qs, u"company_4"_qs, u"company_5"_qs,
                                              u"company_6"_qs}));
    QCOMPARE(cardText(*screen, u"invitation_2"_qs, "cardTitle"), u"Invitation to join Lina's Bakery"_qs);
    QCOMPARE(cardText(*screen, u"invitation_2"_qs, "cardSubtitle"), u"Role: Viewer"_qs);
    QCOMPARE(cardText(*screen, u"company_4"_qs, "cardTitle"), u"Al Nakheel Trading"_qs);
    QCOMPARE(cardText(*screen, u"company_4"_qs, "cardSubtitle"), u"USD · Owner"_qs);
    // "role:12" has no name of its own in the reply, so the card falls back to "Custom role",
    // while "owner" and "viewer" have their own words.
    QCOMPARE(cardText(*screen, u"company_6"_qs, "cardSubtitle"), u"SAR · Custom role"_qs);
    // Cards sit 8 apart.
    const QWidget *first = screen->findChild<QWidget *>(u"company_4"_qs);
    const QWidget *second = screen->findChild<QWidget *>(u"company_5"_qs);
    // The gap is the second card's top minus the first one's bottom edge. With the first at y 100
    // and 60 high, the second must start at 168. Both y values are relative to the parent, so this
    // holds only for cards with the same parent.
    QCOMPARE(second->y() - (first->y() + first->height()), 8);
}

void TestCompanyScreen::invitationTitleInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("role");

    QTest::newRow("English") << "en" << "Invitation to join Horizon Textiles" << "Role: Accountant";
    QTest::newRow("Turkish") << "tr" << "Ufuk Tekstil şirketine katılma daveti" << "Rol: Muhasebeci";
    QTest::newRow("Arabic") << "ar" << "دعوة للانضمام إلى مؤسسة الأفق للمنسوجات" << "الدور: محاسب";
}

// The language is given to the Installation before the screen exists, so the title pattern, the
// company's name and the role are all read in that language from the start.
void TestCompanyScreen::invitationTitleInEachLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, role);

    Account account;
    account.invitations = {invitationRecord(1, horizon, "accountant")};
    Installation installation(lang, account.me());
    QTRY_COMPARE(installation.state->invitations().size(), 1);
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    QCOMPARE(cardText(*screen, u"invitation_1"_qs, "cardTitle"), title);
    QCOMPARE(cardText(*screen, u"invitation_1"_qs, "cardSubtitle"), role);
    // The language set for this row outlives the installation, and the other tests compare English
    // text.
    LanguageCatalog::apply(LEn);
}

void TestCompanyScreen::answeringAnInvitation_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("fails");

    QTest::newRow("accepted") << true << false;
    QTest::newRow("declined") << false << false;
    // Only `accept` with `fails` covers the refusal. The handler then leaves the account alone, so
    // the invitation has to survive on screen.
    QTest::newRow("refused by the service") << true << true;
}

void TestCompanyScreen::answeringAnInvitation()
{
    QFETCH(bool, accept);
    QFETCH(bool, fails);

    Account account = twoInvitationsThreeCompanies();
    Installation installation(u"en"_qs, account.me());
    account.serve(installation);
    const QString route = accept ? u"POST invitations/1/accept"_qs : u"POST invitations/1/decline"_qs;
    // The handler changes the account as the service would, but its reply holds only a message.
    // company_7 can therefore reach the screen only through another "auth/me". The account is
    // captured by reference for that reason.
    installation.routes.on(route, [&account, fails, accept](const RecordedRequest &) {
        if (fails)
            return failureReply("This invitation is no longer open.", 404);
        // Takes the first invitation, which is id 1 in this fixture and so the one named in the
        // route.
        account.invitations.erase(account.invitations.begin());
        if (accept)
            account.companies.push_back(companyRecord(7, horizon, "TRY", "accountant"));
        return jsonReply(Json{{"message", "Done."}});
    });
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    // Once the lists the screen asked for on arrival are in.
    QTRY_COMPARE(installation.routes.count(u"GET auth/me"_qs), 2);
    // The count tells that the request was made, not that its answer has been shown. The short
    // wait lets the cards settle, so that the one looked up next is not replaced.
    QTest::qWait(20);

    // A refreshed list may delete its cards. QPointer turns null when that happens, and the later
    // check tests it before using the card.
    const QPointer<QWidget> card = screen->findChild<QWidget *>(u"invitation_1"_qs);
    card->findChild<QPushButton *>(accept ? u"accept"_qs : u"decline"_qs)->click();
    // Checked with no wait: the card must be disabled within the click, before any reply, so that
    // the same invitation cannot be answered twice.
    QVERIFY(!card->isEnabled());

    if (fails) {
        QTRY_COMPARE(messageShown(screen), u"This invitation is no longer open."_qs);
        QTRY_VERIFY(card && card->isEnabled());
        QVERIFY(cardNames(*screen).contains(u"invitation_1"_qs));
    } else {
        QTRY_VERIFY(!cardNames(*screen).contains(u"invitation_1"_qs));
        // Compared with `accept`, so declining also proves that no company appears. There is no
        // second wait: once the invitation is gone, the company must already be listed.
        QCOMPARE(cardNames(*screen).contains(u"company_7"_qs), accept);
        QCOMPARE(messageShown(screen), QString());
    }
    QCOMPARE(installation.routes.count(route), 1);
}

void TestCompanyScreen::listsRefreshOnArrivalOrStay()
{
    Account account;
    account.companies = {companyRecord(4, nakheel, "USD", "owner")};
    Installation installation(u"en"_qs, account.me());
    // Lets the installation's own request finish first. It gets the opening answer with one
    // company, and from here on a rise in the count comes from a screen.
    QTRY_COMPARE(installation.routes.count(u"GET auth/me"_qs), 1);

    // The service answers differently now: the screen asks again on arrival.
    account.companies.push_back(companyRecord(5, "Blue Harbor", "EUR", "cashier"));
    account.serve(installation);
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    // The stored list is shown at once, with one card, and the next line waits for the fresh
    // answer to bring the second. Serving the new account earlier would hide this step.
    QCOMPARE(cardNames(*screen), QStringList{u"company_4"_qs});
    QTRY_COMPARE(cardNames(*screen), (QStringList{u"company_4"_qs, u"company_5"_qs}));
    QCOMPARE(installation.routes.count(u"GET auth/me"_qs), 2);

    // Without an answer the stored lists stay, silently.
    installation.routes.on(u"GET auth/me"_qs, failureReply("Service unavailable", 503));
    auto *again = new CompanyScreen(*installation.state);
    Window second(again);
    // One request came from the installation, one from the first screen, and this third from the
    // new one, which meets the 503.
    QTRY_COMPARE(installation.routes.count(u"GET auth/me"_qs), 3);
    // That nothing changes cannot be waited for, so the failure is given 50 ms to do harm before
    // the cards and the message are checked.
    QTest::qWait(50);
    QCOMPARE(cardNames(*again), (QStringList{u"company_4"_qs, u"company_5"_qs}));
    QCOMPARE(messageShown(again), QString());
}

void TestCompanyScreen::openingACompanyWithTheKeyboard()
{
    const Account account = twoInvitationsThreeCompanies();
    Installation installation(u"en"_qs, account.me());
    account.serve(installation);
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    QTRY_COMPARE(installation.routes.count(u"GET auth/me"_qs), 2);
    // Lets the refreshed lists settle, so that the card given the focus below is still the one on
    // screen when the key arrives.
    QTest::qWait(20);

    auto *card = screen->findChild<Tappable *>(u"company_5"_qs);
    QCOMPARE(card->accessibleName(), u"Blue Harbor"_qs);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    QTRY_VERIFY(installation.state->company().has_value());
    QCOMPARE(installation.state->companyId(), 5);
    // The choice is written to the preferences as well as held in the state, so it can be found
    // again without the state.
    QCOMPARE(installation.preferences.value(u"company"_qs).toLongLong(), 5);
}

void TestCompanyScreen::signingOut()
{
    Account account;
    Installation installation(u"en"_qs, account.me());
    installation.routes.on(u"POST auth/logout"_qs, Json{{"message", "Signed out."}});
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    auto *signOut = screen->findChild<QToolButton *>(u"signOut"_qs);
    QCOMPARE(signOut->toolTip(), u"Sign out"_qs);
    signOut->click();
    QTRY_VERIFY(!installation.state->signedIn());
    // Read as soon as the state says signed out, so the request must have gone out by then and
    // exactly once.
    QCOMPARE(installation.routes.count(u"POST auth/logout"_qs), 1);
}

namespace {

// The company screen with its new-company form opened and loaded.
struct NewCompanyForm {
    // Both pointers only refer to widgets and nothing here deletes them. The helper is of use
    // while the window with the screen exists.
    CompanyScreen *screen;
    NewCompanyScreen *form = nullptr;

    // Opens the form by the same button a person would press, then takes the page now on top. It
    // does not wait for the templates: callers wait for loaded() before they touch the chips.
    explicit NewCompanyForm(CompanyScreen *companyScreen) : screen(companyScreen)
    {
        screen->findChild<QPushButton *>(u"newCompany"_qs)->click();
        form = qobject_cast<NewCompanyScreen *>(screen->stack()->currentPage());
    }

    bool loaded() const { return form->findChild<Loader *>()->state() == Loader::State::Loaded; }
    QLineEdit *edit(const QString &name) const { return form->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const { return form->findChild<QPushButton *>(name); }
};

// The keys are deliberately out of alphabetical order, which would be generic, retail, services. A
// sorted list of chips would thus fail the order test.
Json templateNames()
{
    Json names = Json::object();
    names["services"] = "Services";
    names["generic"] = "General";
    names["retail"] = "Retail shop";
    return names;
}

} // namespace

void TestCompanyScreen::templatesAsChipsInTheServiceOrder()
{
    Account account;
    Installation installation(u"en"_qs, account.me());
    installation.routes.on(u"GET templates"_qs, templateNames());
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    const NewCompanyForm form(screen);
    QTRY_VERIFY(form.loaded());

    QStringList chips;
    for (QPushButton *chip : form.form->findChild<QWidget *>(u"templates"_qs)->findChildren<QPushButton *>())
        chips.append(chip->text());
    QCOMPARE(chips, (QStringList{u"Services"_qs, u"General"_qs, u"Retail shop"_qs}));
    // The default is chosen by its key, not its place: "generic" is the second chip here.
    QVERIFY(form.button(u"template_generic"_qs)->isChecked());
    form.button(u"template_retail"_qs)->click();
    QVERIFY(form.button(u"template_retail"_qs)->isChecked());
    QVERIFY(!form.button(u"template_generic"_qs)->isChecked());
    // Clicking the chosen chip keeps it chosen.
    form.button(u"template_retail"_qs)->click();
    QVERIFY(form.button(u"template_retail"_qs)->isChecked());
    // This default is what the creation test sees as "chart":"template" in the body. Choosing
    // `ownChart` there sends "empty" instead.
    QVERIFY(form.button(u"readyChart"_qs)->isChecked());
    QCOMPARE(form.edit(u"baseCurrency"_qs)->placeholderText(), u"SYP, USD, TRY, SAR…"_qs);
}

// The expected body shows the rules of the form. " Acme " is trimmed, "usd" is sent as "USD", an
// empty currency leaves the key out, and the name is filed under the interface language, which is
// also the default locale.
void TestCompanyScreen::creatingACompany_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("currency");  // typed
    QTest::addColumn<QString>("chip");      // clicked, if any
    QTest::addColumn<bool>("ownChart");
    QTest::addColumn<QByteArray>("body");   // sent; empty when nothing is

    // Three spaces trim to nothing, so the form must not send at all. The empty body tells the
    // test to expect that.
    QTest::newRow("blank name") << "en" << "   " << "usd" << "" << false << QByteArray();
    QTest::newRow("English, currency in small letters")
        << "en" << " Acme " << "usd" << "" << false
        << QByteArray(R"({"name":{"en":"Acme"},"template":"generic","chart":"template","default_locale":"en","base_currency":"USD"})");
    QTest::newRow("no currency")
        << "en" << "Acme" << "" << "" << false
        << QByteArray(R"({"name":{"en":"Acme"},"template":"generic","chart":"template","default_locale":"en"})");
    QTest::newRow("Arabic, retail template, own chart")
        << "ar" << "متجر الندى" << "sar" << "template_retail" << true
        << QByteArray(R"({"name":{"ar":"متجر الندى"},"template":"retail","chart":"empty","default_locale":"ar","base_currency":"SAR"})");
}

void TestCompanyScreen::creatingACompany()
{
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, currency);
    QFETCH(QString, chip);
    QFETCH(bool, ownChart);
    QFETCH(QByteArray, body);

    Account account;
    Installation installation(lang, account.me());
    account.serve(installation);
    installation.routes.on(u"GET templates"_qs, templateNames());
    // The answer is company 9, "Acme", whatever was sent, even for the Arabic row. What the form
    // really sent is compared on its own below.
    installation.routes.on(u"POST companies"_qs, [&account](const RecordedRequest &) {
        account.companies.push_back(companyRecord(9, "Acme", "USD", "owner"));
        return jsonReply(account.companies.back(), 201);
    });
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    const NewCompanyForm form(screen);
    QTRY_VERIFY(form.loaded());

    // Typed as a whole: the test keyboard knows only Latin letters.
    form.edit(u"companyName"_qs)->insert(name);
    QTest::keyClicks(form.edit(u"baseCurrency"_qs), currency);
    // Capitals appear while typing, not on sending, and an empty currency stays empty.
    QCOMPARE(form.edit(u"baseCurrency"_qs)->text(), currency.toUpper());
    if (!chip.isEmpty())
        form.button(chip)->click();
    if (ownChart)
        form.button(u"ownChart"_qs)->click();
    // Return in the name field submits here, while failedCreationKeepsTheForm() uses the button,
    // so both ways are covered.
    QTest::keyClick(form.edit(u"companyName"_qs), Qt::Key_Return);

    if (body.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(installation.routes.count(u"POST companies"_qs), 0);
        QVERIFY(!form.form->busy());
        QCOMPARE(messageShown(screen), QString());
    } else {
        QTRY_COMPARE(installation.state->companyId(), 9);
        QCOMPARE(installation.routes.count(u"POST companies"_qs), 1);
        // Compares encoded text, so the order of the keys counts and an extra key fails the test.
        QCOMPARE(json::encode(bodyOf(installation.routes.to(u"POST companies"_qs).first())), body);
        // The form has closed; the root would now show the company.
        QTRY_COMPARE(screen->stack()->depth(), 1);
    }
    LanguageCatalog::apply(LEn);
}

void TestCompanyScreen::failedCreationKeepsTheForm()
{
    Account account;
    Installation installation(u"en"_qs, account.me());
    installation.routes.on(u"GET templates"_qs, templateNames());
    ScriptedReply refused = failureReply("The base currency must be a three-letter code.");
    // The delay keeps the request open long enough for the second press to arrive while the form
    // is still busy.
    refused.delay = std::chrono::milliseconds(200);
    installation.routes.on(u"POST companies"_qs, refused);
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    const NewCompanyForm form(screen);
    QTRY_VERIFY(form.loaded());

    QTest::keyClicks(form.edit(u"companyName"_qs), u"Acme"_qs);
    // "U1" is neither three characters long nor all letters, yet the form sends it: judging the
    // code is left to the service, whose message is shown.
    QTest::keyClicks(form.edit(u"baseCurrency"_qs), u"U1"_qs);
    form.button(u"create"_qs)->click();
    QVERIFY(form.form->busy());
    QVERIFY(!form.button(u"create"_qs)->isEnabled());
    // A second press while busy sends nothing more.
    QTest::keyClick(form.edit(u"companyName"_qs), Qt::Key_Return);

    QTRY_COMPARE(messageShown(screen), u"The base currency must be a three-letter code."_qs);
    QTRY_VERIFY(form.button(u"create"_qs)->isEnabled());
    QCOMPARE(installation.routes.count(u"POST companies"_qs), 1);
    QCOMPARE(form.edit(u"companyName"_qs)->text(), u"Acme"_qs);
    QCOMPARE(form.edit(u"baseCurrency"_qs)->text(), u"U1"_qs);
    QCOMPARE(screen->stack()->depth(), 2);
    QVERIFY(!installation.state->company());
}

void TestCompanyScreen::templatesLoadFailureOffersRetry()
{
    Account account;
    Installation installation(u"en"_qs, account.me());
    installation.routes.on(u"GET templates"_qs,
                           QList<ScriptedReply>{failureReply("Templates are unavailable.", 500), jsonReply(templateNames())});
    auto *screen = new CompanyScreen(*installation.state);
    Window window(screen);
    const NewCompanyForm form(screen);
    auto *loader = form.form->findChild<Loader *>();
    QTRY_COMPARE(loader->state(), Loader::State::Failed);
    QCOMPARE(form.form->findChild<EmptyState *>(u"loadFailure"_qs)->text(), u"Templates are unavailable."_qs);
    form.button(u"retry"_qs)->click();
    QTRY_VERIFY(form.loaded());
    // A load that succeeds on the second try must choose the default template just as a first one
    // does.
    QVERIFY(form.button(u"template_generic"_qs)->isChecked());
}

void TestCompanyScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    // Runs once for each language and theme, and each width gets an installation of its own, so
    // the form opened for one picture does not show in the next.
    forEachLook([&](const QString &lang, const QString &theme) {
        for (const int width : {1100, 640}) {
            const Account account = twoInvitationsThreeCompanies();
            Installation installation(lang, account.me());
            account.serve(installation);
            installation.routes.on(u"GET templates"_qs, templateNames());
            QTRY_COMPARE(installation.state->companies().size(), 3);
            auto *screen = new CompanyScreen(*installation.state);
            Window window(screen, width, 720);
            QTest::qWait(20);
            saveScreenshot(window.frame, u"companies_%1_%2_%3"_qs.arg(lang, theme, QString::number(width)));
            const NewCompanyForm form(screen);
            QTRY_VERIFY(form.loaded());
            QTest::keyClicks(form.edit(u"companyName"_qs), u"Acme"_qs);
            QTest::qWait(20);
            saveScreenshot(window.frame, u"new_company_%1_%2_%3"_qs.arg(lang, theme, QString::number(width)));
        }
        Account none;
        Installation installation(lang, none.me());
        auto *screen = new CompanyScreen(*installation.state);
        Window window(screen, 900, 600);
        QTest::qWait(20);
        saveScreenshot(window.frame, u"companies_empty_%1_%2"_qs.arg(lang, theme));
    });
    // The pictures leave the last theme and language in force for the whole application, so both
    // are put back.
    QuibelTheme::apply(*qApp, Brightness::Light);
    LanguageCatalog::apply(LEn);
}

// Provides main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestCompanyScreen)
#include "tst_company_screen.moc"
