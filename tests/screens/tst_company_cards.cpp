// The company's settings cards (document design, reminders, credit policy,
// e-mail and messaging), driven as a person would against a scripted server:
// what each card reads, and exactly what it sends.

#include "components/badge.h"
#include "components/file_choice.h"
#include "components/message_bar.h"
#include "components/panel.h"
#include "screen_fixture.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/settings/asset_row.h"
#include "screens/settings/asset_thumbnail.h"
#include "screens/settings/color_swatches.h"
#include "screens/settings/company_cards.h"
#include "screens/settings/credit_policy_card.h"
#include "screens/settings/document_design_card.h"
#include "screens/settings/email_settings_card.h"
#include "screens/settings/messaging_card.h"
#include "screens/settings/reminders_card.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"
#include "theme/fonts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Used for the owner's company, the company answer and selectCompany alike. They have to agree, or
// the office would open a company its user does not belong to.
constexpr qint64 companyId = 4;

Json owner()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Samir Haddad"}};
    me["companies"] = Json::array({Json{{"id", companyId}, {"name", "Nada Store"}, {"role", "owner"}}});
    return me;
}

// A real PNG, so that a thumbnail can decode it. The same picture is encoded on each call, which
// lets the upload test search the request body for these bytes.
QByteArray pngBytes()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(0x0f, 0x76, 0x6e));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Wraps `settings` the way GET company answers. The value goes in untouched, so a test can pass
// broken entries inside it.
Json company(const Json &settings)
{
    return Json{{"id", companyId}, {"name", "Nada Store"}, {"settings", settings}};
}

// A signed-in owner with the company open and a quiet synchronisation
// service; the card under test is made by the test once its routes are set.
struct Office {
    // The order of these members matters: they are destroyed in reverse, so the window and its
    // card go first, while the state and server they use still exist.
    Installation installation;
    std::unique_ptr<Window> window;

    explicit Office(const QString &lang = u"en"_qs) : installation(lang, owner())
    {
        Routes &routes = installation.routes;
        // Answers for the synchronisation that find nothing to do: no results, no changes, and
        // has_more false so that a pull ends with its first page. They are set before
        // selectCompany, so whatever it starts already finds them.
        routes.on(u"POST sync/devices"_qs, Json::object());
        routes.on(u"POST sync/push"_qs, Json{{"results", Json::array()}});
        routes.on(u"GET sync/pull"_qs,
                  Json{{"changes", Json::object()}, {"has_more", false}, {"server_time", "2026-12-01T00:00:00.000Z"}});
        installation.state->selectCompany(companyId);
    }

    Routes &routes() { return installation.routes; }
    AppState &state() { return *installation.state; }
    QString address(const QString &path) const { return installation.server.baseUrl() + u"/api/v1/"_qs + path; }

    // Shows `card` and waits for its first read.
    template <typename Card>
    Card *show(Card *card)
    {
        // The routes must be set before this point, since the card reads as it comes up. qWaitFor
        // keeps the event loop running and gives up after 5 s by default; the null returned then
        // is what the tests' QVERIFY(card) catches.
        window = std::make_unique<Window>(card, 900, 1400);
        if (!QTest::qWaitFor([card] { return card->loaded(); }))
            return nullptr;
        return card;
    }

    Json lastBody(const QString &route) const
    {
        const QList<RecordedRequest> sent = installation.routes.to(route);
        // With no request sent this gives a null Json, so the comparison in the test fails with a
        // readable message instead of last() running on an empty list.
        return sent.isEmpty() ? Json() : bodyOf(sent.last());
    }
};

void click(QWidget *root, const QString &name)
{
    // A disabled button would ignore click() without a word and the test would fail much later, so
    // both conditions are checked here. A failing check returns from this helper only: the failure
    // is recorded, but the calling test goes on.
    auto *button = shown<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    button->click();
}

void choose(QWidget *root, const QString &choice, const QString &value)
{
    // Looks the choice up by object name whether it is visible or not. `value` is the key of the
    // segment, such as "whatsapp", not the text on it; a failure names both, as "kind/whatsapp".
    auto *segments = root->findChild<SegmentedChoice *>(choice);
    QVERIFY2(segments && segments->button(value), qPrintable(choice + u'/' + value));
    segments->button(value)->click();
}

void typeLines(QWidget *root, const QString &name, const QString &text)
{
    auto *edit = root->findChild<QPlainTextEdit *>(name);
    QVERIFY2(edit, qPrintable(name));
    // Replaces the whole text in one step rather than key by key, so line breaks in `text` arrive
    // as they are.
    edit->setPlainText(text);
}

QStringList badgesOf(const QWidget *card)
{
    // The tests read an empty list as "nothing is saved". The texts come in the order of the
    // object tree, so for two badges the expected list has to follow the order in which the card
    // holds them.
    QStringList texts;
    for (const Badge *badge : card->findChildren<Badge *>(u"badge"_qs))
        texts << badge->text();
    return texts;
}

QList<int> chosenDays(const QWidget *card)
{
    // Walks the days on offer rather than the clicks, so the result has the order of dayChoices
    // however the days were picked. Chips are found even while hidden, and a day without a chip is
    // passed over.
    QList<int> days;
    for (const int day : ReminderPolicy::dayChoices)
        if (auto *chip = card->findChild<QAbstractButton *>(u"day_%1"_qs.arg(day)); chip && chip->isChecked())
            days << day;
    return days;
}

using Typing = QHash<QString, QString>;

} // namespace

// Test tables keep their columns in QVariant, so these types are declared to the meta-type system.
// The macro has to stand outside any namespace, hence after the anonymous one has closed.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ScriptedReply)
Q_DECLARE_METATYPE(SmtpSettings)

class TestCompanyCards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void cardsInOrder();

    void documentDesignOpensWithWhatIsStored_data();
    void documentDesignOpensWithWhatIsStored();
    void documentDesignSavesTrimmedTexts();
    void documentDesignWaitsForItsRead();
    void logoDeleteAndUpload();
    void pictureThatCannotBeShown();
    void failedUploadKeepsThePicture();

    void smtpConfig_data();
    void smtpConfig();
    void emailCardSavesOnlyWhatWasTyped();
    void emailCardShowsTheSavedState_data();
    void emailCardShowsTheSavedState();
    void failedEmailSaveKeepsTheFields();

    void providerAfterKindSwitch_data();
    void providerAfterKindSwitch();
    void messagingConfig_data();
    void messagingConfig();
    void messagingSaveEmptiesSecretsAndRereads();
    void tabFollowsTheProviderFields();

    void remindersRead_data();
    void remindersRead();
    void remindersDefaultsWhenSwitchedOn();
    void atMostSixDays();
    void daysSentInOrder();

    void creditModeRead_data();
    void creditModeRead();
    void creditModeSavedAtOnce();
    void refusedCreditModeFallsBack();
    void unreadableCompanyHidesTheCreditCard();

    void screenshots();
};

void TestCompanyCards::initTestCase()
{
    Fonts::load();
    QuibelTheme::apply(*qApp, Brightness::Light);
    // A message stays up for 60 s, longer than the waits in these tests. The other side of it is
    // that an old message is still there at the next step, so tests with two saves wait for a
    // different text the second time.
    MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
}

