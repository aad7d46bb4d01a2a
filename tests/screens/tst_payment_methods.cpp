// The ways to get paid: the list of methods the service offers and the form
// made from a method's description, driven as a person would against a
// scripted server; the values and the configuration the form sends are also
// checked on their own.

#include "components/loader.h"
#include "components/page.h"
#include "components/page_stack.h"
#include "components/tappable.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/payment_methods/method_form.h"
#include "screens/payment_methods/method_values.h"
#include "screens/payment_methods/payment_methods_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Shared by the company in owner() and the selectCompany() call in Shop. The two must agree, or
// the fixture would select a company the signed-in user does not have.
constexpr qint64 companyId = 4;

// The account Installation is signed in with: one user and a single company, held in the role
// "owner".
Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// A card gateway saved before and switched off: its secret key is on file
// but never sent back.
Json cardGateway()
{
    // The saved mode is the second option on purpose: a form that ignored the saved value and fell
    // back to the first option would show "test" instead of "live" and fail the rows that use this
    // gateway.
    return Json::parse(R"({"code":"stripe","name":"Stripe","type":"hosted","is_active":false,"configured":true,
        "fields":[{"key":"publishable_key","label":"Publishable key","type":"text","required":true,"ltr":true},
                  {"key":"secret_key","label":"Secret key","type":"secret","required":true},
                  {"key":"mode","label":"Mode","type":"select","options":["test","live"]}],
        "values":{"publishable_key":"pk_live_1","mode":"live"}})");
}

// A regional gateway nobody has set up yet.
Json regionalGateway()
{
    // With "values" empty, the region starts at its first option, SAU, and is sent even if nobody
    // touches it. Because "configured" is false, the form opens switched on although is_active is
    // false.
    return Json::parse(R"({"code":"paytabs","name":"PayTabs","type":"hosted","is_active":false,"configured":false,
        "fields":[{"key":"api_key","label":"API key","type":"secret"},
                  {"key":"region","label":"Region","type":"select","options":["SAU","ARE","EGY"]}],
        "values":{}})");
}

// A bank transfer in use, with one account and instructions per language
// (English first, and no Turkish).
Json bankTransfer()
{
    // The saved account has no account number and no SWIFT code, so those inputs open empty and
    // stay out of what is sent. The order inside "instructions" matters: the Turkish row expects
    // the first entry, English, although "ar" sorts before "en". The texts are saved per language,
    // but a save sends one plain string.
    return Json::parse(R"({"code":"bank_transfer","name":{"ar":"تحويل بنكي","en":"Bank transfer"},"type":"manual",
        "is_active":true,"configured":true,
        "fields":[{"key":"accounts","label":"Bank accounts","type":"accounts","required":true},
                  {"key":"instructions","label":"Instructions","type":"textarea"}],
        "values":{"accounts":[{"bank":"Arab Bank","account_name":"Nada Store","iban":"JO94CBJO0010000000000131000302",
                               "currency":"JOD"}],
                  "instructions":{"en":"Send the transfer reference","ar":"أرسل رقم الحوالة"}}})");
}

// Its type is neither "hosted" nor "manual", yet it belongs with the transfers: only hosted
// methods are listed as online.
Json wallet()
{
    return Json::parse(R"({"code":"zaincash","name":"Zain Cash","type":"wallet","is_active":false,"configured":false,
        "fields":[{"key":"phone","label":"Wallet number","type":"phone","required":true,"ltr":true}],
        "values":{}})");
}

// Hosted and other methods alternate, so a section can only come out right if it picks its own
// methods and keeps their order. The positions matter too: savedMethodReloadsTheList() changes the
// wallet through index 2.
Json catalogue()
{
    return Json::array({bankTransfer(), cardGateway(), wallet(), regionalGateway()});
}

// Searches a freshly built catalogue and returns a copy of the match, so the result outlives the
// temporary list. An unknown code gives a null value.
Json methodByCode(const QString &code)
{
    for (const Json &method : catalogue())
        if (json::text(method["code"]) == code)
            return method;
    return {};
}

// A signed-in installation with the company open, a quiet synchronisation
// service, and the ways to get paid on a page stack.
struct Shop {
    // Declared first so that it is built before the other members and destroyed after them: the
    // screen is constructed on this installation's state, and the window must go before that state
    // does.
    Installation installation;
    PageStack *stack = new PageStack;
    // Null until the constructor body sets it, since the screen can only be made once the company
    // is selected.
    PaymentMethodsScreen *screen = nullptr;
    std::unique_ptr<Window> window;

    // The order of the steps matters. The replies are scripted before the company is selected and
    // before the screen is made, so a request set off by either finds its answer waiting. The
    // catalogue takes a list of replies so that a test can answer a reload differently from the
    // first load.
    explicit Shop(QList<ScriptedReply> catalogues, const QString &lang = u"en"_qs) : installation(lang, owner())
    {
        Routes &routes = installation.routes;
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        // An empty set of changes with has_more false leaves the synchronisation nothing to apply
        // and no further page to fetch.
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        routes.on(u"GET payment-methods/catalog"_qs, std::move(catalogues));
        installation.state->selectCompany(companyId);
        screen = new PaymentMethodsScreen(*installation.state);
        stack->setRoot(screen);
        window = std::make_unique<Window>(stack);
    }
    // Wraps a single catalogue in a list of one reply and hands it to the constructor above. With
    // both defaults, a plain "Shop shop;" is the full catalogue in English.
    explicit Shop(const Json &methods = catalogue(), const QString &lang = u"en"_qs)
        : Shop(QList<ScriptedReply>{jsonReply(methods)}, lang)
    {
    }

    Routes &routes() { return installation.routes; }
    // The reply arrives through the event loop, so the state is polled rather than read once. The
    // Qt Test macros leave the function with a bare return when they fail, which is why this
    // helper returns nothing.
    void waitForList() const { QTRY_COMPARE(screen->loader()->state(), Loader::State::Loaded); }

    // Lines are found by object name, "method_" followed by the code, so "stripe" looks for
    // "method_stripe". open() allows for a null result.
    Tappable *line(const QString &code) const { return shown<Tappable>(screen, u"method_"_qs + code); }
    // Null whenever the page on top of the stack is not a method's form. The tests rely on this:
    // waiting for !shop.form() is how they see that the form has closed.
    MethodForm *form() const { return qobject_cast<MethodForm *>(stack->currentPage()); }

