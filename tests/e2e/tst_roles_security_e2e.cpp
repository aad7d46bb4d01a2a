// Roles and two-step sign-in against the sandbox as a process.
//
// A role made on the roles screen with read-only sales, given to a new team
// member: the member's menu shows what the role reads, every list it shows
// loads, and the service refuses a quotation with its own words. Two-step
// sign-in turned on from the security page: the QR code the page draws reads
// back to an authenticator address whose secret makes the code that confirms
// it; a recovery code signs in once and never again; the history lists every
// attempt.

#include "components/data_card.h"
#include "components/loader.h"
#include "components/message_bar.h"
#include "components/page_stack.h"
#include "components/ui.h"
#include "core/api.h"
#include "core/app_state.h"
#include "core/local_db.h"
#include "core/token_store.h"
#include "demo_accounts.h"
#include "l10n/language_catalog.h"
#include "sandbox_process.h"
#include "screens/home_shell/nav_menu.h"
#include "screens/invoices/segmented_choice.h"
#include "screens/roles/role_editor.h"
#include "screens/roles/roles_screen.h"
#include "screens/security/qr_code_view.h"
#include "screens/security/security_screen.h"
#include "support/await.h"
#include "support/dialogs.h"
#include "support/widget_lookup.h"

#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtEndian>

// zxing-cpp 1.4 hands out text as UTF-8 with this set, else as a wide string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace {

// One person's installation of the client, signed in to the sandbox.
struct Person {
    QTemporaryDir folder;
    QSettings preferences{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    std::unique_ptr<LocalDb> db = LocalDb::openFile(folder.filePath(QStringLiteral("quibel.db")));
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> state;

    explicit Person(const QString &server)
    {
        preferences.setValue(QStringLiteral("locale"), QStringLiteral("en"));
        state = std::make_unique<AppState>(preferences, *db, tokens);
        state->setServer(server);
    }

    void signIn(const QString &email, const QString &password = demo::password)
    {
        await(state->login(email, password));
        QVERIFY(state->signedIn());
    }
    void openFirstCompany() { state->selectCompany(state->companies().first()["id"].get<qint64>()); }
};

// A screen on a page stack in a window, as the home shell shows one.
struct Shown {
    QWidget frame;
    PageStack *stack = new PageStack;

    explicit Shown(QWidget *screen)
    {
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        stack->setRoot(screen);
        frame.resize(1100, 900);
        frame.show();
    }
};

QString messageShown(const QWidget *context)
{
    const MessageBar *bar = MessageBar::current(context);
    return bar ? bar->text() : QString();
}

// What an authenticator app does with a base32 secret.
QByteArray base32Key(const QString &secret)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray key;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar character : secret.toUpper()) {
        buffer = (buffer << 5) | quint32(alphabet.indexOf(character));
        if ((bits += 5) >= 8)
            key.append(char((buffer >> (bits -= 8)) & 0xff));
    }
    return key;
}

// The code an app shows `ageSeconds` ago.
QString authenticatorCode(const QString &secret, qint64 ageSeconds = 0)
{
    QByteArray counter(8, '\0');
    qToBigEndian<quint64>(quint64((QDateTime::currentSecsSinceEpoch() - ageSeconds) / 30), counter.data());
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, base32Key(secret), QCryptographicHash::Sha1);
    const int offset = mac[mac.size() - 1] & 0x0f;
    const quint32 truncated = qFromBigEndian<quint32>(mac.constData() + offset) & 0x7fffffff;
    return QStringLiteral("%1").arg(truncated % 1'000'000, 6, 10, QLatin1Char('0'));
}

// Reads the drawn code as a phone's camera would.
QString scan(QWidget &view)
{
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                         int(image.bytesPerLine())),
        hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