// More than looks hangs on this order: screenshots() casts the first card to DocumentDesignCard
// and the last to MessagingCard with static_cast, which checks nothing at run time, and names its
// images by position.
void TestCompanyCards::cardsInOrder()
{
    Office office;
    QWidget parent;
    QStringList names;
    for (const QWidget *card : makeCompanyCards(office.state(), &parent))
        names << card->objectName();
    QCOMPARE(names, (QStringList{u"documentDesignCard"_qs, u"remindersCard"_qs, u"creditPolicyCard"_qs,
                                 u"emailSettingsCard"_qs, u"messagingCard"_qs}));
}

// ---- document design

void TestCompanyCards::documentDesignOpensWithWhatIsStored_data()
{
    QTest::addColumn<ScriptedReply>("companyReply");
    QTest::addColumn<ScriptedReply>("documentReply");
    QTest::addColumn<Json>("expected");  // the body a save sends without any change

    // What a save sends when nothing usable was read. The same value is expected from an empty
    // answer, from two failed reads and from stored values of the wrong kind.
    const Json defaults = Json::parse(R"({"settings":{"address":"","phone":"","tax_number":"","document":{
        "template":"classic","color":"#0062f0","show_signature":false,"header_text":"","footer_text":"","terms":""}}})");
    QTest::newRow("nothing stored") << jsonReply(company(Json::object())) << jsonReply(Json::object()) << defaults;
    QTest::newRow("both reads fail") << failureReply("down", 500) << failureReply("down", 500) << defaults;
    // Each stored value is unusable in its own way: a template that is not offered, a colour that
    // is no hex value, a text for a flag and a number for a text. Each must fall back to its
    // default instead of being sent back as it came.
    QTest::newRow("settings not an object, odd document values")
        << jsonReply(Json{{"id", companyId}, {"settings", "x"}})
        << jsonReply(Json{{"template", "fancy"}, {"color", "blue"}, {"show_signature", "yes"}, {"terms", 5}})
        << defaults;

    Json stored = Json::parse(R"({"settings":{"address":"12 Port Road","phone":"+90 555 1234","tax_number":"TR-998",
        "document":{"template":"modern","color":"#be185d","show_signature":true,"header_text":"Fresh every day",
        "footer_text":"Thank you","terms":"Net 30\nNo returns"}}})");
    // The colour is stored as "#BE185D" but expected as "#be185d": it is turned to lower case on
    // reading, and the lower-case form is also the name its swatch is found by.
    QTest::newRow("stored details and design")
        << jsonReply(company(Json{{"address", "12 Port Road"}, {"phone", "+90 555 1234"}, {"tax_number", "TR-998"}}))
        << jsonReply(Json{{"template", "modern"}, {"color", "#BE185D"}, {"show_signature", true},
                          {"header_text", "Fresh every day"}, {"footer_text", "Thank you"},
                          {"terms", "Net 30\nNo returns"}})
        << stored;
    // The two reads stand on their own: with the design unreadable, the address from the company
    // answer is still used and only the design falls back to defaults.
    Json addressOnly = defaults;
    addressOnly["settings"]["address"] = "12 Port Road";
    QTest::newRow("company read, design read fails")
        << jsonReply(company(Json{{"address", "12 Port Road"}})) << failureReply("down", 500) << addressOnly;
}

// Works as a round trip: the card opens, nothing is changed, and the body of a save shows what the
// fields had been filled with. A wrong default or a lost stored value therefore appears as a
// difference in that body.
void TestCompanyCards::documentDesignOpensWithWhatIsStored()
{
    QFETCH(ScriptedReply, companyReply);
    QFETCH(ScriptedReply, documentReply);
    QFETCH(Json, expected);

    Office office;
    office.routes().on(u"GET company"_qs, companyReply);
    office.routes().on(u"GET company/document"_qs, documentReply);
    office.routes().on(u"PATCH company"_qs, Json::object());
    auto *card = office.show(new DocumentDesignCard(office.state()));
    QVERIFY(card);
    QVERIFY(!card->expanded());
    QVERIFY(!shown(card, u"save"_qs));
    click(card, u"expand"_qs);
    QVERIFY(card->expanded());

    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    QCOMPARE_JSON(office.lastBody(u"PATCH company"_qs), expected);
    const QString color = json::text(expected["settings"]["document"]["color"]);
    QVERIFY(card->findChild<ColorSwatches *>(u"color"_qs)->swatch(color)->isChecked());
}

void TestCompanyCards::documentDesignSavesTrimmedTexts()
{
    Office office;
    office.routes().on(u"GET company"_qs, company(Json::object()));
    office.routes().on(u"GET company/document"_qs, Json::object());
    // One refusal, then a success, so the same typed texts go through two saves. The second body
    // can only be right if the refusal left the fields alone.
    office.routes().on(u"PATCH company"_qs, QList<ScriptedReply>{failureReply("The colour is not allowed"), jsonReply({})});
    auto *card = office.show(new DocumentDesignCard(office.state()));
    QVERIFY(card);
    card->expand();
    typeIn(card, u"address"_qs, u"  12 Port Road "_qs);
    typeIn(card, u"phone"_qs, u"  +90 555 1234  "_qs);
    typeIn(card, u"tax_number"_qs, u" TR-998"_qs);
    // A text of spaces alone is trimmed to nothing and sent as "", not left out. The terms lose
    // their outer line breaks in the same way: "\n Net 30 \n" becomes "Net 30".
    typeIn(card, u"header_text"_qs, u"    "_qs);
    typeIn(card, u"footer_text"_qs, u" Thank you "_qs);
    typeLines(card, u"terms"_qs, u"\n Net 30 \n"_qs);
    choose(card, u"template"_qs, u"minimal"_qs);
    // A swatch is chosen with the keyboard as well.
    auto *violet = card->findChild<ColorSwatches *>(u"color"_qs)->swatch(u"#7c3aed"_qs);
    QVERIFY(violet->focusPolicy() & Qt::TabFocus);
    // The key goes straight to the swatch, so this shows that Space chooses it. The default swatch
    // has to let go in turn, as one colour is chosen at a time.
    QTest::keyClick(violet, Qt::Key_Space);
    QVERIFY(violet->isChecked());
    QVERIFY(!card->findChild<ColorSwatches *>(u"color"_qs)->swatch(u"#0062f0"_qs)->isChecked());
    click(card, u"show_signature"_qs);

    const Json expected = Json::parse(R"({"settings":{"address":"12 Port Road","phone":"+90 555 1234",
        "tax_number":"TR-998","document":{"template":"minimal","color":"#7c3aed","show_signature":true,
        "header_text":"","footer_text":"Thank you","terms":"Net 30"}}})");
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"The colour is not allowed"_qs);
    QCOMPARE(card->findChild<QLineEdit *>(u"phone"_qs)->text(), u"  +90 555 1234  "_qs);  // kept as typed
    QVERIFY(shown<QPushButton>(card, u"save"_qs)->isEnabled());
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    // Two clicks, two requests: neither save was sent twice, and the refused one was not repeated
    // by itself.
    QCOMPARE(office.routes().count(u"PATCH company"_qs), 2);
    QCOMPARE_JSON(office.lastBody(u"PATCH company"_qs), expected);
}