    // Opens a method's form from its line with the keyboard.
    MethodForm *open(const QString &code)
    {
        // A missing line gives null instead of failing here, so the caller's own QVERIFY reports
        // it at the place where the test went wrong.
        Tappable *target = line(code);
        if (!target)
            return nullptr;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // The form is awaited rather than expected at once. If it does not come within the default
        // time limit of qWaitFor, the caller gets null.
        return QTest::qWaitFor([this] { return form() != nullptr; }) ? form() : nullptr;
    }

    // Makes the window the active one, so focus moves as it would for a person.
    void activate() const
    {
        // QApplication::focusWidget() is null while no window of the application is active, so
        // tests that read the focus must call this first.
        window->frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window->frame));
    }
};

// The codes of the method lines in a section, top to bottom.
QStringList codesIn(const QWidget *section)
{
    // A null section gives an empty list, the same as a section without lines. Callers that need
    // to tell the two apart must check the section itself, as sectionsFollowTheCatalogue() does.
    QStringList codes;
    if (!section)
        return codes;
    // The pattern picks the method lines by object name. findChildren follows the order of the
    // children, so the codes come out in the order the lines were added; mid(7) then drops
    // "method_", turning "method_stripe" into "stripe".
    for (const Tappable *line : section->findChildren<Tappable *>(QRegularExpression(u"^method_"_qs)))
        codes << line->objectName().mid(7);
    return codes;
}

// What an input of the form shows, by its object name: a line's text, a
// long text, or the chosen entry of a drop-down.
QString shownValue(const QWidget *root, const QString &name)
{
    // The kinds of input are tried in turn, and the first one found under that name answers. If
    // there is none, the text returned at the end names the missing input, so that it cannot pass
    // for an input that is merely empty.
    if (const auto *line = shown<QLineEdit>(root, name))
        return line->text();
    if (const auto *text = shown<QPlainTextEdit>(root, name))
        return text->toPlainText();
    // A drop-down with nothing chosen has index -1 and reads as empty text.
    if (const auto *choice = shown<QComboBox>(root, name))
        return choice->currentIndex() < 0 ? QString() : choice->itemText(choice->currentIndex());
    return u"(no input %1)"_qs.arg(name);
}

// The visible label texts of a widget's subtree.
QStringList labelsIn(const QWidget *root)
{
    // isVisibleTo(window) asks whether a label is hidden by itself or by a parent below the
    // window, so the answer does not depend on the window being on screen. The texts pass through
    // withoutIsolates(), which lets the expected texts be written plainly.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root->window()) && !label->text().isEmpty())
            texts << withoutIsolates(label->text());
    return texts;
}

// An input's name as a test reads it: its object name, and for the inputs of
// a bank account card "card/part".
QString stopName(const QWidget *widget)
{
    // Having no focus is given a name too, so a lost focus appears in a comparison of stops
    // instead of crashing the test.
    if (!widget)
        return u"(none)"_qs;
    // The search starts at the parent, not at the widget itself. The bank input inside the second
    // card becomes "accounts_2/bank", while the button "accounts_add", whose own name also starts
    // with "accounts_", keeps its plain name.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->objectName().startsWith(u"accounts_"))
            return up->objectName() + u'/' + widget->objectName();
    return widget->objectName();
}

using Edit = std::function<void(MethodForm *)>;
using Typing = std::function<void(MethodValues &)>;

} // namespace

// Test data columns are kept in QVariant, so these three types must be known to the meta-type
// system before addColumn and QFETCH can use them. The macro belongs at global scope, hence its
// place after the unnamed namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Typing)

class TestPaymentMethods : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test.
    void initTestCase();

    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table,
    // and the test then runs once for each row. Renaming one of a pair without the other cuts the
    // test off from its rows.
    void startingValues_data();
    void startingValues();
    void configuration_data();
    void configuration();

    void sectionsFollowTheCatalogue_data();
    void sectionsFollowTheCatalogue();
    void formOpensWithTheSavedValues_data();
    void formOpensWithTheSavedValues();
    void savingSendsTheConfiguration_data();
    void savingSendsTheConfiguration();
    void failedSaveKeepsWhatWasTyped();
    void savedMethodReloadsTheList();
    void tabFollowsTheInputsAsShown_data();
    void tabFollowsTheInputsAsShown();
    void enterMovesOnThenSaves();
    void leavingAsksOnlyWhenSomethingWouldBeSent();
    void renewalKeepsWhatWasTyped();
    void screenshots();
};

void TestPaymentMethods::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    // Messages stay up for a minute, so one cannot vanish between two looks of a polling check
    // such as the one in failedSaveKeepsWhatWasTyped().
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
}

// ---- the values on their own

