// The company's settings cards against quibelar-sandbox run as a process:
// what one card saves, a card opened afresh reads back; a logo uploaded from
// a file shows from the address the service gives it and goes when deleted.

#include "components/file_choice.h"
#include "components/message_bar.h"
#include "demo_accounts.h"
#include "sandbox_client.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/settings/asset_row.h"
#include "screens/settings/asset_thumbnail.h"
#include "screens/settings/credit_policy_card.h"
#include "screens/settings/document_design_card.h"
#include "screens/settings/email_settings_card.h"
#include "screens/settings/messaging_card.h"
#include "screens/settings/reminders_card.h"
#include "support/json_compare.h"

#include "components/badge.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Gives an empty string while no bar is up, so the QTRY_COMPARE waits can poll it before the
// message appears without dereferencing a null bar.
QString shownMessage(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? bar->text() : QString();
}

} // namespace

// Qt Test runs initTestCase first and then the slots in declaration order. They share one sandbox
// process, one login and one selected company, so what a slot saves is still there for the slots
// after it.
class TestCompanyCardsE2e : public QObject {
    Q_OBJECT
    SandboxClient _client;
    // Borrowed from _client, so _client has to be declared first. _window comes last and is
    // therefore destroyed first, which deletes the cards while the state they were built on still
    // exists.
    AppState *_state = _client.state.get();
    std::unique_ptr<QWidget> _window;

    // Shows `card` alone in a window and waits for its first read.
    template <typename Card>
    Card *_show(Card *card)
    {
        // Replacing the window deletes the previous one together with its card, so a card pointer
        // from an earlier _show must not be used after the next call. Values needed later are
        // copied out first.
        _window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(_window.get());
        column->addWidget(card);
        _window->resize(900, 1400);
        _window->show();
        // Runs the event loop while waiting, so replies can arrive. On timeout the null result
        // lets the caller's QVERIFY fail and leave the test slot; the window still owns the card.
        if (!QTest::qWaitFor([card] { return card->loaded(); }, 20000))
            return nullptr;
        return card;
    }

    void _click(QWidget *root, const QString &name)
    {
        auto *button = root->findChild<QAbstractButton *>(name);
        // QVERIFY2 returns from _click only: the failure is recorded, but the calling slot goes on
        // to its next line. A button that is hidden within root or disabled fails here instead of
        // being clicked to no effect.
        QVERIFY2(button && button->isVisibleTo(root) && button->isEnabled(), qPrintable(name));
        button->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The process must be up before the login, and the login must finish before companies() is
        // read. A failure here makes Qt Test skip the test slots.
        QVERIFY2(_client.startSandbox(), qPrintable(_client.sandbox->error()));
        await(_state->login(demo::owner, demo::password));
        _state->selectCompany(_state->companies().first()["id"].get<qint64>());
        // Sixty seconds outlasts the 20 second waits, so a message can't vanish before a poll sees
        // it.
        MessageBar::setDisplayTime(std::chrono::milliseconds(60'000));
    }

    void documentDesignIsReadBack()
    {
        auto *card = _show(new DocumentDesignCard(*_state));
        QVERIFY(card);
        card->expand();
        auto *phone = card->findChild<QLineEdit *>(QStringLiteral("phone"));
        // The outer spaces are deliberate: the last check of this test expects them to be gone
        // from the body the card builds.
        phone->setText(QStringLiteral("  +962 6 555 1234 "));
        card->findChild<QLineEdit *>(QStringLiteral("footer_text"))->setText(QStringLiteral("Thank you for your visit"));
        _click(card, QStringLiteral("color_b45309"));
        card->findChild<SegmentedChoice *>(QStringLiteral("template"))->button(QStringLiteral("minimal"))->click();
        // Copied before the save because the next _show deletes this card.
        const Json sent = card->body();
        _click(card, QStringLiteral("save"));
        QTRY_COMPARE_WITH_TIMEOUT(shownMessage(card), QStringLiteral("Saved"), 20000);

        auto *again = _show(new DocumentDesignCard(*_state));
        QVERIFY(again);
        QCOMPARE_JSON(again->body(), sent);
        QCOMPARE(json::text(sent["settings"]["phone"]), QStringLiteral("+962 6 555 1234"));
    }

    void logoUploadedShownAndDeleted()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("logo.png"));
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(QColor(0x0f, 0x76, 0x6e));
        QVERIFY(image.save(file, "PNG"));
        // Stands in for the file dialog, which would otherwise wait for a person. The path is
        // captured by value, so the handler doesn't depend on the local variable.
        FileChoice::setOpenHandler([file](QWidget *, const FileFilter &, bool) -> QCoro::Task<QStringList> {
            co_return QStringList{file};
        });
        // The handler is static and would leak into later tests. A guard is needed because a
        // failing QVERIFY returns early.
        const auto restore = qScopeGuard([] { FileChoice::setOpenHandler({}); });

        auto *card = _show(new DocumentDesignCard(*_state));
        QVERIFY(card);
        card->expand();
        _click(card, QStringLiteral("logoUpload"));
        QTRY_COMPARE_WITH_TIMEOUT(card->logo()->thumbnail()->state(), AssetThumbnail::State::Shown, 20000);
        QVERIFY(!card->logo()->address().isEmpty());

        // A card opened afresh gets a working address for it too.
        auto *again = _show(new DocumentDesignCard(*_state));
        QVERIFY(again);
        QTRY_COMPARE_WITH_TIMEOUT(again->logo()->thumbnail()->state(), AssetThumbnail::State::Shown, 20000);
        again->expand();
        _click(again, QStringLiteral("logoDelete"));
        QTRY_COMPARE_WITH_TIMEOUT(again->logo()->thumbnail()->state(), AssetThumbnail::State::None, 20000);

        // The second card's empty thumbnail shows only its own state; a third card reads from the
        // service whether the logo is really gone.
        auto *third = _show(new DocumentDesignCard(*_state));
        QVERIFY(third);
        QCOMPARE(third->logo()->address(), QString());
    }