void TestCompanyCards::documentDesignWaitsForItsRead()
{
    Office office;
    ScriptedReply slow = jsonReply(company(Json::object()));
    // Holds the company answer back long enough for the state before the read to be looked at.
    slow.delay = std::chrono::milliseconds(300);
    office.routes().on(u"GET company"_qs, slow);
    office.routes().on(u"GET company/document"_qs, Json::object());
    auto *card = new DocumentDesignCard(office.state());
    // The window is made here instead of through Office::show(), which would return only once the
    // card has loaded and so skip the state this test is about.
    Window window(card);
    QVERIFY(!card->loaded());
    QVERIFY(!card->findChild<Panel *>()->isVisible());
    QTRY_VERIFY(card->loaded());
    QVERIFY(card->findChild<Panel *>()->isVisible());
    // One read each, however often the card is shown again.
    card->hide();
    card->show();
    // Gives a second read, if showing the card again started one, time to reach the server before
    // the requests are counted.
    QTest::qWait(50);
    QCOMPARE(office.routes().count(u"GET company"_qs), 1);
    QCOMPARE(office.routes().count(u"GET company/document"_qs), 1);
}

void TestCompanyCards::logoDeleteAndUpload()
{
    Office office;
    QTemporaryDir folder;
    const QString file = folder.filePath(u"new logo.png"_qs);
    QFile png(file);
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write(pngBytes());
    png.close();
    // Takes the place of the file dialog. The file is handed over only if the card asks for a
    // single file with exactly the filter png, jpg, jpeg; otherwise the empty list stands for a
    // cancelled dialog, no upload follows and the checks after the upload click fail.
    FileChoice::setOpenHandler([file](QWidget *, const FileFilter &filter, bool many) -> QCoro::Task<QStringList> {
        co_return filter.extensions == QStringList{u"png"_qs, u"jpg"_qs, u"jpeg"_qs} && !many ? QStringList{file}
                                                                                             : QStringList{};
    });
    // The handler is static and would stay for later tests. The guard takes it away even when a
    // failed check returns early.
    const auto restore = qScopeGuard([] { FileChoice::setOpenHandler({}); });

    office.routes().on(u"GET company"_qs, company(Json::object()));
    office.routes().on(u"GET company/document"_qs, Json{{"logo_url", office.address(u"files/logo-1.png"_qs)}});
    office.routes().on(u"GET files/logo-1.png"_qs, ScriptedReply{.body = pngBytes(), .contentType = "image/png"});
    office.routes().on(u"GET files/logo-2.png"_qs, ScriptedReply{.body = pngBytes(), .contentType = "image/png"});
    office.routes().on(u"DELETE company/assets/logo"_qs, Json::object());
    office.routes().on(u"POST company/assets/logo"_qs, Json{{"url", office.address(u"files/logo-2.png"_qs)}});
    auto *card = office.show(new DocumentDesignCard(office.state()));
    QVERIFY(card);
    card->expand();
    AssetRow *logo = card->logo();
    // The card counts as loaded once its settings are read; the picture is a request of its own
    // that may end later, so its state is polled.
    QTRY_COMPARE(logo->thumbnail()->state(), AssetThumbnail::State::Shown);
    QVERIFY(shown(card, u"logoDelete"_qs));
    // The design answer has no stamp_url, so there is no picture to show and nothing to delete.
    // None is not the same as Broken, where an address exists but cannot be shown.
    QCOMPARE(card->stamp()->thumbnail()->state(), AssetThumbnail::State::None);
    QVERIFY(!shown(card, u"stampDelete"_qs));

    click(card, u"logoDelete"_qs);
    QTRY_COMPARE(logo->thumbnail()->state(), AssetThumbnail::State::None);
    QVERIFY(!shown(card, u"logoDelete"_qs));
    QCOMPARE(office.routes().count(u"DELETE company/assets/logo"_qs), 1);

    click(card, u"logoUpload"_qs);
    QTRY_COMPARE(logo->thumbnail()->state(), AssetThumbnail::State::Shown);
    // The row takes its new address from the "url" in the upload's answer. That is logo-2, so the
    // old logo-1 coming back would be noticed.
    QCOMPARE(logo->address(), office.address(u"files/logo-2.png"_qs));
    QVERIFY(shown(card, u"logoDelete"_qs));
    // value(0) gives an empty request when none was sent, so the checks below fail instead of
    // reading past the end of the list.
    const RecordedRequest upload = office.routes().to(u"POST company/assets/logo"_qs).value(0);
    QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data"));
    // The space in the file name is deliberate: the name has to arrive whole and in quotes.
    QVERIFY(upload.body.contains("filename=\"new logo.png\""));
    QVERIFY(upload.body.contains(pngBytes()));
    // Pictures are stored at once; the design itself was not saved.
    QCOMPARE(office.routes().count(u"PATCH company"_qs), 0);
}

void TestCompanyCards::pictureThatCannotBeShown()
{
    Office office;
    office.routes().on(u"GET company"_qs, company(Json::object()));
    office.routes().on(u"GET company/document"_qs,
                       Json{{"logo_url", office.address(u"files/gone.png"_qs)},
                            {"stamp_url", office.address(u"files/stamp.txt"_qs)}});
    // The two pictures fail in different ways: gone.png has no route, while this one is delivered
    // well but cannot be decoded. Both have to end as Broken.
    office.routes().on(u"GET files/stamp.txt"_qs, ScriptedReply{.body = "not a picture", .contentType = "text/plain"});
    auto *card = office.show(new DocumentDesignCard(office.state()));
    QVERIFY(card);
    QTRY_COMPARE(card->logo()->thumbnail()->state(), AssetThumbnail::State::Broken);  // 404
    QTRY_COMPARE(card->stamp()->thumbnail()->state(), AssetThumbnail::State::Broken);
    // Deleting stays possible for a picture that cannot be shown.
    card->expand();
    QVERIFY(shown(card, u"logoDelete"_qs));

    // An address that is not on the web is never fetched.
    card->logo()->setAddress(u"file:///etc/passwd"_qs);
    // Checked without waiting: the address is turned down inside setAddress, before any request
    // could have been answered.
    QCOMPARE(card->logo()->thumbnail()->state(), AssetThumbnail::State::Broken);
}