void TestPaymentMethods::startingValues_data()
{
    // The three expected groups, texts, choices and accounts, are compared by size as well as by
    // key, so each row must list every key the method should produce, including those with empty
    // values.
    QTest::addColumn<Json>("method");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Json>("texts");     // by key
    QTest::addColumn<Json>("choices");   // by key
    QTest::addColumn<Json>("accounts");  // by key: the parts of each account, absent parts empty
    QTest::addColumn<bool>("enabled");

    // Builds a method from three pieces of JSON. The last is spliced in as bare members without
    // braces, which lets a row leave out is_active altogether. The pieces are read as UTF-8
    // because some hold Arabic, and all three are put in by one arg() call, so a percent sign in
    // one piece cannot be taken for a placeholder.
    const auto method = [](const char *fields, const char *values, const char *state) {
        return Json::parse(u"{\"code\":\"m\",\"fields\":%1,\"values\":%2,%3}"_qs.arg(
                               QString::fromUtf8(fields), QString::fromUtf8(values), QString::fromUtf8(state))
                               .toStdString());
    };
    // The third field has no type at all and must be handled as a text.
    const char *texts = R"([{"key":"note","type":"textarea"},{"key":"name","type":"text"},{"key":"code"}])";
    const Json noAccounts = Json::object();
    const Json noChoices = Json::object();

    // Arabic is chosen although Turkish comes first, because the language asked for has an entry.
    // The number 1234 is held as the text "1234".
    QTest::newRow("texts saved plainly, per language, or not at all")
        << method(texts, R"({"note":{"tr":"Not","ar":"ملاحظة"},"name":"Nada","code":1234})",
                  R"("configured":true,"is_active":true)")
        << u"ar"_qs << Json{{"note", "ملاحظة"}, {"name", "Nada"}, {"code", "1234"}} << noChoices << noAccounts
        << true;
    // English has no entry, so the first one, Turkish, is taken. The two fields without a saved
    // value are still present, with empty text.
    QTest::newRow("no entry in the language: the first one")
        << method(texts, R"({"note":{"tr":"Not","ar":"ملاحظة"}})", R"("configured":true,"is_active":false)")
        << u"en"_qs << Json{{"note", "Not"}, {"name", ""}, {"code", ""}} << noChoices << noAccounts << false;
    // Even if the service did send a secret, it must not reach the form. The method was never
    // configured, so its is_active of false is ignored and it starts switched on.
    QTest::newRow("secret always empty, never configured is on")
        << method(R"([{"key":"api_key","type":"secret"}])", R"({"api_key":"should never come"})",
                  R"("configured":false,"is_active":false)")
        << u"en"_qs << Json{{"api_key", ""}} << noChoices << noAccounts << true;
    // The number 1 is not the boolean true, so a configured method with is_active 1 starts
    // switched off.
    QTest::newRow("configured follows is_active, only true is on")
        << method(R"([{"key":"api_key","type":"secret"}])", "{}", R"("configured":true,"is_active":1)") << u"en"_qs
        << Json{{"api_key", ""}} << noChoices << noAccounts << false;
    // One field for each case: "mode" has a saved option; "region" has none and takes 966, still a
    // number; "empty" has no options and holds an empty text; "blank" saved an empty text that is
    // not among its options, so it takes "a".
    QTest::newRow("select: saved, else the first option, else nothing")
        << method(R"([{"key":"mode","type":"select","options":["test","live"]},
                      {"key":"region","type":"select","options":[966,971]},
                      {"key":"empty","type":"select","options":[]},
                      {"key":"blank","type":"select","options":["a","b"]}])",
                  R"({"mode":"live","blank":""})", R"("configured":true,"is_active":true)")
        << u"en"_qs << Json::object() << Json{{"mode", "live"}, {"region", 966}, {"empty", ""}, {"blank", "a"}}
        << noAccounts << true;
    // The string "junk" between the two accounts is passed over without leaving a gap, so Cairo
    // Bank becomes the second account. Parts that were not saved read as empty.
    QTest::newRow("accounts: each saved one with its parts; elements that are not accounts skipped")
        << method(R"([{"key":"accounts","type":"accounts"}])",
                  R"({"accounts":[{"bank":"Arab Bank","iban":"JO94"},"junk",{"bank":"Cairo Bank","currency":"EGP"}]})",
                  R"("configured":true,"is_active":true)")
        << u"en"_qs << Json::object() << noChoices
        << Json{{"accounts", Json::array({Json{{"bank", "Arab Bank"}, {"account_name", ""}, {"account_number", ""},
                                               {"iban", "JO94"}, {"swift", ""}, {"currency", ""}},
                                          Json{{"bank", "Cairo Bank"}, {"account_name", ""}, {"account_number", ""},
                                               {"iban", ""}, {"swift", ""}, {"currency", "EGP"}}})}}
        << true;
    // One field has no saved value and the other has a string where a list belongs. Both start
    // with a single blank account, which gives the form a card to fill in.
    QTest::newRow("accounts: none saved gives one empty entry")
        << method(R"([{"key":"accounts","type":"accounts"},{"key":"more","type":"accounts"}])",
                  R"({"more":"not a list"})", R"("configured":false)")
        << u"en"_qs << Json::object() << noChoices
        << Json{{"accounts", Json::array({Json::object()})}, {"more", Json::array({Json::object()})}} << true;
    // Covers a missing key, an empty key and an element that is not an object. None of them may
    // add an entry to any of the three groups.
    QTest::newRow("fields without a key hold nothing")
        << method(R"([{"label":"Orphan","type":"text"},{"key":"","type":"secret"},"not a field"])", "{}",
                  R"("configured":false)")
        << u"en"_qs << Json::object() << noChoices << noAccounts << true;
}

void TestPaymentMethods::startingValues()
{
    QFETCH(Json, method);
    QFETCH(QString, language);
    QFETCH(Json, texts);
    QFETCH(Json, choices);
    QFETCH(Json, accounts);
    QFETCH(bool, enabled);

    const MethodValues values = MethodValues::initial(method, language);
    // The size check catches keys that should not be there, and the loop catches missing or wrong
    // ones. The default "(absent)" keeps a missing key from passing as an empty text.
    QCOMPARE(values.texts.size(), qsizetype(texts.size()));
    for (const auto &[key, text] : texts.items())
        QCOMPARE(values.texts.value(QString::fromStdString(key), u"(absent)"_qs), json::text(text));
    QCOMPARE(values.choices.size(), qsizetype(choices.size()));
    for (const auto &[key, choice] : choices.items())
        QCOMPARE_JSON(values.choices.value(QString::fromStdString(key)), choice);
    QCOMPARE(values.accounts.size(), qsizetype(accounts.size()));
    for (const auto &[key, list] : accounts.items()) {
        const QList<BankAccount> held = values.accounts.value(QString::fromStdString(key));
        // This check must come before the loop: it leaves the test on a mismatch, so list[i] below
        // stays within range.
        QCOMPARE(held.size(), qsizetype(list.size()));
        // Every part is compared, not only those the row names. A part missing from the expected
        // account counts as empty, so a row can write a blank account as {}.
        for (qsizetype i = 0; i < held.size(); ++i)
            for (const char *part : bankAccountParts)
                QCOMPARE(held[i].value(QString::fromLatin1(part)), json::text(list[i].value(part, Json(""))));
    }
    QCOMPARE(values.enabled, enabled);
}

