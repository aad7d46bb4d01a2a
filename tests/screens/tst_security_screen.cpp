// The security page: two-step sign-in turned on from the service's QR rows
// and key, confirmed, turned off and its recovery codes renewed, each behind
// the password prompt; and the sign-in history as the service lists it.
// Against a scripted server.

#include "components/badge.h"
#include "components/loader.h"
#include "components/ui.h"
#include "screen_fixture.h"
#include "screens/security/qr_code_view.h"
#include "screens/security/security_screen.h"
#include "support/json_compare.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/widget_lookup.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The account belongs to no company, so these tests also show that the page works without one.
Json signedIn()
{
    Json me = Json::object();
    me["user"] = Json{{"id", 1}, {"name", "Omar Nasser"}};
    me["companies"] = Json::array();
    return me;
}

// The reply to GET auth/two-factor. `left` is the number the screen puts in its "recovery codes
// left" line.
Json status(bool enabled, int left = 0)
{
    return Json{{"enabled", enabled}, {"recovery_left", left}};
}

// The reply to the setup request: a grid of seven rows of seven modules, "1" dark and "0" light,
// and the key for typing by hand. It is smaller than any real QR code, which is enough for
// checking how rows are drawn.
Json pendingSetup()
{
    return Json::parse(R"({"qr":["1110111","1000001","1011101","1011101","1011101","1000001","1111111"],
                           "secret":"JBFHX9CSUMMI2IFV"})");
}

// Three attempts that differ in what they leave out: the first is complete, the second has no
// address or device, and the third has no device and no fraction in its time.
Json history()
{
    return Json::parse(R"([
        {"result":"success","channel":"app","created_at":"2025-01-05T14:03:22.512Z","ip":"10.0.0.7","device":"quibel-app"},
        {"result":"bad_code","channel":"app","created_at":"2025-01-05T14:02:10.000Z"},
        {"result":"two_factor","channel":"admin","created_at":"2025-01-05T14:01:00Z","ip":"10.0.0.7"}])");
}

// One security screen in its own window, against its own scripted server. Members are destroyed in
// reverse order, so the window goes before the installation whose state the screen was built on;
// keep that order.
struct SecurityPage {
    Installation installation;
    SecurityScreen *screen = nullptr;
    std::unique_ptr<Window> window;

    // `statuses` answers successive status requests in order, and the last reply is repeated once
    // the list runs out. A test therefore scripts one entry for each status it expects to see, in
    // the order its actions cause the reloads.
    explicit SecurityPage(QList<ScriptedReply> statuses, const Json &attempts = history(), const QString &lang = u"en"_qs)
        : installation(lang, signedIn())
    {
        installation.routes.on(u"GET auth/two-factor"_qs, std::move(statuses));
        installation.routes.on(u"GET auth/logins"_qs, attempts);
        screen = new SecurityScreen(*installation.state);
        window = std::make_unique<Window>(screen);
        waitForPanels();
    }

    Routes &routes() { return installation.routes; }

    // Waits for both panels, which load separately. A panel that finished an earlier load passes
    // at once, so after an action that reloads later, wait for the new request first, as
    // turningOffAndRenewingCodes() does.
    void waitForPanels() const
    {
        QTRY_COMPARE(screen->statusLoader()->state(), Loader::State::Loaded);
        QTRY_COMPARE(screen->historyLoader()->state(), Loader::State::Loaded);
    }

    QPushButton *button(const QString &name) const { return shown<QPushButton>(screen, name); }
    QString stateBadge() const { return shown<Badge>(screen, u"twoFactorState"_qs)->text(); }

    // Presses a protected action and answers the password prompt with `password`.
    void pressWithPassword(const QString &action, const QString &password)
    {
        // The click returns while the prompt is still open, which is what lets the lines below
        // fill it in.
        button(action)->click();
        QDialog *dialog = waitForDialog(u"passwordDialog"_qs);
        QVERIFY(dialog);
        auto *field = dialog->findChild<QLineEdit *>(u"password"_qs);
        // What is typed must be masked.
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, password);
        QTest::keyClick(field, Qt::Key_Return);
        // Waits until the prompt is gone, so that a second call in the same test cannot pick up
        // the old one.
        QTRY_VERIFY(!openDialogNamed(u"passwordDialog"_qs));
    }
};