void TestCompanyCards::failedUploadKeepsThePicture()
{
    Office office;
    QTemporaryDir folder;
    const QString file = folder.filePath(u"stamp.jpg"_qs);
    QFile jpg(file);
    QVERIFY(jpg.open(QIODevice::WriteOnly));
    // These ten bytes are neither a JPEG nor over 1 MB. The card sends them all the same, so the
    // message below is plainly the service's own text and not a check made by the card.
    jpg.write("jpeg bytes");
    jpg.close();
    FileChoice::setOpenHandler([file](QWidget *, const FileFilter &, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{file};
    });
    const auto restore = qScopeGuard([] { FileChoice::setOpenHandler({}); });
    const QString saved = office.address(u"files/stamp.png"_qs);
    office.routes().on(u"GET company"_qs, company(Json::object()));
    office.routes().on(u"GET company/document"_qs, Json{{"stamp_url", saved}});
    office.routes().on(u"GET files/stamp.png"_qs, ScriptedReply{.body = pngBytes(), .contentType = "image/png"});
    office.routes().on(u"POST company/assets/stamp"_qs, failureReply("The file is larger than 1 MB"));
    office.routes().on(u"DELETE company/assets/stamp"_qs, failureReply("Not allowed", 403));
    auto *card = office.show(new DocumentDesignCard(office.state()));
    QVERIFY(card);
    card->expand();
    click(card, u"stampUpload"_qs);
    QTRY_COMPARE(messageShown(card), u"The file is larger than 1 MB"_qs);
    click(card, u"stampDelete"_qs);
    QTRY_COMPARE(messageShown(card), u"Not allowed"_qs);
    // Neither refusal may touch the row: after a failed upload and a failed delete it still holds
    // the address that was read, and the delete button stays.
    QCOMPARE(card->stamp()->address(), saved);
    QVERIFY(shown(card, u"stampDelete"_qs));
}

// ---- e-mail

void TestCompanyCards::smtpConfig_data()
{
    QTest::addColumn<SmtpSettings>("settings");
    QTest::addColumn<Json>("config");

    // Fields left empty are missing from the config instead of being sent as "", so the service
    // can keep what it has. The host is trimmed, and the encryption is sent even though it was not
    // set: it starts as "tls".
    QTest::newRow("host and sender only: no password, so the saved one stays")
        << SmtpSettings{.host = u" smtp.nada.test "_qs, .port = {}, .fromAddress = u"shop@nada.test"_qs}
        << Json::parse(R"({"host":"smtp.nada.test","from_address":"shop@nada.test","encryption":"tls"})");
    // The port " 2525 " becomes the number 2525, but the password keeps its outer spaces, since
    // they may belong to it.
    QTest::newRow("everything, in the fixed order; the password as typed")
        << SmtpSettings{.host = u"smtp.nada.test"_qs,
                        .port = u" 2525 "_qs,
                        .username = u"shop"_qs,
                        .password = u" p@ss "_qs,
                        .fromAddress = u"shop@nada.test"_qs,
                        .fromName = u"Nada Store"_qs,
                        .replyTo = u"owner@nada.test"_qs,
                        .encryption = u"ssl"_qs}
        << Json::parse(R"({"host":"smtp.nada.test","port":2525,"username":"shop","password":" p@ss ",
            "from_address":"shop@nada.test","from_name":"Nada Store","reply_to":"owner@nada.test","encryption":"ssl"})");
    // An unreadable port differs from an empty one: "25a" is sent as null, while the row above
    // without a port has no such key.
    QTest::newRow("a port that is no whole number is null")
        << SmtpSettings{.host = u"smtp.nada.test"_qs, .port = u"25a"_qs}
        << Json::parse(R"({"host":"smtp.nada.test","port":null,"encryption":"tls"})");
    // Spaces alone count as no password, though spaces around a real one are kept.
    QTest::newRow("a blank password is not sent")
        << SmtpSettings{.port = u"587"_qs, .password = u"   "_qs}
        << Json::parse(R"({"port":587,"encryption":"tls"})");
}

void TestCompanyCards::smtpConfig()
{
    QFETCH(SmtpSettings, settings);
    QFETCH(Json, config);
    // The body is built from the settings alone, so no card or server is needed here. Kind and
    // driver are the same for each row; only the config varies.
    const Json body = settings.body();
    QCOMPARE(json::text(body["kind"]), u"email"_qs);
    QCOMPARE(json::text(body["driver"]), u"smtp"_qs);
    QCOMPARE_JSON(body["config"], config);
}

void TestCompanyCards::emailCardSavesOnlyWhatWasTyped()
{
    Office office;
    office.routes().on(u"GET integrations"_qs, Json::array());
    office.routes().on(u"POST integrations"_qs, Json::object());
    auto *card = office.show(new EmailSettingsCard(office.state()));
    QVERIFY(card);
    QVERIFY(badgesOf(card).isEmpty());
    click(card, u"expand"_qs);
    QVERIFY(shown(card, u"host"_qs));
    typeIn(card, u"host"_qs, u"smtp.nada.test"_qs);
    typeIn(card, u"from_address"_qs, u"shop@nada.test"_qs);
    // The port takes digits only.
    typeIn(card, u"port"_qs, u"25x25"_qs);
    // The field drops the "x" as it is typed and keeps the rest, so "25x25" ends as 2525, and the
    // save below sends that as a number.
    QCOMPARE(card->findChild<QLineEdit *>(u"port"_qs)->text(), u"2525"_qs);
    QVERIFY(card->findChild<QLineEdit *>(u"password"_qs)->echoMode() == QLineEdit::Password);

    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    // Only the fields that were typed in are there, besides the encryption: no user name,
    // password, sender name or reply address.
    QCOMPARE_JSON(office.lastBody(u"POST integrations"_qs),
                  Json::parse(R"({"kind":"email","driver":"smtp","is_active":true,"config":{"host":"smtp.nada.test",
                      "port":2525,"from_address":"shop@nada.test","encryption":"tls"}})"));
    // GET integrations still answers an empty list, so the badge and the configured state can only
    // come from the successful save itself.
    QVERIFY(card->configured());
    QCOMPARE(badgesOf(card), QStringList{u"Enabled"_qs});
    QCOMPARE(card->findChild<QLineEdit *>(u"host"_qs)->text(), u"smtp.nada.test"_qs);
}

void TestCompanyCards::emailCardShowsTheSavedState_data()
{
    QTest::addColumn<Json>("integrations");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<bool>("enabled");

    const Json sms = Json{{"kind", "sms"}, {"driver", "twilio"}, {"is_active", true}};
    // An SMS integration is no e-mail integration, so the card stays without a badge. With nothing
    // saved the switch starts on.
    QTest::newRow("none") << Json::array({sms}) << QStringList{} << true;
    QTest::newRow("enabled") << Json::array({sms, Json{{"kind", "email"}, {"driver", "smtp"}, {"is_active", true}}})
                             << QStringList{u"Enabled"_qs} << true;
    // The stored config carries a host on purpose: the test then checks that "x" does not turn up
    // in the field, even though the service sent it.
    QTest::newRow("disabled")
        << Json::array({Json{{"kind", "email"}, {"driver", "smtp"}, {"is_active", false}, {"config", {{"host", "x"}}}}})
        << QStringList{u"⏸"_qs} << false;
    // An object where a list is expected is read as nothing saved, without a message or a failed
    // load.
    QTest::newRow("not a list") << Json{{"message", "odd"}} << QStringList{} << true;
}