void TestPaymentMethods::configuration_data()
{
    // "typing" is a function that changes the starting values as a person filling in the form
    // would; "config" is what must then be sent.
    QTest::addColumn<Json>("fields");
    QTest::addColumn<Typing>("typing");
    QTest::addColumn<Json>("config");

    const Json accountsField = Json::array({Json{{"key", "accounts"}, {"type", "accounts"}}});

    // The typing sets "a" first, but the result follows the fields: b, a, c. Only the ends are
    // trimmed, so the line break inside the text stays. A blank text is sent as "", unlike a blank
    // secret.
    QTest::newRow("texts trimmed, empty ones sent; fields in order")
        << Json::parse(R"([{"key":"b","type":"textarea"},{"key":"a"},{"key":"c","type":"phone"}])")
        << Typing([](MethodValues &values) {
               values.texts[u"a"_qs] = u"  Nada Store "_qs;
               values.texts[u"b"_qs] = u"Line one\nLine two\n"_qs;
               values.texts[u"c"_qs] = u"   "_qs;
           })
        << Json::parse(R"({"b":"Line one\nLine two","a":"Nada Store","c":""})");
    // "server_key" holds only white space and "profile" was not typed at all; both are left out.
    // Sending them as empty would not say the same thing, since an empty secret means that the
    // saved one is to be kept.
    QTest::newRow("secrets trimmed, blank ones left out")
        << Json::parse(R"([{"key":"api_key","type":"secret"},{"key":"server_key","type":"secret"},
                           {"key":"profile","type":"secret"}])")
        << Typing([](MethodValues &values) {
               values.texts[u"api_key"_qs] = u" sk_live_9 "_qs;
               values.texts[u"server_key"_qs] = u" \t "_qs;
           })
        << Json::parse(R"({"api_key":"sk_live_9"})");
    // 971 must stay a number and not turn into "971". "mode" lists no options here, yet its choice
    // is sent, so the choice is not checked against the options at this point.
    QTest::newRow("select sends the option as the service gave it")
        << Json::parse(R"([{"key":"region","type":"select","options":[966,971]},{"key":"mode","type":"select"}])")
        << Typing([](MethodValues &values) {
               values.choices[u"region"_qs] = 971;
               values.choices[u"mode"_qs] = "live";
           })
        << Json::parse(R"({"region":971,"mode":"live"})");
    // The second account has a holder and an IBAN, but its bank name is only spaces, so the whole
    // account goes. The bank name alone decides.
    QTest::newRow("accounts without a bank name are dropped")
        << accountsField << Typing([](MethodValues &values) {
               values.accounts[u"accounts"_qs] = {
                   BankAccount{{u"bank"_qs, u"Arab Bank"_qs}, {u"iban"_qs, u"JO94"_qs}},
                   BankAccount{{u"bank"_qs, u"   "_qs}, {u"account_name"_qs, u"Nada"_qs}, {u"iban"_qs, u"JO12"_qs}},
                   BankAccount{},
               };
           })
        << Json::parse(R"({"accounts":[{"bank":"Arab Bank","iban":"JO94"}]})");
    // Spaces inside a part stay, as in "0012 3456". Only the currency is put in capitals: " usd "
    // becomes "USD", while the SWIFT code keeps its small letters.
    QTest::newRow("account parts trimmed, blank ones left out, currency in capitals")
        << accountsField << Typing([](MethodValues &values) {
               values.accounts[u"accounts"_qs] = {BankAccount{{u"bank"_qs, u" Cairo Bank "_qs},
                                                              {u"account_name"_qs, u" "_qs},
                                                              {u"account_number"_qs, u" 0012 3456 "_qs},
                                                              {u"iban"_qs, QString()},
                                                              {u"swift"_qs, u"cbeg eg cx"_qs},
                                                              {u"currency"_qs, u" usd "_qs}}};
           })
        << Json::parse(R"({"accounts":[{"bank":"Cairo Bank","account_number":"0012 3456","swift":"cbeg eg cx",
                                        "currency":"USD"}]})");
    // The key is still sent, with an empty list, rather than being left out.
    QTest::newRow("no account named gives an empty list")
        << accountsField << Typing([](MethodValues &values) { values.accounts[u"accounts"_qs] = {BankAccount{}}; })
        << Json::parse(R"({"accounts":[]})");
}

void TestPaymentMethods::configuration()
{
    QFETCH(Json, fields);
    QFETCH(Typing, typing);
    QFETCH(Json, config);

    // The method has fields but no saved values, so whatever is in the result comes from the
    // typing or from a field's own starting value. config() is given the fields again because they
    // decide the order and how each value is treated.
    Json method = Json::object();
    method["fields"] = fields;
    MethodValues values = MethodValues::initial(method, u"en"_qs);
    typing(values);
    QCOMPARE_JSON(values.config(methodFields(method)), config);
}

// ---- the screen

void TestPaymentMethods::sectionsFollowTheCatalogue_data()
{
    QTest::addColumn<Json>("methods");
    QTest::addColumn<QStringList>("online");
    QTest::addColumn<QStringList>("transfers");

    // The catalogue lists the bank transfer first and the gateways second and fourth; each section
    // must keep that order among its own methods.
    QTest::newRow("mixed") << catalogue() << QStringList{u"stripe"_qs, u"paytabs"_qs}
                           << QStringList{u"bank_transfer"_qs, u"zaincash"_qs};
    // The order is the reverse of the one in catalogue(), so lines sorted in some fixed way would
    // fail here.
    QTest::newRow("transfers only") << Json::array({wallet(), bankTransfer()}) << QStringList()
                                    << QStringList{u"zaincash"_qs, u"bank_transfer"_qs};
    // The list may also arrive inside an object, under "data".
    QTest::newRow("wrapped in data") << Json{{"data", Json::array({regionalGateway(), cardGateway()})}}
                                     << QStringList{u"paytabs"_qs, u"stripe"_qs} << QStringList();
}