// The image a phone would see of the code: each module's colour at its centre.
QStringList modulesSeen(QrCodeView &view, int count)
{
    const QImage image = view.grab().toImage();
    // The side of one module, kept fractional. With a side of 200 and 7 modules it is about 28.57,
    // so the first centre lies some 14 pixels past the margin. Rounding it here would let the
    // sample points drift away from the centres towards the far edge.
    const qreal size = qreal(QrCodeView::side) / count;
    QStringList rows;
    for (int row = 0; row < count; ++row) {
        QString line;
        for (int column = 0; column < count; ++column) {
            const QPoint centre(int(QrCodeView::margin + (column + 0.5) * size), int(QrCodeView::margin + (row + 0.5) * size));
            // The centre is away from the smoothed edges, so half-way grey is enough to tell dark
            // from light.
            line += qGray(image.pixel(centre)) < 128 ? u'1' : u'0';
        }
        rows << line;
    }
    return rows;
}

} // namespace

// The two QR drawing tests need no server. The others each build their own SecurityPage, so
// scripted replies and request counts do not carry over from one test to the next.
class TestSecurityScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and data row, and keeps messages up for longer than the QTRY
    // checks wait for them.
    void init() { MessageBar::setDisplayTime(std::chrono::seconds(60)); }
    void qrModuleSquares_data();
    void qrModuleSquares();
    void qrDrawsTheRowsWithoutGaps();
    void historyRows();
    void turningOnKeepsTheSetupAcrossReloads();
    void cancelledPasswordSendsNothing();
    void refusedPasswordChangesNothing();
    void verifiedCodeShowsRecoveryCodesOnce();
    void turningOffAndRenewingCodes();
    void screenshots();
};

// Each expected square is given by its top left and bottom right corners, without the margin. The
// right and bottom edges lie half a unit beyond the module's own cell, so that neighbours overlap.
void TestSecurityScreen::qrModuleSquares_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRectF>("square");

    QTest::newRow("one row fills the square, half a unit over")
        << 1 << 0 << 0 << QRectF(QPointF(0, 0), QPointF(200.5, 200.5));
    // 200 / 25 = 8. Column 3 runs from 24 to 32 and row 2 from 16 to 24, each with 0.5 added at
    // the end.
    QTest::newRow("25 rows: modules of 8") << 25 << 2 << 3 << QRectF(QPointF(24, 16), QPointF(32.5, 24.5));
    QTest::newRow("21 rows: fractional sides, no rounding")
        << 21 << 20 << 1 << QRectF(QPointF(200.0 / 21, 20 * 200.0 / 21), QPointF(2 * 200.0 / 21 + 0.5, 200.5));
}