void TestCompanyCards::emailCardShowsTheSavedState()
{
    QFETCH(Json, integrations);
    QFETCH(QStringList, badges);
    QFETCH(bool, enabled);

    Office office;
    office.routes().on(u"GET integrations"_qs, integrations);
    auto *card = office.show(new EmailSettingsCard(office.state()));
    QVERIFY(card);
    QCOMPARE(badgesOf(card), badges);
    QCOMPARE(card->configured(), !badges.isEmpty());
    QCOMPARE(card->settings().enabled, enabled);
    // The card has to be open for the note to count: isVisibleTo(card) is false for a label inside
    // a part that is folded away.
    card->expand();
    // Nothing from the service is ever put in the fields, the password least of all.
    QCOMPARE(card->findChild<QLineEdit *>(u"host"_qs)->text(), QString());
    QCOMPARE(card->findChild<QLineEdit *>(u"password"_qs)->text(), QString());
    const bool noteShown = std::ranges::any_of(card->findChildren<QLabel *>(), [card](const QLabel *label) {
                               return label->isVisibleTo(card) &&
                                      label->text() == u"Leave empty to keep the saved value";
                           });
    // The note about keeping the saved value makes sense only when there is one, so it has to
    // appear exactly when a badge does.
    QCOMPARE(noteShown, !badges.isEmpty());
}

void TestCompanyCards::failedEmailSaveKeepsTheFields()
{
    Office office;
    // The card still counts as loaded after a failed read, or show() would have returned null
    // here.
    office.routes().on(u"GET integrations"_qs, failureReply("down", 500));
    office.routes().on(u"POST integrations"_qs, failureReply("The host is not reachable"));
    auto *card = office.show(new EmailSettingsCard(office.state()));
    QVERIFY(card);
    QVERIFY(badgesOf(card).isEmpty());  // a failed read is silent
    QCOMPARE(messageShown(card), QString());
    card->expand();
    typeIn(card, u"host"_qs, u"smtp.nada.test"_qs);
    typeIn(card, u"password"_qs, u"secret"_qs);
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"The host is not reachable"_qs);
    QVERIFY(!card->configured());
    QVERIFY(badgesOf(card).isEmpty());
    // A refused save leaves even the password in place, so a second try needs no typing.
    QCOMPARE(card->findChild<QLineEdit *>(u"password"_qs)->text(), u"secret"_qs);
    QCOMPARE(card->findChild<QLineEdit *>(u"host"_qs)->text(), u"smtp.nada.test"_qs);
}

// ---- messaging

void TestCompanyCards::providerAfterKindSwitch_data()
{
    // The number is a position in the SMS list: 0 Twilio, 1 Vonage, 2 HTTP gateway, 3 test
    // provider. The WhatsApp list has WhatsApp Cloud at 1, so the first row fails if the switch
    // carries the position over instead of the provider: it would end on whatsapp_cloud, not
    // twilio.
    QTest::addColumn<int>("smsProvider");  // index in the SMS list
    QTest::addColumn<QString>("expected");

    QTest::newRow("Vonage is SMS only: Twilio") << 1 << u"twilio"_qs;
    QTest::newRow("Twilio stays") << 0 << u"twilio"_qs;
    QTest::newRow("HTTP gateway stays") << 2 << u"http"_qs;
    QTest::newRow("test provider stays") << 3 << u"log"_qs;
}

void TestCompanyCards::providerAfterKindSwitch()
{
    QFETCH(int, smsProvider);
    QFETCH(QString, expected);

    Office office;
    office.routes().on(u"GET integrations"_qs, Json::array());
    auto *card = office.show(new MessagingCard(office.state()));
    QVERIFY(card);
    click(card, u"expand"_qs);
    // The provider is chosen first and the kind afterwards, since the change of kind with a
    // provider already chosen is what is tested.
    chooseIn(card, u"provider"_qs, smsProvider);
    choose(card, u"kind"_qs, u"whatsapp"_qs);
    QCOMPARE(card->kind(), u"whatsapp"_qs);
    QCOMPARE(card->provider(), expected);
    auto *box = card->findChild<QComboBox *>(u"provider"_qs);
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(1), u"WhatsApp Cloud (Meta)"_qs);
    // The box on the screen and the body to be sent are checked apart, so a list that was refilled
    // without the stored choice following it would be noticed.
    QCOMPARE(json::text(card->body()["driver"]), expected);
    QCOMPARE(json::text(card->body()["kind"]), u"whatsapp"_qs);
    QCOMPARE(bool(shown(card, u"twilioWhatsAppNote"_qs)), expected == u"twilio");
}

void TestCompanyCards::messagingConfig_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("provider");
    QTest::addColumn<Typing>("typing");
    QTest::addColumn<QStringList>("gateway");  // method and body style to choose, by index
    QTest::addColumn<Json>("body");

    // Extra lines are split at the first "=" and trimmed: " user = a=b " gives user with the value
    // "a=b". The line without "=" and the one with nothing before it are dropped. Values stay
    // texts, so key is "1", not 1. The indexes "1" and "1" choose GET and form.
    QTest::newRow("HTTP gateway: placeholders, then extra lines in order")
        << u"sms"_qs << 2
        << Typing{{u"url"_qs, u" https://sms.local.test/send "_qs},
                  {u"to_param"_qs, u"phone"_qs},
                  {u"message_param"_qs, u"text"_qs},
                  {u"sender"_qs, u"NADA"_qs},
                  {u"extra"_qs, u"key=1\nno equals sign\n=lonely\n user = a=b \nkey2=x"_qs}}
        << QStringList{u"1"_qs, u"1"_qs}
        << Json::parse(R"({"kind":"sms","driver":"http","is_active":true,"config":{"url":"https://sms.local.test/send",
            "method":"GET","as":"form","params":{"phone":"{to}","text":"{message}","key":"1","user":"a=b","key2":"x"},
            "sender":"NADA"}})");
    // An extra line wins over a placeholder of the same name: "to=override" replaces "{to}".
    // Naming a sender parameter adds "{sender}" under that name. Unlike the Twilio fields, an
    // empty url and sender are still sent, as "".
    QTest::newRow("HTTP gateway as it starts: to and message, POST as JSON")
        << u"whatsapp"_qs << 2 << Typing{{u"sender_param"_qs, u"from"_qs}, {u"extra"_qs, u"to=override"_qs}}
        << QStringList{}
        << Json::parse(R"({"kind":"whatsapp","driver":"http","is_active":true,"config":{"url":"","method":"POST",
            "as":"json","params":{"to":"override","message":"{message}","from":"{sender}"},"sender":""}})");
    // The config must be an empty object, not missing and not null.
    QTest::newRow("test provider: no fields, empty config")
        << u"sms"_qs << 3 << Typing{} << QStringList{}
        << Json::parse(R"({"kind":"sms","driver":"log","is_active":true,"config":{}})");
    QTest::newRow("Twilio: filled fields only, trimmed, the secret as typed")
        << u"sms"_qs << 0
        << Typing{{u"account_sid"_qs, u" AC123 "_qs}, {u"auth_token"_qs, u"tok en"_qs}, {u"from"_qs, u"+15550001"_qs}}
        << QStringList{}
        << Json::parse(R"({"kind":"sms","driver":"twilio","is_active":true,"config":{"account_sid":"AC123",
            "auth_token":"tok en","from":"+15550001"}})");
    QTest::newRow("WhatsApp Cloud")
        << u"whatsapp"_qs << 1 << Typing{{u"phone_number_id"_qs, u"10987"_qs}, {u"token"_qs, u"EAAB"_qs}}
        << QStringList{}
        << Json::parse(R"({"kind":"whatsapp","driver":"whatsapp_cloud","is_active":true,"config":{
            "phone_number_id":"10987","token":"EAAB"}})");
}

