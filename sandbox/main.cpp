// quibelar-sandbox: a local stand-in for the cloud service, with demo data.

#include "http/console.h"
#include "storage/database.h"
#include "sandbox.h"
#include "settings.h"
#include "http/stop_signals.h"
#include "auth/totp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace {

// The settings of the command line, or nothing after telling what is wrong.
std::optional<Settings> parseSettings(const QCoreApplication &application)
{
    // Each default below comes from this untouched object, so a run without an option keeps the
    // value Settings started with. Defaults pass the same checks as typed values, and a failed
    // check drops the half-filled object by returning nothing.
    Settings settings;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Quibelar service, with demo data."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                  QStringLiteral("N"), QString::number(settings.port));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder of the SQLite file; without it the data lives in memory."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption seedRows(QStringLiteral("seed-rows"),
                                      QStringLiteral("Further items, contacts and invoices for benchmarks."),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption demoPassword(QStringLiteral("demo-password"), QStringLiteral("Password of the demo accounts."),
                                          QStringLiteral("TEXT"), settings.demoPassword);
    const QCommandLineOption twoFactorSecret(QStringLiteral("two-factor-secret"),
                                             QStringLiteral("Base32 TOTP secret of the two-factor demo account."),
                                             QStringLiteral("BASE32"), settings.twoFactorSecret);
    const QCommandLineOption captcha(QStringLiteral("captcha"), QStringLiteral("Ask for the robot check at registration."));
    const QCommandLineOption requestTimeout(QStringLiteral("request-timeout-ms"),
                                            QStringLiteral("Time a connection has to send a whole request."),
                                            QStringLiteral("N"), QString::number(settings.requestTimeout.count()));
    const QCommandLineOption passwordRounds(QStringLiteral("password-rounds"),
                                            QStringLiteral("PBKDF2 rounds of the password hashes this run makes."),
                                            QStringLiteral("N"), QString::number(settings.passwordRounds));
    const QCommandLineOption faultMarker(QStringLiteral("fault-marker"),
                                         QStringLiteral("For fault tests: pushed operations holding TEXT fail inside."),
                                         QStringLiteral("TEXT"));
    const QCommandLineOption webhookTimeout(QStringLiteral("webhook-timeout-ms"),
                                            QStringLiteral("Time a webhook's endpoint has to answer a delivery."),
                                            QStringLiteral("N"), QString::number(settings.webhookTimeout.count()));
    const QCommandLineOption webhookCa(QStringLiteral("webhook-ca"),
                                       QStringLiteral("PEM file of certificates that webhook deliveries trust as well."),
                                       QStringLiteral("FILE"));
    // No default is given, so value() is empty when the option is left out; the end of this
    // function relies on that to choose a path.
    const QCommandLineOption secretsKey(QStringLiteral("secrets-key-file"),
                                        QStringLiteral("File of the key that seals saved secrets; made when missing."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption messageTimeoutOption(QStringLiteral("delivery-timeout-ms"),
                                             QStringLiteral("Time a company's SMTP server or SMS gateway has to take a message."),
                                             QStringLiteral("N"), QString::number(settings.deliveryTimeout.count()));
    const QCommandLineOption plainMail(QStringLiteral("smtp-plain-loopback"),
                                       QStringLiteral("Allow plain SMTP with a mail server on 127.0.0.1 that offers no STARTTLS."));
    const QCommandLineOption reminderInterval(QStringLiteral("reminder-interval-ms"),
                                              QStringLiteral("How often today's payment reminders are sent; 0: only on request."),
                                              QStringLiteral("N"), QString::number(settings.reminderInterval.count()));
    // Options must be added before process(), which rejects names it does not know. A new option
    // therefore needs its declaration, a place in this list and a read below.
    parser.addOptions({port, data, seedRows, demoPassword, twoFactorSecret, captcha, requestTimeout, passwordRounds, faultMarker,
                       webhookTimeout, webhookCa, secretsKey, messageTimeoutOption, plainMail, reminderInterval});
    // Ends the process itself on --help, an unknown option or a missing value, so the lines below
    // run only for a command line that parsed.
    parser.process(application);

    bool ok = false;
    // toUInt() gives 0 for text it cannot read, and 0 is a valid port here, so ok has to be tested
    // too. The range is checked before narrowing: 70000 would otherwise turn into 4464 as a
    // quint16.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) {
        complain(QStringLiteral("--port takes a number from 0 to 65535"));
        return std::nullopt;
    }
    settings.port = quint16(portNumber);
    settings.dataDirectory = parser.value(data);
    // Each conversion sets ok afresh, so it can be shared as long as it is tested before the next
    // one. "abc" gives 0, which the range test alone would accept.
    settings.seedRows = parser.value(seedRows).toLongLong(&ok);
    if (!ok || settings.seedRows < 0) {
        complain(QStringLiteral("--seed-rows takes a whole number of 0 or more"));
        return std::nullopt;
    }
    settings.demoPassword = parser.value(demoPassword);
    if (settings.demoPassword.size() < 10) {
        complain(QStringLiteral("--demo-password needs at least 10 characters, as every password does"));
        return std::nullopt;
    }
    settings.twoFactorSecret = parser.value(twoFactorSecret);
    // Decoding is tried here just to validate; the setting keeps the base32 text. A bad secret
    // ends the run before the sandbox is built.
    if (!totp::decodeSecret(settings.twoFactorSecret)) {
        complain(QStringLiteral("--two-factor-secret must be base32 (letters A-Z and digits 2-7)"));
        return std::nullopt;
    }
    settings.captchaOnRegister = parser.isSet(captcha);
    const qint64 timeout = parser.value(requestTimeout).toLongLong(&ok);
    if (!ok || timeout < 1) {
        complain(QStringLiteral("--request-timeout-ms takes a whole number of 1 or more"));
        return std::nullopt;
    }
    settings.requestTimeout = std::chrono::milliseconds(timeout);
    settings.passwordRounds = parser.value(passwordRounds).toInt(&ok);
    // toInt() also clears ok for numbers beyond the int range, such as 3000000000, so they are
    // refused rather than wrapped.
    if (!ok || settings.passwordRounds < 1) {
        complain(QStringLiteral("--password-rounds takes a whole number of 1 or more"));
        return std::nullopt;
    }
    settings.faultMarker = parser.value(faultMarker);
    // This local holds the webhook's limit, despite its name; settings.deliveryTimeout is filled
    // further down from --delivery-timeout-ms. Swapping the two would still compile, as both are
    // milliseconds.
    const qint64 deliveryTimeout = parser.value(webhookTimeout).toLongLong(&ok);
    if (!ok || deliveryTimeout < 1) {
        complain(QStringLiteral("--webhook-timeout-ms takes a whole number of 1 or more"));
        return std::nullopt;
    }
    settings.webhookTimeout = std::chrono::milliseconds(deliveryTimeout);
    settings.webhookCaFile = parser.value(webhookCa);
    const qint64 messageTimeout = parser.value(messageTimeoutOption).toLongLong(&ok);
    if (!ok || messageTimeout < 1) {
        complain(QStringLiteral("--delivery-timeout-ms takes a whole number of 1 or more"));
        return std::nullopt;
    }
    settings.deliveryTimeout = std::chrono::milliseconds(messageTimeout);
    settings.plainMailOnLoopback = parser.isSet(plainMail);
    // Here 0 is allowed, since it stands for reminders sent only on request; the three timeouts
    // start at 1.
    const qint64 reminderEvery = parser.value(reminderInterval).toLongLong(&ok);
    if (!ok || reminderEvery < 0) {
        complain(QStringLiteral("--reminder-interval-ms takes a whole number of 0 or more"));
        return std::nullopt;
    }
    settings.reminderInterval = std::chrono::milliseconds(reminderEvery);
    settings.secretsKeyFile = parser.value(secretsKey);
    // A key file named on the command line wins. Otherwise the key goes beside the data, so --data
    // demo gives demo/secrets.key; without a data folder either, the path stays empty.
    if (settings.secretsKeyFile.isEmpty() && !settings.dataDirectory.isEmpty())
        settings.secretsKeyFile = QDir(settings.dataDirectory).filePath(QStringLiteral("secrets.key"));
    return settings;
}

} // namespace

// Runs in a fixed order: settings, stop handling, listening, seeding, the printed lines, then the
// event loop. The exit code is 2 for a command line that fails parseSettings(), 1 when listening
// fails or an exception ends the run, and otherwise what the event loop returns.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quibelar-sandbox"));
    const std::optional<Settings> settings = parseSettings(application);
    if (!settings)
        return 2;

    // quit() makes exec() below return, so a stop request leaves through the normal end of the try
    // block and the sandbox is destructed on the way out. Declared outside that block, this object
    // outlives the sandbox.
    StopSignals stopSignals([] { QCoreApplication::quit(); });
    try {
        Sandbox sandbox(*settings);
        // Listening first gives the demo records that hold the sandbox's own
        // address (an online store's webhook address) the real one; nothing
        // is answered before the event loop runs, after the seeding.
        const quint16 port = sandbox.listen();
        // 0 marks failure, as a port the system picks for --port 0 is not 0 itself. The message
        // names the port that was asked for, since the returned one says nothing.
        if (port == 0) {
            complain(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(settings->port));
            return 1;
        }
        // The result is kept for later, because the note about existing data may be printed only
        // after the listening line.
        const bool seeded = sandbox.seedWhenEmpty();
        // Whoever started the sandbox waits for this line; it must come first.
        say(QStringLiteral("listening on http://127.0.0.1:%1").arg(port));
        for (const QString &line : sandbox.banner())
            say(line);
        if (!seeded)
            say(QStringLiteral("existing data kept; demo data is seeded only into an empty database"));
        const int code = QCoreApplication::exec();
        say(QStringLiteral("stopped"));
        return code;
    } catch (const std::exception &error) {
        // Stack unwinding has already destructed the sandbox when this runs.
        complain(QStringLiteral("quibelar-sandbox: %1").arg(QString::fromUtf8(error.what())));
        return 1;
    }
}