void TestPaymentMethods::sectionsFollowTheCatalogue()
{
    QFETCH(Json, methods);
    QFETCH(QStringList, online);
    QFETCH(QStringList, transfers);

    Shop shop(methods);
    shop.waitForList();
    QCOMPARE(codesIn(shown(shop.screen, u"online"_qs)), online);
    QCOMPARE(codesIn(shown(shop.screen, u"transfers"_qs)), transfers);
    // codesIn() gives an empty list both for a missing section and for one without lines. These
    // two checks settle which it is: a section without methods must not be shown at all.
    QCOMPARE(bool(shown(shop.screen, u"online"_qs)), !online.isEmpty());
    QCOMPARE(bool(shown(shop.screen, u"transfers"_qs)), !transfers.isEmpty());

    for (const QString &code : online + transfers) {
        // The rows are built from the same fixtures as catalogue(), so the method can be looked up
        // there by its code.
        const Json method = methodByCode(code);
        Tappable *line = shop.line(code);
        QVERIFY(line);
        // The name may be one text or one per language; t() gives the text for the language of the
        // installation.
        QCOMPARE(line->accessibleName(), shop.installation.state->t(method["name"]));
        QVERIFY(line->focusPolicy() & Qt::TabFocus);
        const bool hosted = online.contains(code);
        QCOMPARE(shown<QLabel>(line, u"subtitle"_qs)->text(),
                 hosted ? u"Card payment, confirmed automatically"_qs
                        : u"The customer transfers and sends the reference; you confirm receipt"_qs);
        QCOMPARE(line->findChild<IconTile *>()->icon(),
                 hosted ? u"credit_card"_qs : u"account_balance_wallet"_qs);
        const auto *state = shown<IconView>(line, u"state"_qs);
        QVERIFY(state);
        // The icon follows is_active, not "configured": the card gateway has been set up before,
        // but it is switched off and so shows the same icon as a gateway nobody has touched.
        QCOMPARE(state->name(), method["is_active"] == true ? u"check_circle"_qs : u"add_circle_outline"_qs);
    }
    QVERIFY(labelsIn(shop.screen).contains(
        u"How your customers pay your invoices through payment links. You can enable several at once."_qs));
}

// ---- the form

void TestPaymentMethods::formOpensWithTheSavedValues_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("code");
    // A name with a slash points into a bank account card: "accounts_1/bank" is the input "bank"
    // inside "accounts_1".
    QTest::addColumn<Json>("expected");  // what each input shows, by name
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("labels");  // texts the form must show

    // The star marks a required field, so both keys have one and "Mode" does not. The secret opens
    // empty, with the hint that leaving it so keeps the saved one.
    QTest::newRow("configured gateway")
        << u"en"_qs << u"stripe"_qs << Json{{"publishable_key", "pk_live_1"}, {"secret_key", ""}, {"mode", "live"}}
        << false
        << QStringList{u"Stripe"_qs, u"Details are stored encrypted and not shown again. Re-enter them to change."_qs,
                       u"Publishable key *"_qs, u"Secret key *"_qs, u"Leave empty to keep the saved value"_qs,
                       u"Mode"_qs};
    QTest::newRow("gateway never configured") << u"en"_qs << u"paytabs"_qs
                                              << Json{{"api_key", ""}, {"region", "SAU"}} << true
                                              << QStringList{u"API key"_qs, u"Region"_qs};
    // The account number and SWIFT code were not saved; their inputs are there all the same, and
    // empty.
    QTest::newRow("bank transfer in English")
        << u"en"_qs << u"bank_transfer"_qs
        << Json{{"accounts_1/bank", "Arab Bank"}, {"accounts_1/account_name", "Nada Store"},
                {"accounts_1/account_number", ""}, {"accounts_1/iban", "JO94CBJO0010000000000131000302"},
                {"accounts_1/swift", ""}, {"accounts_1/currency", "JOD"},
                {"instructions", "Send the transfer reference"}}
        << true
        << QStringList{u"Bank transfer"_qs, u"The customer transfers and sends the reference; you confirm receipt"_qs,
                       u"Bank accounts *"_qs, u"Bank name"_qs, u"IBAN"_qs, u"Instructions"_qs};
    QTest::newRow("per-language text in Arabic") << u"ar"_qs << u"bank_transfer"_qs
                                                 << Json{{"instructions", "أرسل رقم الحوالة"}} << true
                                                 << QStringList{u"تحويل بنكي"_qs};
    // Tells the first entry saved apart from the first in the alphabet: "ar" would come before
    // "en", but English was saved first.
    QTest::newRow("no Turkish text: the first one saved")
        << u"tr"_qs << u"bank_transfer"_qs << Json{{"instructions", "Send the transfer reference"}} << true
        << QStringList();
    QTest::newRow("wallet never configured") << u"en"_qs << u"zaincash"_qs << Json{{"phone", ""}} << true
                                             << QStringList{u"Wallet number *"_qs};
}

void TestPaymentMethods::formOpensWithTheSavedValues()
{
    QFETCH(QString, lang);
    QFETCH(QString, code);
    QFETCH(Json, expected);
    QFETCH(bool, enabled);
    QFETCH(QStringList, labels);

    Shop shop(catalogue(), lang);
    shop.waitForList();
    MethodForm *form = shop.open(code);
    QVERIFY(form);
    for (const auto &[path, text] : expected.items()) {
        const QString name = QString::fromStdString(path);
        const QWidget *root = form;
        // For "accounts_1/iban" the search is narrowed to the card first, since every card has
        // inputs of the same names. A plain name is looked up in the whole form.
        if (name.contains(u'/'))
            root = shown(form, name.section(u'/', 0, 0));
        QVERIFY2(root, qPrintable(name));
        // The last section is the input's name in both cases: "accounts_1/iban" gives "iban", and
        // "mode" gives "mode".
        QCOMPARE(shownValue(root, name.section(u'/', -1)), json::text(text));
    }
    QCOMPARE(shown<QCheckBox>(form, u"enabled"_qs)->isChecked(), enabled);
    const QStringList shownLabels = labelsIn(form);
    for (const QString &label : labels)
        QVERIFY2(shownLabels.contains(label), qPrintable(label));
    // Only a method saved before has a secret on file to keep.
    if (code != u"stripe")
        QVERIFY(!shownLabels.contains(u"Leave empty to keep the saved value"_qs));
    // Secrets are typed hidden, left to right in every language.
    for (QLineEdit *secret : {shown<QLineEdit>(form, u"secret_key"_qs), shown<QLineEdit>(form, u"api_key"_qs)})
        if (secret) {
            // Each method has at most one of the two secrets and some have none, so a null entry
            // in the list is expected and skipped.
            QCOMPARE(secret->echoMode(), QLineEdit::Password);
            QCOMPARE(secret->layoutDirection(), Qt::LeftToRight);
        }
}