void TestCompanyCards::messagingConfig()
{
    QFETCH(QString, kind);
    QFETCH(int, provider);
    // The alias Typing is needed here: written out, the comma in QHash<QString, QString> would
    // split the arguments of the macro.
    QFETCH(Typing, typing);
    QFETCH(QStringList, gateway);
    QFETCH(Json, body);

    Office office;
    office.routes().on(u"GET integrations"_qs, Json::array());
    office.routes().on(u"POST integrations"_qs, Json::object());
    auto *card = office.show(new MessagingCard(office.state()));
    QVERIFY(card);
    card->expand();
    // The kind goes first, because switching it can change the provider. In the other order,
    // position 1 of the SMS list would be Vonage, and the switch to WhatsApp would turn it into
    // Twilio.
    choose(card, u"kind"_qs, kind);
    chooseIn(card, u"provider"_qs, provider);
    QCOMPARE(bool(shown(card, u"method"_qs)), provider == 2);
    // An empty list leaves method and body style untouched, so the second gateway row also proves
    // what they start with: POST and JSON.
    if (!gateway.isEmpty()) {
        chooseIn(card, u"method"_qs, gateway[0].toInt());
        chooseIn(card, u"as"_qs, gateway[1].toInt());
    }
    // A QHash has no fixed order, so the fields are filled in any sequence. The parameters in the
    // body must follow the order of the fields, not of the typing.
    for (auto typed = typing.cbegin(); typed != typing.cend(); ++typed) {
        if (typed.key() == u"extra")
            typeLines(card, typed.key(), typed.value());
        else
            typeIn(card, typed.key(), typed.value());
    }
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    QCOMPARE_JSON(office.lastBody(u"POST integrations"_qs), body);
}

void TestCompanyCards::messagingSaveEmptiesSecretsAndRereads()
{
    Office office;
    const Json saved = Json::array({Json{{"kind", "email"}, {"driver", "smtp"}, {"is_active", true}},
                                    Json{{"kind", "whatsapp"}, {"driver", "whatsapp_cloud"}, {"is_active", false}},
                                    Json{{"kind", "sms"}, {"driver", "twilio"}, {"is_active", true}}});
    // The first read lists e-mail and WhatsApp, the second adds SMS by Twilio. The new badge can
    // therefore only come from reading again after the save.
    office.routes().on(u"GET integrations"_qs,
                       QList<ScriptedReply>{jsonReply(Json::array({saved[0], saved[1]})), jsonReply(saved)});
    office.routes().on(u"POST integrations"_qs, QList<ScriptedReply>{failureReply("Wrong SID"), jsonReply({})});
    auto *card = office.show(new MessagingCard(office.state()));
    QVERIFY(card);
    // The e-mail entry is no concern of this card and gives no badge. WhatsApp is saved but not
    // active, so its badge has no tick; the active SMS entry further down has one.
    QCOMPARE(badgesOf(card), QStringList{u"WhatsApp · WhatsApp Cloud (Meta)"_qs});
    card->expand();
    // Twilio for SMS was not saved yet: nothing to keep.
    const auto note = [card] {
        return std::ranges::any_of(card->findChildren<QLabel *>(), [card](const QLabel *label) {
            return label->isVisibleTo(card) && label->text() == u"Leave empty to keep the saved value";
        });
    };
    // WhatsApp is saved already, yet the note stays away: it depends on the kind and provider now
    // chosen, not on there being some saved integration.
    QVERIFY(!note());
    typeIn(card, u"account_sid"_qs, u"AC1"_qs);
    typeIn(card, u"auth_token"_qs, u"token-1"_qs);
    QVERIFY(shown<QLineEdit>(card, u"auth_token"_qs)->echoMode() == QLineEdit::Password);

    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Wrong SID"_qs);
    QCOMPARE(shown<QLineEdit>(card, u"auth_token"_qs)->text(), u"token-1"_qs);  // kept after a refusal

    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    // One read on showing and one after the successful save; the refused save led to none. These
    // checks do not wait, so the second read has to be over by the time "Saved" appears.
    QCOMPARE(office.routes().count(u"GET integrations"_qs), 2);
    QCOMPARE(badgesOf(card), (QStringList{u"WhatsApp · WhatsApp Cloud (Meta)"_qs, u"SMS · Twilio ✓"_qs}));
    // Only the secret is emptied. The account number beside it stays, as it was typed and not sent
    // by the service.
    QCOMPARE(shown<QLineEdit>(card, u"auth_token"_qs)->text(), QString());
    QCOMPARE(shown<QLineEdit>(card, u"account_sid"_qs)->text(), u"AC1"_qs);
    QVERIFY(note());
    // The next save keeps the stored token.
    QVERIFY(!card->body()["config"].contains("auth_token"));
}

void TestCompanyCards::tabFollowsTheProviderFields()
{
    Office office;
    office.routes().on(u"GET integrations"_qs, Json::array());
    auto *card = office.show(new MessagingCard(office.state()));
    QVERIFY(card);
    // Keyboard focus exists only in an active window; without this focusWidget() could be null and
    // the key presses below would have no target.
    office.window->frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&office.window->frame));
    auto *opener = shown<QPushButton>(card, u"expand"_qs);
    opener->setFocus();
    QTest::keyClick(opener, Qt::Key_Return);
    QVERIFY(card->expanded());
    // Opening the card from the keyboard has to move the focus into it, to the first choice.
    QCOMPARE(QApplication::focusWidget()->objectName(), u"kind_sms"_qs);

    // Fields made for the chosen provider come between its choices and "Enabled".
    chooseIn(card, u"provider"_qs, 2);
    // Starts from the last of the gateway's own choices, so the first Tab has to land on the first
    // field made for the provider.
    card->findChild<QComboBox *>(u"as"_qs)->setFocus();
    QStringList order;
    for (int step = 0; step < 8; ++step) {
        // Each Tab goes to whichever widget has the focus at that moment. The step past "extra" is
        // the delicate one: a QPlainTextEdit by default takes Tab as a character, so it has to be
        // told to pass the focus on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{u"url"_qs, u"to_param"_qs, u"message_param"_qs, u"sender_param"_qs, u"sender"_qs,
                                 u"extra"_qs, u"enabled"_qs, u"save"_qs}));
}

// ---- reminders