    void remindersAndCreditModeAreReadBack()
    {
        auto *reminders = _show(new RemindersCard(*_state));
        QVERIFY(reminders);
        // The button is a toggle, so clicking it when reminders are already on would switch them
        // off.
        if (!reminders->policy().enabled)
            _click(reminders, QStringLiteral("enabled"));
        // A copy, because the clicks below change the selection. Clicking each chosen day clears
        // it, so the three clicks that follow start from an empty selection and can't switch a day
        // off by accident.
        const QList<int> before = reminders->policy().days;
        for (const int day : before)
            _click(reminders, QStringLiteral("day_%1").arg(day));
        for (const char *day : {"day_14", "day_-7", "day_0"})
            _click(reminders, QString::fromLatin1(day));
        reminders->findChild<SegmentedChoice *>(QStringLiteral("channel"))->button(QStringLiteral("email"))->click();
        _click(reminders, QStringLiteral("save"));
        QTRY_COMPARE_WITH_TIMEOUT(shownMessage(reminders), QStringLiteral("Saved"), 20000);

        auto *readBack = _show(new RemindersCard(*_state));
        QVERIFY(readBack);
        QVERIFY(readBack->policy().enabled);
        QCOMPARE(readBack->policy().channel, QStringLiteral("email"));
        // The days were clicked as 14, -7, 0 and are expected back in ascending order.
        QCOMPARE(readBack->policy().days, (QList<int>{-7, 0, 14}));

        auto *credit = _show(new CreditPolicyCard(*_state));
        QVERIFY(credit);
        // Picks a mode that differs from the current one, so the read-back proves a change:
        // "block" becomes "off", and anything else becomes "block".
        const QString other = credit->mode() == u"block" ? QStringLiteral("off") : QStringLiteral("block");
        // There is no save button to click here; choosing the mode is itself expected to lead to
        // the "Saved" message.
        credit->findChild<SegmentedChoice *>(QStringLiteral("creditMode"))->button(other)->click();
        QTRY_COMPARE_WITH_TIMEOUT(shownMessage(credit), QStringLiteral("Saved"), 20000);
        auto *creditAgain = _show(new CreditPolicyCard(*_state));
        QVERIFY(creditAgain);
        QCOMPARE(creditAgain->mode(), other);
    }

    // The password goes once and is never shown or sent back; the card
    // opened afresh knows the server is set up.
    void smtpServerSavedWithoutShowingItsPassword()
    {
        auto *card = _show(new EmailSettingsCard(*_state));
        QVERIFY(card);
        card->expand();
        // Each pair is the object name of a line edit and the text to put in it.
        const QList<std::pair<const char *, const char *>> typed{
            {"host", "127.0.0.1"}, {"port", "2525"}, {"username", "shop"}, {"password", "smtp-secret-1"},
            {"from_address", "shop@nada.test"}, {"reply_to", "owner@nada.test"}};
        for (const auto &[name, text] : typed)
            card->findChild<QLineEdit *>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        _click(card, QStringLiteral("save"));
        QTRY_COMPARE_WITH_TIMEOUT(shownMessage(card), QStringLiteral("Saved"), 20000);

        auto *again = _show(new EmailSettingsCard(*_state));
        QVERIFY(again);
        QVERIFY(again->configured());
        QVERIFY(again->settings().enabled);
        QCOMPARE(again->settings().password, QString());
        // Looks past the card at the service's own reply. Searching the whole encoded text catches
        // the password under whatever key it might appear.
        const Json listed = await(_state->api().get(QStringLiteral("integrations")));
        QVERIFY(!json::encode(listed).contains("smtp-secret-1"));
    }

    void gatewaySavedShowsItsBadge()
    {
        auto *card = _show(new MessagingCard(*_state));
        QVERIFY(card);
        card->expand();
        auto *provider = card->findChild<QComboBox *>(QStringLiteral("provider"));
        provider->setCurrentIndex(2);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand to make the card react.
        Q_EMIT provider->activated(2);
        // Guards the bare index 2: if the providers are reordered, the test stops here rather than
        // filling in another provider's fields.
        QCOMPARE(card->provider(), QStringLiteral("http"));
        card->findChild<QLineEdit *>(QStringLiteral("url"))->setText(QStringLiteral("https://sms.example.test/send"));
        card->findChild<QLineEdit *>(QStringLiteral("sender"))->setText(QStringLiteral("NADA"));
        _click(card, QStringLiteral("save"));
        QTRY_COMPARE_WITH_TIMEOUT(shownMessage(card), QStringLiteral("Saved"), 20000);
        QStringList badges;
        for (const Badge *badge : card->findChildren<Badge *>(QStringLiteral("badge")))
            badges << badge->text();
        // On failure the message lists the badge texts found, joined by "|".
        QVERIFY2(badges.contains(QStringLiteral("SMS · HTTP gateway (local SMS company) ✓")), qPrintable(badges.join(u'|')));
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCompanyCardsE2e)
#include "tst_company_cards_e2e.moc"