void TestPaymentMethods::savingSendsTheConfiguration_data()
{
    // "edit" works on the opened form before it is saved, and "body" is the whole request
    // expected, so an extra or missing member fails the row.
    QTest::addColumn<QString>("code");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Json>("body");

    // Saving without a change sends the saved values back and leaves the secret out, so the one on
    // file is kept. The method stays switched off.
    QTest::newRow("configured gateway, secret left empty")
        << u"stripe"_qs << Edit([](MethodForm *) {})
        << Json::parse(R"({"kind":"payment","driver":"stripe",
                           "config":{"publishable_key":"pk_live_1","mode":"live"},"is_active":false})");
    // Index 0 of the modes is "test", replacing the saved "live". The one click turns the box from
    // off to on, and the spaces around the typed secret are removed.
    QTest::newRow("configured gateway, new secret and mode, switched on")
        << u"stripe"_qs << Edit([](MethodForm *form) {
               typeIn(form, u"secret_key"_qs, u" sk_live_9 "_qs);
               chooseIn(form, u"mode"_qs, 0);
               shown<QCheckBox>(form, u"enabled"_qs)->click();
           })
        << Json::parse(R"({"kind":"payment","driver":"stripe",
                           "config":{"publishable_key":"pk_live_1","secret_key":"sk_live_9","mode":"test"},
                           "is_active":true})");
    QTest::newRow("gateway never configured keeps the first option")
        << u"paytabs"_qs << Edit([](MethodForm *form) { typeIn(form, u"api_key"_qs, u"k-1"_qs); })
        << Json::parse(R"({"kind":"payment","driver":"paytabs","config":{"api_key":"k-1","region":"SAU"},
                           "is_active":true})");
    // The second card has a holder and an IBAN but no bank name, so only the first account is
    // sent, with its currency changed from JOD to USD.
    QTest::newRow("second bank card without a bank name, currency in small letters")
        << u"bank_transfer"_qs << Edit([](MethodForm *form) {
               typeIn(shown(form, u"accounts_1"_qs), u"currency"_qs, u"usd"_qs);
               shown<QPushButton>(form, u"accounts_add"_qs)->click();
               QWidget *second = shown(form, u"accounts_2"_qs);
               // On failure this returns from the lambda, so nothing is typed into a card that is
               // not there.
               QVERIFY(second);
               typeIn(second, u"account_name"_qs, u"Nada Store"_qs);
               typeIn(second, u"iban"_qs, u"JO71ARAB0000000000000000000001"_qs);
           })
        << Json::parse(R"({"kind":"payment","driver":"bank_transfer",
                           "config":{"accounts":[{"bank":"Arab Bank","account_name":"Nada Store",
                                                  "iban":"JO94CBJO0010000000000131000302","currency":"USD"}],
                                     "instructions":"Send the transfer reference"},
                           "is_active":true})");
    // The second account is sent with just the two parts that were filled in. The blanked
    // instructions go out as "", and the click switches off a method that was on.
    QTest::newRow("second bank card named, text cleared")
        << u"bank_transfer"_qs << Edit([](MethodForm *form) {
               shown<QPushButton>(form, u"accounts_add"_qs)->click();
               QWidget *second = shown(form, u"accounts_2"_qs);
               QVERIFY(second);
               typeIn(second, u"bank"_qs, u"Housing Bank "_qs);
               typeIn(second, u"swift"_qs, u"HBHOJOAX"_qs);
               shown<QPlainTextEdit>(form, u"instructions"_qs)->setPlainText(u"  "_qs);
               shown<QCheckBox>(form, u"enabled"_qs)->click();
           })
        << Json::parse(R"({"kind":"payment","driver":"bank_transfer",
                           "config":{"accounts":[{"bank":"Arab Bank","account_name":"Nada Store",
                                                  "iban":"JO94CBJO0010000000000131000302","currency":"JOD"},
                                                 {"bank":"Housing Bank","swift":"HBHOJOAX"}],
                                     "instructions":""},
                           "is_active":false})");
    QTest::newRow("wallet number trimmed")
        << u"zaincash"_qs << Edit([](MethodForm *form) { typeIn(form, u"phone"_qs, u" 0790 123 456 "_qs); })
        << Json::parse(R"({"kind":"payment","driver":"zaincash","config":{"phone":"0790 123 456"},"is_active":true})");
}

void TestPaymentMethods::savingSendsTheConfiguration()
{
    QFETCH(QString, code);
    QFETCH(Edit, edit);
    QFETCH(Json, body);

    Shop shop;
    shop.waitForList();
    // Scripted before the save button is clicked, so that the request finds an answer.
    shop.routes().on(u"POST integrations"_qs, Json{{"id", 3}});
    MethodForm *form = shop.open(code);
    QVERIFY(form);
    edit(form);
    shown<QPushButton>(form, u"save"_qs)->click();
    // The request leaves and is answered through the event loop, hence the polling here and for
    // the form's closing below. The exact count of 1 also rules out a double send.
    QTRY_COMPARE(shop.routes().count(u"POST integrations"_qs), 1);
    QCOMPARE_JSON(bodyOf(shop.routes().to(u"POST integrations"_qs).first()), body);
    QTRY_VERIFY(!shop.form());
}