std::optional<ApiException> refusal(QCoro::Task<Json> request)
{
    try {
        await(std::move(request));
    } catch (const ApiException &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

class TestRolesSecurityE2e : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readOnlySalesRole();
    void twoStepSignInFromTheDrawnCode();

private:
    SandboxProcess _sandbox;
};

void TestRolesSecurityE2e::initTestCase()
{
    LanguageCatalog::apply(L::fromCode(QStringLiteral("en")));
    MessageBar::setDisplayTime(std::chrono::seconds(60));
    QVERIFY2(_sandbox.start(), qPrintable(_sandbox.error()));
}

void TestRolesSecurityE2e::readOnlySalesRole()
{
    Person owner(_sandbox.baseUrl());
    owner.signIn(demo::owner);
    owner.openFirstCompany();

    // The owner makes the role on the roles screen.
    auto *roles = new RolesScreen(*owner.state);
    Shown page(roles);
    QTRY_VERIFY_WITH_TIMEOUT(!roles->loading(), 20000);
    const qsizetype before = roles->list()->rows().size();
    page.stack->findChild<QPushButton *>(QStringLiteral("newRole"))->click();
    RoleEditor *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<RoleEditor *>(page.stack->currentPage())));
    editor->findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Sales desk (read only)"));
    editor->levelChoice(QStringLiteral("sales"))->button(QStringLiteral("read"))->click();
    editor->findChild<QPushButton *>(QStringLiteral("save"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(page.stack->currentPage() == roles && !roles->loading(), 20000);
    QCOMPARE(roles->list()->rows().size(), before + 1);
    const Json role = roles->list()->rows().last();
    QCOMPARE(role["permissions"]["sales"], "read");
    QCOMPARE(role["permissions"]["cash"], "none");

    // Given to a new member of the team.
    const QString key = QStringLiteral("role:%1").arg(role["id"].get<qint64>());
    const Json member{{"email", "desk@quibelar.test"}, {"name", "Desk"}, {"password", "desk-password-1"}, {"custom_role", key}};
    await(owner.state->api().post(QStringLiteral("team"), member));

    Person desk(_sandbox.baseUrl());
    desk.signIn(QStringLiteral("desk@quibelar.test"), QStringLiteral("desk-password-1"));
    desk.openFirstCompany();
    QCOMPARE(desk.state->role(), key);

    // Every list the menu offers the role loads; what the role cannot read is not offered.
    const NavScreenFactory factory = [](const NavTarget &target, const QString &) -> std::function<QWidget *()> {
        return [target]() -> QWidget * {
            auto *stand = new QWidget;
            if (target.kind == NavTarget::Kind::ResourceList)
                stand->setObjectName(target.name);
            return stand;
        };
    };
    const QList<NavSection> menu = buildMenu(*desk.state, factory);
    for (const char *visible : {"dashboard", "sales", "quotes", "recurring", "contracts", "incomes", "templates", "settings"})
        QVERIFY2(_find(menu, QString::fromLatin1(visible)), visible);
    for (const char *hidden : {"purchases", "purchase-orders", "items", "cashBoxes", "journals", "trialBalance", "roles",
                               "employees"})
        QVERIFY2(!_find(menu, QString::fromLatin1(hidden)), hidden);
    QStringList listed;
    for (const NavSection &section : menu)
        for (const NavEntry &entry : section.entries) {
            for (const NavEntry &leaf : entry.isGroup() ? entry.children : QList<NavEntry>{entry}) {
                const std::unique_ptr<QWidget> stand(leaf.builder());
                if (const QString path = stand->objectName(); !path.isEmpty()) {
                    listed << path;
                    const std::optional<ApiException> refused = refusal(desk.state->api().get(path));
                    QVERIFY2(!refused, qPrintable(path + u": "_qs + (refused ? refused->message : QString())));
                }
            }
        }
    QVERIFY(listed.contains(QStringLiteral("quotes")));
    // A list the menu keeps from the role is refused by the service too.
    QCOMPARE(refusal(desk.state->api().get(QStringLiteral("purchase-orders")))->status, 403);

    // Reading is not writing: the service refuses a quotation in its own words.
    const Json quote{{"date", "2026-01-10"}, {"lines", Json::array()}};
    const std::optional<ApiException> refused = refusal(desk.state->api().post(QStringLiteral("quotes"), quote));
    QVERIFY(refused);
    QCOMPARE(refused->status, 403);
    QCOMPARE(refused->message, QStringLiteral("Your role does not allow this change."));

    // The administration screens answer the member with the service's refusal.
    auto *deskRoles = new RolesScreen(*desk.state);
    Shown deskShown(deskRoles);
    QTRY_VERIFY_WITH_TIMEOUT(!deskRoles->loading(), 20000);
    QCOMPARE(messageShown(deskRoles), QStringLiteral("Only the owner or an admin can do this."));

    // A role in use is not deleted; the owner is told why.
    auto *remove = page.stack->findChild<QToolButton *>(u"delete_"_qs + QString::number(role["id"].get<qint64>()));
    QVERIFY(remove);
    remove->click();
    QTRY_COMPARE_WITH_TIMEOUT(messageShown(roles), QStringLiteral("Members still hold this role; give them another role first."),
                              20000);
    QTRY_VERIFY(!roles->loading());
    QCOMPARE(roles->list()->rows().size(), before + 1);
}

void TestRolesSecurityE2e::twoStepSignInFromTheDrawnCode()
{
    Person viewer(_sandbox.baseUrl());
    viewer.signIn(demo::viewer);
    auto *security = new SecurityScreen(*viewer.state);
    Shown page(security);
    QTRY_COMPARE_WITH_TIMEOUT(security->statusLoader()->state(), Loader::State::Loaded, 20000);

    // Turning on asks for the password; the page then draws the service's code.
    page.stack->findChild<QPushButton *>(QStringLiteral("turnOn"))->click();
    QDialog *prompt = waitForDialog(QStringLiteral("passwordDialog"));
    QVERIFY(prompt);
    QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("password")), demo::password);
    QTest::keyClick(prompt->findChild<QLineEdit *>(QStringLiteral("password")), Qt::Key_Return);
    QrCodeView *drawn = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((drawn = shown<QrCodeView>(security, QStringLiteral("qrCode"))), 20000);

    const QUrl address(scan(*drawn));
    QCOMPARE(address.scheme(), QStringLiteral("otpauth"));
    QCOMPARE(address.host(), QStringLiteral("totp"));
    QCOMPARE(address.path(QUrl::FullyDecoded), QStringLiteral("/Quibelar:") + demo::viewer);
    const QUrlQuery query(address);
    QCOMPARE(query.queryItemValue(QStringLiteral("issuer")), QStringLiteral("Quibelar"));
    const QString secret = query.queryItemValue(QStringLiteral("secret"));
    QVERIFY(secret.size() >= 32);
    // The key shown for typing by hand is the one inside the code, and not the demo's fixed one.
    QCOMPARE(shown<ThemedLabel>(security, QStringLiteral("key"))->text(), QStringLiteral("Key: ") + secret);
    QVERIFY(secret != QStringLiteral("QUIBELARSANDBOX2"));

    // Neither a code of ten minutes ago nor a made-up one confirms; the app's current one does.
    for (const QString &wrong : {authenticatorCode(secret, 600), QStringLiteral("12345x")}) {
        auto *field = shown<QLineEdit>(security, QStringLiteral("code"));
        field->setText(wrong);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(messageShown(security), QStringLiteral("The code is not valid."), 20000);
        QTRY_VERIFY(!security->busy());
        delete MessageBar::current(security);  // so the next refusal is a message of its own
    }
    QVERIFY(shown<QrCodeView>(security, QStringLiteral("qrCode")));
    QLineEdit *codeField = nullptr;
    codeField = shown<QLineEdit>(security, QStringLiteral("code"));
    QVERIFY(codeField);
    codeField->setText(authenticatorCode(secret));
    QTest::keyClick(codeField, Qt::Key_Return);
    QWidget *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = shown(security, QStringLiteral("recoveryCodes"))), 20000);
    const QStringList codes = shown<QLabel>(card, QStringLiteral("codes"))->text().split(u'\n');
    QCOMPARE(codes.size(), 10);
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 10);
    QTRY_COMPARE_WITH_TIMEOUT(security->statusLoader()->state(), Loader::State::Loaded, 20000);
    QCOMPARE(shown<ThemedLabel>(security, QStringLiteral("recoveryLeft"))->text(), QStringLiteral("10 recovery codes left"));

    // A recovery code signs in once, in place of the app's code.
    const auto challengeFor = [&](const QString &password) -> QString {
        try {
            await(viewer.state->login(demo::viewer, password));
        } catch (const TwoFactorRequired &required) {
            return required.challenge;
        } catch (const ApiException &) {
        }
        return {};
    };
    await(viewer.state->logout());
    QVERIFY(challengeFor(QStringLiteral("not the password")).isEmpty());
    QString challenge = challengeFor(demo::password);
    QVERIFY(!challenge.isEmpty());
    await(viewer.state->loginTwoFactor(challenge, codes[3].toUpper()));
    QVERIFY(viewer.state->signedIn());
    await(viewer.state->logout());
    challenge = challengeFor(demo::password);
    QVERIFY(!challenge.isEmpty());
    try {
        await(viewer.state->loginTwoFactor(challenge, codes[3]));
        QFAIL("a spent recovery code signed in");
    } catch (const ApiException &error) {
        QCOMPARE(error.message, QStringLiteral("The code is not valid."));
    }
    QVERIFY(!viewer.state->signedIn());
    await(viewer.state->loginTwoFactor(challenge, authenticatorCode(secret)));

    // The history has each attempt, newest first, with where it came from.
    const Json attempts = await(viewer.state->api().get(QStringLiteral("auth/logins")));
    QStringList results;
    for (const Json &attempt : attempts) {
        QCOMPARE(attempt["channel"], "app");
        QCOMPARE(attempt["ip"], "127.0.0.1");
        results << attempt["result"].get<QString>() + (attempt.contains("method") ? u"/"_qs + attempt["method"].get<QString>() : QString());
    }
    QCOMPARE(results.mid(0, 7), (QStringList{u"success"_qs, u"bad_code"_qs, u"two_factor"_qs, u"success/recovery_code"_qs,
                                             u"two_factor"_qs, u"bad_password"_qs, u"success"_qs}));
    const Json status = await(viewer.state->api().get(QStringLiteral("auth/two-factor")));
    QCOMPARE(status["recovery_left"], 9);

    // The page shows the same history.
    auto *again = new SecurityScreen(*viewer.state);
    Shown historyPage(again);
    QTRY_COMPARE_WITH_TIMEOUT(again->historyLoader()->state(), Loader::State::Loaded, 20000);
    const QList<QWidget *> rows = again->findChildren<QWidget *>(QStringLiteral("attempt"));
    QCOMPARE(rows.size(), attempts.size());
    QCOMPARE(rows[1]->findChild<ThemedLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Wrong code · App"));
}

QTEST_MAIN(TestRolesSecurityE2e)
#include "tst_roles_security_e2e.moc"