void TestCompanyCards::remindersRead_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QList<int>>("days");

    const QList<int> defaults{-3, 1, 7, 14};
    QTest::newRow("none stored") << jsonReply(company(Json::object())) << false << u"whatsapp"_qs << defaults;
    // A failed read opens the card with the same defaults as a company without reminders, and
    // saving stays possible.
    QTest::newRow("read fails") << failureReply("offline", 500) << false << u"whatsapp"_qs << defaults;
    QTest::newRow("not an object") << jsonReply(company(Json{{"reminders", "on"}})) << false << u"whatsapp"_qs
                                   << defaults;
    // Stored days take the place of the defaults and are not added to them: only 0 and 30 are
    // expected.
    QTest::newRow("stored by e-mail")
        << jsonReply(company(Json{{"reminders", Json{{"enabled", true}, {"channel", "email"}, {"days", {0, 30}}}}}))
        << true << u"email"_qs << QList<int>{0, 30};
    // Each part is read on its own. Enabled is 1 and not true, so the switch is off; "telegram" is
    // not offered; "7" and 3.0 become 7 and 3, while "x" is dropped. The days keep the stored
    // order here and are sorted only for the body.
    QTest::newRow("unknown channel reads as WhatsApp, days turned to whole numbers")
        << jsonReply(company(Json{{"reminders", Json{{"enabled", 1}, {"channel", "telegram"}, {"days", {"7", 3.0, "x"}}}}}))
        << false << u"whatsapp"_qs << QList<int>{7, 3};
}

void TestCompanyCards::remindersRead()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, enabled);
    QFETCH(QString, channel);
    QFETCH(QList<int>, days);

    Office office;
    office.routes().on(u"GET company"_qs, reply);
    office.routes().on(u"PATCH company"_qs, Json::object());
    auto *card = office.show(new RemindersCard(office.state()));
    QVERIFY(card);
    QVERIFY(card->findChild<Panel *>()->isVisible());
    QCOMPARE(card->findChild<QCheckBox *>(u"enabled"_qs)->isChecked(), enabled);
    // With the switch off the channel is hidden but keeps its value, which is why the next check
    // finds it by name instead of asking for a visible one.
    QCOMPARE(bool(shown(card, u"channel"_qs)), enabled);
    QCOMPARE(card->findChild<SegmentedChoice *>(u"channel"_qs)->current(), channel);

    // Saved as they stand, the switch off or not.
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    // The body carries the days in ascending order, so 7 and 3 are expected as 3 and 7.
    QList<int> sorted = days;
    std::sort(sorted.begin(), sorted.end());
    Json list = Json::array();
    for (const int day : sorted)
        list.push_back(day);
    QCOMPARE_JSON(office.lastBody(u"PATCH company"_qs),
                  (Json{{"settings", Json{{"reminders", Json{{"enabled", enabled}, {"channel", channel}, {"days", list}}}}}}));
}

void TestCompanyCards::remindersDefaultsWhenSwitchedOn()
{
    Office office;
    office.routes().on(u"GET company"_qs, company(Json::object()));
    office.routes().on(u"PATCH company"_qs, failureReply("No messaging provider is set up"));
    auto *card = office.show(new RemindersCard(office.state()));
    QVERIFY(card);
    QVERIFY(!shown(card, u"day_1"_qs));
    click(card, u"enabled"_qs);
    QVERIFY(shown(card, u"day_1"_qs));
    // The defaults are already chosen at the moment the switch goes on, without a save or another
    // read in between.
    QCOMPARE(chosenDays(card), (QList<int>{-3, 1, 7, 14}));
    QVERIFY(shown<QPushButton>(card, u"channel_whatsapp"_qs)->isChecked());
    // The sign of the day decides the wording: negative is before the due date, 0 is the date
    // itself and positive is after it. One day has a singular of its own.
    QCOMPARE(shown<QPushButton>(card, u"day_-7"_qs)->text(), u"7 days before"_qs);
    QCOMPARE(shown<QPushButton>(card, u"day_0"_qs)->text(), u"On the due date"_qs);
    QCOMPARE(shown<QPushButton>(card, u"day_1"_qs)->text(), u"1 day after"_qs);

    choose(card, u"channel"_qs, u"sms"_qs);
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"No messaging provider is set up"_qs);
    // The body is looked at although the service refused it: the channel picked just before the
    // save has to be in it.
    QCOMPARE(json::text(office.lastBody(u"PATCH company"_qs)["settings"]["reminders"]["channel"]), u"sms"_qs);
    QVERIFY(card->policy().enabled);  // nothing typed is lost
}

void TestCompanyCards::atMostSixDays()
{
    Office office;
    office.routes().on(u"GET company"_qs, company(Json::object()));
    auto *card = office.show(new RemindersCard(office.state()));
    QVERIFY(card);
    click(card, u"enabled"_qs);
    // The switch brings four defaults, so these two clicks fill the limit of six.
    click(card, u"day_-7"_qs);
    click(card, u"day_0"_qs);
    QCOMPARE(chosenDays(card), (QList<int>{-7, -3, 0, 1, 7, 14}));

    // A seventh changes nothing, by click or by keyboard.
    click(card, u"day_30"_qs);
    auto *three = shown<QPushButton>(card, u"day_3"_qs);
    three->setFocus();
    QTest::keyClick(three, Qt::Key_Space);
    // click() demands an enabled button, so the chips stay enabled at the limit and have to undo
    // the seventh choice themselves. Both the chips and the policy are checked, since one could
    // change without the other.
    QCOMPARE(chosenDays(card), (QList<int>{-7, -3, 0, 1, 7, 14}));
    QCOMPARE(card->policy().days.size(), 6);

    // Giving up one day makes room, and the same day 30 that was refused before is now accepted.
    click(card, u"day_1"_qs);
    click(card, u"day_30"_qs);
    QCOMPARE(chosenDays(card), (QList<int>{-7, -3, 0, 7, 14, 30}));
}

void TestCompanyCards::daysSentInOrder()
{
    Office office;
    // An empty list is a stored choice and stays empty. It must not bring back the default days,
    // which are for a company that has no reminders stored.
    office.routes().on(u"GET company"_qs, company(Json{{"reminders", Json{{"enabled", true}, {"days", Json::array()}}}}));
    office.routes().on(u"PATCH company"_qs, Json::object());
    auto *card = office.show(new RemindersCard(office.state()));
    QVERIFY(card);
    QVERIFY(chosenDays(card).isEmpty());
    // Clicked as 14, -7, 0 and expected as -7, 0, 14, so the order of the clicks must not reach
    // the body.
    for (const char *day : {"day_14", "day_-7", "day_0"})
        click(card, QString::fromLatin1(day));
    click(card, u"save"_qs);
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    QCOMPARE_JSON(office.lastBody(u"PATCH company"_qs)["settings"]["reminders"]["days"], Json::array({-7, 0, 14}));
}

// ---- credit policy

void TestCompanyCards::creditModeRead_data()
{
    QTest::addColumn<Json>("settings");
    QTest::addColumn<QString>("mode");

    // "warn" is the fallback for a missing mode, for a name that is not offered and for a value
    // that is no text.
    QTest::newRow("absent") << Json::object() << u"warn"_qs;
    QTest::newRow("off") << Json{{"credit_limit_mode", "off"}} << u"off"_qs;
    QTest::newRow("block") << Json{{"credit_limit_mode", "block"}} << u"block"_qs;
    QTest::newRow("unknown") << Json{{"credit_limit_mode", "strict"}} << u"warn"_qs;
    QTest::newRow("not a text") << Json{{"credit_limit_mode", 2}} << u"warn"_qs;
}