void TestPaymentMethods::failedSaveKeepsWhatWasTyped()
{
    Shop shop;
    shop.waitForList();
    MethodForm *form = shop.open(u"stripe"_qs);
    QVERIFY(form);
    typeIn(form, u"publishable_key"_qs, u"pk_live_2"_qs);
    typeIn(form, u"secret_key"_qs, u"sk_live_wrong"_qs);
    chooseIn(form, u"mode"_qs, 0);
    // The refusal is delayed by 150 ms so that the checks right after the click run while the
    // request is still on its way. Without the delay they might come too late to see the button
    // disabled.
    ScriptedReply refusal = failureReply("The gateway refused these keys", 422);
    refusal.delay = std::chrono::milliseconds(150);
    shop.routes().on(u"POST integrations"_qs, refusal);

    auto *save = shown<QPushButton>(form, u"save"_qs);
    save->click();
    // While the request runs, neither the button nor the shortcut sends another.
    QVERIFY(!save->isEnabled());
    QTest::keyClick(shown<QLineEdit>(form, u"secret_key"_qs), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(messageShown(form), u"The gateway refused these keys"_qs);
    // Counted only after the refusal has been shown, which gives a second request from the
    // shortcut time to turn up.
    QCOMPARE(shop.routes().count(u"POST integrations"_qs), 1);
    // The same object must still be on the stack; a new form filled with the same values would not
    // do.
    QCOMPARE(shop.form(), form);
    QVERIFY(save->isEnabled());
    QCOMPARE(shownValue(form, u"publishable_key"_qs), u"pk_live_2"_qs);
    QCOMPARE(shownValue(form, u"secret_key"_qs), u"sk_live_wrong"_qs);
    QCOMPARE(shownValue(form, u"mode"_qs), u"test"_qs);
    // A refused save changes nothing on the service, so the list must not be loaded again.
    QCOMPARE(shop.routes().count(u"GET payment-methods/catalog"_qs), 1);

    // Sent again as it stands, the same secret goes with it.
    shop.routes().on(u"POST integrations"_qs, Json{{"id", 3}});
    // Nothing is retyped before this click: the secret has to come from what the input still
    // holds.
    save->click();
    QTRY_COMPARE(shop.routes().count(u"POST integrations"_qs), 2);
    QCOMPARE_JSON(bodyOf(shop.routes().to(u"POST integrations"_qs).last())["config"]["secret_key"], "sk_live_wrong");
}

void TestPaymentMethods::savedMethodReloadsTheList()
{
    // Index 2 is the wallet in catalogue(). This copy is the second reply, as the service would
    // answer once the wallet is saved and switched on.
    Json after = catalogue();
    after[2]["is_active"] = true;
    after[2]["configured"] = true;
    after[2]["values"] = Json{{"phone", "0790123456"}};
    Shop shop(QList<ScriptedReply>{jsonReply(catalogue()), jsonReply(after)});
    shop.waitForList();
    QCOMPARE(shown<IconView>(shop.line(u"zaincash"_qs), u"state"_qs)->name(), u"add_circle_outline"_qs);

    // Leaving without saving asks for nothing again.
    QVERIFY(shop.open(u"zaincash"_qs));
    shop.stack->goBack();
    QTRY_VERIFY(!shop.form());
    // Something that should not happen cannot be polled for. The short wait gives an unwanted
    // reload time to be sent before the requests are counted.
    QTest::qWait(30);
    QCOMPARE(shop.routes().count(u"GET payment-methods/catalog"_qs), 1);

    shop.routes().on(u"POST integrations"_qs, Json{{"id", 9}});
    MethodForm *form = shop.open(u"zaincash"_qs);
    QVERIFY(form);
    typeIn(form, u"phone"_qs, u"0790123456"_qs);
    shown<QPushButton>(form, u"save"_qs)->click();
    QTRY_VERIFY(!shop.form());
    QTRY_COMPARE(shop.routes().count(u"GET payment-methods/catalog"_qs), 2);
    shop.waitForList();
    // Polled because the count goes up when the request is made, while the new state comes only
    // with the reply. The line is looked up again on each try, so it does not matter if the list
    // replaces its lines.
    QTRY_COMPARE(shown<IconView>(shop.line(u"zaincash"_qs), u"state"_qs)->name(), u"check_circle"_qs);
}

void TestPaymentMethods::tabFollowsTheInputsAsShown_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << u"en"_qs;
    QTest::newRow("Arabic") << u"ar"_qs;
}