// moduleRect() takes the row before the column, while the column decides x and the row decides y.
// The cases with unequal row and column would catch a swap.
void TestSecurityScreen::qrModuleSquares()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QRectF, square);
    const QRectF drawn = QrCodeView::moduleRect(rows, row, column);
    // qFuzzyCompare allows a relative error, which is no help when one side is zero, so 1 is added
    // to both tops. A left edge that is exactly 0 on both sides still compares equal.
    QVERIFY2(qFuzzyCompare(drawn.left(), square.left()) && qFuzzyCompare(drawn.top() + 1, square.top() + 1)
                 && qFuzzyCompare(drawn.right(), square.right()) && qFuzzyCompare(drawn.bottom(), square.bottom()),
             qPrintable(u"%1,%2 %3x%4"_qs.arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
}

// Draws a code and reads it back from the pixels: the rows seen must be the rows given.
void TestSecurityScreen::qrDrawsTheRowsWithoutGaps()
{
    const QStringList rows = pendingSetup()["qr"].get<QStringList>();
    QrCodeView view(rows);
    QCOMPARE(view.size(), QSize(224, 224));
    QCOMPARE(modulesSeen(view, 7), rows);
    const QImage image = view.grab().toImage();
    // The margin is white, and two dark neighbours of 200/7 leave no light seam between them.
    QCOMPARE(qGray(image.pixel(5, 100)), 255);
    // Columns 0 and 1 of the first row are both dark and meet at 200 / 7 = 28.57, inside the pixel
    // 28 past the margin. Without the overlap that pixel would be smoothed towards white, so it is
    // held to a stricter limit than the module centres.
    const int seam = QrCodeView::margin + int(200.0 / 7);
    QVERIFY(qGray(image.pixel(seam, QrCodeView::margin + 3)) < 64);
    // Anything but "1" is light.
    QrCodeView other({u"1x"_qs, u" 1"_qs});
    // In a grid of two, the "x" and the space both come out light.
    QCOMPARE(modulesSeen(other, 2), (QStringList{u"10"_qs, u"01"_qs}));
}

// Checks the wording of each attempt. A missing address or device takes its separator with it. In
// the time, the T becomes a space and the text from the fraction's dot onwards goes, so
// 14:03:22.512Z reads 14:03:22, while 14:01:00Z has no fraction and keeps its Z.
void TestSecurityScreen::historyRows()
{
    SecurityPage page({jsonReply(status(false))});
    const QList<QWidget *> rows = page.screen->findChildren<QWidget *>(u"attempt"_qs);
    QCOMPARE(rows.size(), 3);
    QStringList titles;
    QStringList details;
    for (QWidget *row : rows) {
        titles << row->findChild<ThemedLabel *>(u"title"_qs)->text();
        details << withoutIsolates(row->findChild<ThemedLabel *>(u"details"_qs)->text());
    }
    QCOMPARE(titles, (QStringList{u"Signed in · App"_qs, u"Wrong code · App"_qs, u"Code requested · Admin panel"_qs}));
    QCOMPARE(details, (QStringList{u"2025-01-05 14:03:22 · 10.0.0.7 · quibel-app"_qs, u"2025-01-05 14:02:10"_qs,
                                   u"2025-01-05 14:01:00Z · 10.0.0.7"_qs}));
    QCOMPARE(signInResultLabel(u"disabled"_qs), u"Account disabled"_qs);
    // A result without a label of its own is shown under its key.
    QCOMPARE(signInResultLabel(u"locked"_qs), u"locked"_qs);
}

// The service answers "off" to every status request here, so the setup in progress and the
// half-typed code have to be kept by the screen itself. A reload that rebuilt the panel from the
// status alone would lose both.
void TestSecurityScreen::turningOnKeepsTheSetupAcrossReloads()
{
    SecurityPage page({jsonReply(status(false))});
    QCOMPARE(page.stateBadge(), u"Off"_qs);
    page.routes().on(u"POST auth/two-factor/setup"_qs, pendingSetup());
    page.pressWithPassword(u"turnOn"_qs, u" my pass "_qs);

    QTRY_VERIFY(shown<QrCodeView>(page.screen, u"qrCode"_qs));
    // The password goes as typed, spaces and all.
    QCOMPARE_JSON(bodyOf(page.routes().to(u"POST auth/two-factor/setup"_qs).first()), (Json{{"password", " my pass "}}));
    auto *key = shown<ThemedLabel>(page.screen, u"key"_qs);
    QCOMPARE(key->text(), u"Key: JBFHX9CSUMMI2IFV"_qs);
    QCOMPARE(key->layoutDirection(), Qt::LeftToRight);
    // Only part of a code, so that there is something unfinished for the reload to keep.
    typeIn(page.screen, u"code"_qs, u"12"_qs);

    page.screen->reload();
    page.waitForPanels();
    // The opening load, the one that follows the setup, and the reload just asked for.
    QCOMPARE(page.routes().count(u"GET auth/two-factor"_qs), 3);
    auto *view = shown<QrCodeView>(page.screen, u"qrCode"_qs);
    QVERIFY(view);
    QCOMPARE(modulesSeen(*view, 7), pendingSetup()["qr"].get<QStringList>());
    QCOMPARE(shown<QLineEdit>(page.screen, u"code"_qs)->text(), u"12"_qs);
    // While a setup is waiting for its code, it cannot be started a second time.
    QVERIFY(!page.button(u"turnOn"_qs));
}

// Cancelling must leave the page as it was: nothing sent, not busy, and the button ready to be
// pressed again.
void TestSecurityScreen::cancelledPasswordSendsNothing()
{
    SecurityPage page({jsonReply(status(false))});
    page.button(u"turnOn"_qs)->click();
    QDialog *dialog = waitForDialog(u"passwordDialog"_qs);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"Enter your password to continue"_qs);
    QCOMPARE(dialog->findChild<QLineEdit *>(u"password"_qs)->accessibleName(), u"Password"_qs);
    dialog->findChild<QPushButton *>(u"cancel"_qs)->click();
    QTRY_VERIFY(!openDialogNamed(u"passwordDialog"_qs));
    // Gives a request that should not be sent 50 ms to show up before the count is read.
    QTest::qWait(50);
    QCOMPARE(page.routes().count(u"POST auth/two-factor/setup"_qs), 0);
    QVERIFY(!page.screen->busy());
    QVERIFY(page.button(u"turnOn"_qs)->isEnabled());
}