void TestCompanyCards::creditModeRead()
{
    QFETCH(Json, settings);
    QFETCH(QString, mode);

    Office office;
    office.routes().on(u"GET company"_qs, company(settings));
    auto *card = office.show(new CreditPolicyCard(office.state()));
    QVERIFY(card);
    QVERIFY(card->findChild<Panel *>()->isVisible());
    QCOMPARE(card->mode(), mode);
    QVERIFY(card->findChild<SegmentedChoice *>(u"creditMode"_qs)->button(mode)->isChecked());
    // The free function has to give the same answer as the card for the same settings, so a
    // fallback changed in one place only is caught here.
    QCOMPARE(creditLimitMode(settings), mode);
}

void TestCompanyCards::creditModeSavedAtOnce()
{
    Office office;
    office.routes().on(u"GET company"_qs, company(Json::object()));
    ScriptedReply slow = jsonReply(Json::object());
    // The delay opens a gap between the click and the answer, in which the new mode already shows
    // while the choices are still locked.
    slow.delay = std::chrono::milliseconds(200);
    office.routes().on(u"PATCH company"_qs, slow);
    auto *card = office.show(new CreditPolicyCard(office.state()));
    QVERIFY(card);
    choose(card, u"creditMode"_qs, u"block"_qs);
    QCOMPARE(card->mode(), u"block"_qs);  // shown at once
    // One change at a time: the choices wait for the service.
    QVERIFY(!card->findChild<SegmentedChoice *>(u"creditMode"_qs)->button(u"off"_qs)->isEnabled());
    QTRY_COMPARE(messageShown(card), u"Saved"_qs);
    QCOMPARE_JSON(office.lastBody(u"PATCH company"_qs), (Json{{"settings", Json{{"credit_limit_mode", "block"}}}}));
    QVERIFY(card->findChild<SegmentedChoice *>(u"creditMode"_qs)->button(u"off"_qs)->isEnabled());
}

void TestCompanyCards::refusedCreditModeFallsBack()
{
    Office office;
    // Stored as "off" and not left out, so that falling back to the stored mode can be told from
    // falling back to the default "warn".
    office.routes().on(u"GET company"_qs, company(Json{{"credit_limit_mode", "off"}}));
    auto *card = office.show(new CreditPolicyCard(office.state()));
    QVERIFY(card);
    // No connection: nothing listens where the service was.
    office.state().api().setBaseUrl(closedAddress());
    choose(card, u"creditMode"_qs, u"block"_qs);
    // Waits for any message first; the exact text is compared afterwards, so a wrong one fails at
    // once with both texts in the report.
    QTRY_VERIFY(!messageShown(card).isEmpty());
    QCOMPARE(messageShown(card), Api::noConnectionMessage(u"en"_qs));
    QCOMPARE(card->mode(), u"off"_qs);
    QVERIFY(card->findChild<SegmentedChoice *>(u"creditMode"_qs)->button(u"off"_qs)->isChecked());
    QVERIFY(!card->findChild<SegmentedChoice *>(u"creditMode"_qs)->button(u"block"_qs)->isChecked());
}

// Differs from the reminders and design cards, which open with defaults after a failed read. Here
// the card counts as loaded but its panel stays hidden, and no message tells of it.
void TestCompanyCards::unreadableCompanyHidesTheCreditCard()
{
    Office office;
    office.routes().on(u"GET company"_qs, failureReply("down", 500));
    auto *card = office.show(new CreditPolicyCard(office.state()));
    QVERIFY(card);
    QVERIFY(!card->findChild<Panel *>()->isVisible());
    QCOMPARE(messageShown(card), QString());
}

// ---- images

void TestCompanyCards::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS is not set");
    forEachLook([](const QString &lang, const QString &theme) {
        Office office(lang);
        Routes &routes = office.routes();
        routes.on(u"GET company"_qs,
                  company(Json{{"address", "12 Port Road, Amman"}, {"phone", "+962 6 555 1234"}, {"tax_number", "TR-998"},
                               {"reminders", Json{{"enabled", true}, {"channel", "sms"}, {"days", {-3, 0, 7}}}},
                               {"credit_limit_mode", "block"}}));
        routes.on(u"GET company/document"_qs,
                  Json{{"template", "modern"}, {"color", "#0f766e"}, {"show_signature", true},
                       {"logo_url", office.address(u"files/logo.png"_qs)}, {"stamp_url", office.address(u"files/missing.png"_qs)},
                       {"header_text", "Fresh every day"}, {"footer_text", "Thank you"}, {"terms", "Net 30"}});
        routes.on(u"GET files/logo.png"_qs, ScriptedReply{.body = pngBytes(), .contentType = "image/png"});
        routes.on(u"GET integrations"_qs,
                  Json::array({Json{{"kind", "email"}, {"driver", "smtp"}, {"is_active", true}},
                               Json{{"kind", "sms"}, {"driver", "http"}, {"is_active", true}},
                               Json{{"kind", "whatsapp"}, {"driver", "twilio"}, {"is_active", false}}}));

        auto *column = new QWidget;
        column->setLayoutDirection(QGuiApplication::layoutDirection());
        auto *layout = new QVBoxLayout(column);
        // The cards come from the same function as on the real page, so images and page share one
        // order. The casts below rest on the order that cardsInOrder checks.
        const QList<QWidget *> cards = makeCompanyCards(office.state(), column);
        for (QWidget *card : cards)
            layout->addWidget(card);
        layout->addStretch();
        // Tall enough to give the five opened cards room below each other, since each is saved as
        // a picture of its own widget.
        Window window(column, 900, 3600);
        for (QWidget *card : cards)
            QVERIFY(QTest::qWaitFor([card] { return static_cast<CompanyCard *>(card)->loaded(); }));
        auto *messaging = static_cast<MessagingCard *>(cards[4]);
        for (QWidget *card : cards)
            static_cast<CompanyCard *>(card)->expand();
        // The HTTP gateway is chosen for the picture because it adds its own set of fields to the
        // card.
        chooseIn(messaging, u"provider"_qs, 2);
        // Pictures load after the settings, so both thumbnails have to reach their final state
        // first, or an image would catch them half way.
        QTRY_COMPARE(static_cast<DocumentDesignCard *>(cards[0])->logo()->thumbnail()->state(),
                     AssetThumbnail::State::Shown);
        QTRY_COMPARE(static_cast<DocumentDesignCard *>(cards[0])->stamp()->thumbnail()->state(),
                     AssetThumbnail::State::Broken);
        // Matched to the cards by position, so a new or moved card needs its name at the same
        // place here.
        const QStringList names{u"document_design"_qs, u"reminders"_qs, u"credit_policy"_qs, u"email"_qs,
                                u"messaging"_qs};
        for (qsizetype i = 0; i < cards.size(); ++i)
            saveScreenshot(*cards[i], u"company_card_%1_%2_%3"_qs.arg(names[i], lang, theme));
    });
    // Language and theme belong to the whole application, and the last look would otherwise stay
    // on after this test.
    LanguageCatalog::apply(L::fromCode(u"en"_qs));
    QuibelTheme::apply(*qApp, Brightness::Light);
}

QTEST_MAIN(TestCompanyCards)
#include "tst_company_cards.moc"