void TestPaymentMethods::tabFollowsTheInputsAsShown()
{
    QFETCH(QString, lang);

    Shop shop(catalogue(), lang);
    shop.waitForList();
    MethodForm *form = shop.open(u"bank_transfer"_qs);
    QVERIFY(form);
    shop.activate();
    // A card added with the keyboard takes the focus in its bank name.
    auto *add = shown<QPushButton>(form, u"accounts_add"_qs);
    // The button is pressed with Return rather than clicked, because the focus must move into the
    // new card for someone who uses only the keyboard.
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    QTRY_COMPARE(stopName(QApplication::focusWidget()), u"accounts_2/bank"_qs);

    QStringList visited;
    shown<QLineEdit>(shown(form, u"accounts_1"_qs), u"bank"_qs)->setFocus();
    // Sixteen stops: two cards of six parts make twelve, and the add button, the instructions, the
    // switch and the save button make four more. A new account part adds two, and this number must
    // grow with it.
    for (int step = 0; step < 16; ++step) {
        // The stop is noted before Tab is pressed, so the first is the bank name of the first card
        // and the place the last Tab leads to is not recorded.
        visited << stopName(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (const QString &card : {u"accounts_1"_qs, u"accounts_2"_qs})
        for (const char *part : bankAccountParts)
            expected << card + u'/' + QString::fromLatin1(part);
    expected << u"accounts_add"_qs << u"instructions"_qs << u"enabled"_qs << u"save"_qs;
    QCOMPARE(visited, expected);

    // Each card reads in the interface's direction: the account name sits
    // after the bank name, to its right in English and its left in Arabic;
    // figures and codes are typed left to right in both.
    QWidget *card = shown(form, u"accounts_2"_qs);
    const auto *bank = shown<QLineEdit>(card, u"bank"_qs);
    const auto *name = shown<QLineEdit>(card, u"account_name"_qs);
    // Both positions are taken relative to the card, so they can be compared even if the inputs
    // have different parents.
    const int bankX = bank->mapTo(card, QPoint()).x();
    const int nameX = name->mapTo(card, QPoint()).x();
    // A comparison of two truths: in English the account name must lie to the right of the bank
    // name, and in Arabic it must not.
    QCOMPARE(nameX > bankX, lang == u"en");
    QCOMPARE(bank->layoutDirection(), lang == u"en" ? Qt::LeftToRight : Qt::RightToLeft);
    for (const char *part : {"account_number", "iban", "swift", "currency"})
        QCOMPARE(shown<QLineEdit>(card, QString::fromLatin1(part))->layoutDirection(), Qt::LeftToRight);
}

void TestPaymentMethods::enterMovesOnThenSaves()
{
    Shop shop;
    shop.waitForList();
    shop.routes().on(u"POST integrations"_qs, Json{{"id", 3}});
    MethodForm *form = shop.open(u"stripe"_qs);
    QVERIFY(form);
    shop.activate();
    auto *publishable = shown<QLineEdit>(form, u"publishable_key"_qs);
    publishable->setFocus();
    QTest::keyClick(publishable, Qt::Key_Return);
    // keyClick delivers the key before it returns, so the focus has already moved and needs no
    // polling.
    QCOMPARE(QApplication::focusWidget(), shown<QLineEdit>(form, u"secret_key"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), shown<QComboBox>(form, u"mode"_qs));
    // Two presses of Enter have only moved the focus; nothing may have been sent yet.
    QCOMPARE(shop.routes().count(u"POST integrations"_qs), 0);
    // After the last input Enter saves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(shop.routes().count(u"POST integrations"_qs), 1);
    QTRY_VERIFY(!shop.form());
}

void TestPaymentMethods::leavingAsksOnlyWhenSomethingWouldBeSent()
{
    // Looks for a visible message box among the top-level windows and gives null if there is none.
    // The cast on the last return is needed because both returns of a lambda must have the same
    // type, and a bare nullptr has its own.
    const auto openQuestion = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        return static_cast<QMessageBox *>(nullptr);
    };
    Shop shop;
    shop.waitForList();
    // An empty bank card sends nothing more: Escape leaves at once.
    MethodForm *form = shop.open(u"bank_transfer"_qs);
    QVERIFY(form);
    // The added card has no bank name and would be dropped from the request, so the form counts as
    // unchanged.
    shown<QPushButton>(form, u"accounts_add"_qs)->click();
    QTest::keyClick(shown<QLineEdit>(shown(form, u"accounts_2"_qs), u"bank"_qs), Qt::Key_Escape);
    QTRY_VERIFY(!shop.form());
    QVERIFY(!openQuestion());

    // A typed secret would be sent: Escape asks, and keeping it stays.
    form = shop.open(u"stripe"_qs);
    QVERIFY(form);
    typeIn(form, u"secret_key"_qs, u"sk_live_9"_qs);
    QTest::keyClick(shown<QLineEdit>(form, u"secret_key"_qs), Qt::Key_Escape);
    // This line is reached only once keyClick has returned, so the question must not hold up its
    // caller in an event loop of its own.
    QTRY_VERIFY(openQuestion());
    // Rejecting the box stands for the answer that keeps the person on the form.
    openQuestion()->reject();
    // Gives a form that was wrongly closing the time to leave the stack before it is checked.
    QTest::qWait(20);
    QCOMPARE(shop.form(), form);
    QCOMPARE(shownValue(form, u"secret_key"_qs), u"sk_live_9"_qs);
}

void TestPaymentMethods::renewalKeepsWhatWasTyped()
{
    Shop shop;
    shop.waitForList();
    MethodForm *form = shop.open(u"bank_transfer"_qs);
    QVERIFY(form);
    shown<QPushButton>(form, u"accounts_add"_qs)->click();
    typeIn(shown(form, u"accounts_2"_qs), u"bank"_qs, u"Housing Bank"_qs);
    shown<QCheckBox>(form, u"enabled"_qs)->click();

    // The test owns the renewed form and deletes it at the end. It is not put on a stack or shown,
    // so its inputs are found below with findChild rather than with the helper for visible
    // widgets.
    const std::unique_ptr<QWidget> copy(form->renewed());
    auto *fresh = qobject_cast<MethodForm *>(copy.get());
    QVERIFY(fresh);
    QCOMPARE_JSON(fresh->body(), form->body());
    // Comparing the two bodies would also pass if both had lost the second account, so the number
    // is checked separately.
    QCOMPARE(fresh->body()["config"]["accounts"].size(), 2u);
    QVERIFY(fresh->findChild<QWidget *>(u"accounts_2"_qs));
    QCOMPARE(fresh->findChild<QWidget *>(u"accounts_2"_qs)->findChild<QLineEdit *>(u"bank"_qs)->text(),
             u"Housing Bank"_qs);
    // The bank transfer opens switched on and was clicked once, so the copy must be off; reading
    // the saved values again would switch it back on.
    QVERIFY(!fresh->findChild<QCheckBox *>(u"enabled"_qs)->isChecked());
}

void TestPaymentMethods::screenshots()
{
    // Pictures are made only on request; otherwise the test is reported as skipped, not as passed.
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([&](const QString &lang, const QString &theme) {
        // A new installation for each pair of language and theme, so nothing opened or typed for
        // one picture carries over to the next.
        Shop shop(catalogue(), lang);
        shop.waitForList();
        saveScreenshot(shop.window->frame, u"payment_methods_%1_%2"_qs.arg(lang, theme));
        QVERIFY(shop.open(u"stripe"_qs));
        QTest::qWait(50);  // the header places its back button once the form is shown
        saveScreenshot(shop.window->frame, u"payment_method_gateway_%1_%2"_qs.arg(lang, theme));
        shop.stack->pop();
        QTRY_VERIFY(!shop.form());
        MethodForm *form = shop.open(u"bank_transfer"_qs);
        QVERIFY(form);
        shown<QPushButton>(form, u"accounts_add"_qs)->click();
        typeIn(shown(form, u"accounts_2"_qs), u"bank"_qs, u"Housing Bank"_qs);
        // Adds lines of Latin letters and figures below the saved text, so the picture shows how
        // they sit with it in each language.
        shown<QPlainTextEdit>(form, u"instructions"_qs)->appendPlainText(u"IBAN JO94 CBJO 0010\nSWIFT ARABJOAX"_qs);
        QTest::qWait(50);
        saveScreenshot(shop.window->frame, u"payment_method_transfer_%1_%2"_qs.arg(lang, theme));
    });
    // The theme belongs to the whole application and changes with the looks, so the light one
    // chosen in initTestCase() is put back.
    QuibelTheme::apply(*qApp, Brightness::Light);
}

// Provides a main function with the application object that widgets need. The generated file is
// included after it because the test class, with its Q_OBJECT macro, is declared in a source file
// and not in a header.
QTEST_MAIN(TestPaymentMethods)
#include "tst_payment_methods.moc"