// When the service refuses the password, its words are shown, no QR code appears, the state still
// reads "Off" and the page stops being busy.
void TestSecurityScreen::refusedPasswordChangesNothing()
{
    SecurityPage page({jsonReply(status(false))});
    page.routes().on(u"POST auth/two-factor/setup"_qs, failureReply("The password is incorrect."));
    page.pressWithPassword(u"turnOn"_qs, u"wrong one"_qs);
    QTRY_COMPARE(messageShown(page.screen), u"The password is incorrect."_qs);
    QTRY_VERIFY(!page.screen->busy());
    QVERIFY(!shown<QrCodeView>(page.screen, u"qrCode"_qs));
    QCOMPARE(page.stateBadge(), u"Off"_qs);
}

void TestSecurityScreen::verifiedCodeShowsRecoveryCodesOnce()
{
    // One status each for the opening load, the reload after the setup and the reload after the
    // code is confirmed. Only the third says "on", so the badge can change only once the
    // confirmation has gone through.
    SecurityPage page({jsonReply(status(false)), jsonReply(status(false)), jsonReply(status(true, 10))});
    page.routes().on(u"POST auth/two-factor/setup"_qs, pendingSetup());
    page.routes().on(u"POST auth/two-factor/confirm"_qs,
                     Json{{"recovery_codes", Json::array({"abcde-fghjk", "mnpqr-stuvw"})}});
    page.pressWithPassword(u"turnOn"_qs, u"my password"_qs);
    QTRY_VERIFY(shown<QLineEdit>(page.screen, u"code"_qs));
    // The code is trimmed before it is sent, unlike the password.
    typeIn(page.screen, u"code"_qs, u" 123456 "_qs);
    QTest::keyClick(shown<QLineEdit>(page.screen, u"code"_qs), Qt::Key_Return);

    QTRY_VERIFY(shown(page.screen, u"recoveryCodes"_qs));
    // The codes come with the confirm reply, but the badge and the number left come from the
    // status reload, which has to finish first.
    page.waitForPanels();
    QCOMPARE_JSON(bodyOf(page.routes().to(u"POST auth/two-factor/confirm"_qs).first()), (Json{{"code", "123456"}}));
    QCOMPARE(page.stateBadge(), u"On"_qs);
    // The number is the status reply's 10, not a count of the two codes scripted above.
    QCOMPARE(shown<ThemedLabel>(page.screen, u"recoveryLeft"_qs)->text(), u"10 recovery codes left"_qs);
    QVERIFY(!shown<QrCodeView>(page.screen, u"qrCode"_qs));
    // The codes come first, above the status.
    QWidget *card = shown(page.screen, u"recoveryCodes"_qs);
    QVERIFY(card->mapTo(page.screen, QPoint()).y() < shown(page.screen, u"recoveryLeft"_qs)->mapTo(page.screen, QPoint()).y());
    QCOMPARE(shown<QLabel>(card, u"codes"_qs)->text(), u"abcde-fghjk\nmnpqr-stuvw"_qs);
    QCOMPARE(shown<QLabel>(card, u"codes"_qs)->layoutDirection(), Qt::LeftToRight);
    shown<QPushButton>(card, u"copyCodes"_qs)->click();
    // The copied text is the text shown: one code to a line.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"abcde-fghjk\nmnpqr-stuvw"_qs);
    QCOMPARE(messageShown(page.screen), u"Copied"_qs);
    // A history reload came with the status reload.
    QCOMPARE(page.routes().count(u"GET auth/logins"_qs), 2);

    // The screen opened again has nothing to show of them.
    SecurityScreen again(*page.installation.state);
    QTRY_COMPARE(again.statusLoader()->state(), Loader::State::Loaded);
    // findChild also sees hidden widgets, which matters because this second screen is never put in
    // a window. The codes belong to the screen that received them and are not kept in the shared
    // state.
    QVERIFY(!again.findChild<QWidget *>(u"recoveryCodes"_qs));
}

// Goes through the three scripted statuses: on with 3 codes left, on with 10 after the renewal,
// then off. Each step needs the password again.
void TestSecurityScreen::turningOffAndRenewingCodes()
{
    SecurityPage page({jsonReply(status(true, 3)), jsonReply(status(true, 10)), jsonReply(status(false))});
    QCOMPARE(shown<ThemedLabel>(page.screen, u"recoveryLeft"_qs)->text(), u"3 recovery codes left"_qs);
    page.routes().on(u"POST auth/two-factor/recovery-codes"_qs, Json{{"recovery_codes", Json::array({"aaaaa-bbbbb"})}});
    page.pressWithPassword(u"newRecoveryCodes"_qs, u"my password"_qs);
    QTRY_VERIFY(shown(page.screen, u"recoveryCodes"_qs));
    page.waitForPanels();
    QCOMPARE(shown<ThemedLabel>(page.screen, u"recoveryLeft"_qs)->text(), u"10 recovery codes left"_qs);

    page.routes().on(u"POST auth/two-factor/disable"_qs, Json{{"enabled", false}});
    page.pressWithPassword(u"turnOff"_qs, u"my password"_qs);
    QTRY_COMPARE(page.routes().count(u"POST auth/two-factor/disable"_qs), 1);
    QCOMPARE_JSON(bodyOf(page.routes().to(u"POST auth/two-factor/disable"_qs).first()), (Json{{"password", "my password"}}));
    // The panels are still loaded from the renewal, so waitForPanels() alone could return before
    // the new reload starts. Waiting for the third status request first rules that out.
    QTRY_COMPARE(page.routes().count(u"GET auth/two-factor"_qs), 3);
    page.waitForPanels();
    QCOMPARE(page.stateBadge(), u"Off"_qs);
    // Turning it off also removes the card with the codes from the renewal, and the button for
    // turning it on is back.
    QVERIFY(!shown(page.screen, u"recoveryCodes"_qs));
    QVERIFY(page.button(u"turnOn"_qs));
}

void TestSecurityScreen::screenshots()
{
    if (!screenshotsWanted())
        QSKIP("QUIBELAR_SCREENSHOTS names no folder");
    forEachLook([](const QString &lang, const QString &theme) {
        // The same three statuses as in verifiedCodeShowsRecoveryCodesOnce(), one for each of the
        // pictures taken: off, setup in progress, and on with its codes.
        SecurityPage page({jsonReply(status(false)), jsonReply(status(false)), jsonReply(status(true, 10))}, history(), lang);
        saveScreenshot(page.window->frame, u"security_off_%1_%2"_qs.arg(lang, theme));
        page.routes().on(u"POST auth/two-factor/setup"_qs, pendingSetup());
        page.routes().on(u"POST auth/two-factor/confirm"_qs,
                         Json{{"recovery_codes", Json::array({"abcde-fghjk", "mnpqr-stuvw", "xyz23-45678"})}});
        page.pressWithPassword(u"turnOn"_qs, u"my password"_qs);
        QTRY_VERIFY(shown<QrCodeView>(page.screen, u"qrCode"_qs));
        // The setup is followed by a status reload; waiting for it keeps a half-loaded panel out
        // of the picture.
        page.waitForPanels();
        saveScreenshot(page.window->frame, u"security_setup_%1_%2"_qs.arg(lang, theme));
        typeIn(page.screen, u"code"_qs, u"123456"_qs);
        // Confirms with the button, where the test above uses Return.
        page.button(u"verify"_qs)->click();
        QTRY_VERIFY(shown(page.screen, u"recoveryCodes"_qs));
        page.waitForPanels();
        QTest::qWait(100);  // the codes' own font is applied once they are shown
        saveScreenshot(page.window->frame, u"security_on_codes_%1_%2"_qs.arg(lang, theme));
    });
}

// Supplies main() with the application object that widgets and the clipboard need; the moc file
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSecurityScreen)
#include "tst_security_screen.moc"
