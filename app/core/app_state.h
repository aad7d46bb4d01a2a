#pragma once

#include "api.h"
#include "json.h"
#include "sync_engine.h"

#include <QCoroTask>
#include <QLocale>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

class LocalDb;
class Repo;
class QSettings;
class TokenStore;

// Raised by `login` when the service asks for a second factor; `challenge`
// goes back to it with the code.
class TwoFactorRequired : public std::exception {
public:
    explicit TwoFactorRequired(QString challenge) : challenge(std::move(challenge)) {}
    const char *what() const noexcept override { return "two-factor code required"; }

    QString challenge;
};

// The one object that holds the sign-in state: the user, the companies and
// invitations, the open company with its role, verification, language and
// theme. It owns the server client and the sync engine, keeps what must
// survive a restart in the preferences, and emits `changed` after every
// change a screen can see.
class AppState : public QObject {
    Q_OBJECT

public:
    // The permission areas of custom roles.
    static const QStringList areas;

    AppState(QSettings &preferences, LocalDb &db, TokenStore &tokens, QObject *parent = nullptr);
    ~AppState() override;

    Api &api() { return *_api; }
    SyncEngine &sync() { return *_sync; }
    LocalDb &db() { return _db; }
    // The open company's tables in the local store.
    const Repo &repo() const { return *_repo; }

    bool signedIn() const { return _api->token().has_value(); }
    const std::optional<Json> &user() const { return _user; }
    const QList<Json> &companies() const { return _companies; }
    const QList<Json> &invitations() const { return _invitations; }
    const std::optional<Json> &verification() const { return _verification; }
    const std::optional<Json> &company() const { return _company; }

    std::optional<qint64> companyId() const;
    QString role() const;
    bool customRole() const;
    std::optional<Json> permissions() const;
    bool canWrite() const;
    // Whether the user may change records of one permission area, by the
    // rule the service applies: owners and administrators everywhere,
    // accountants everywhere but administration, cashiers at the counter
    // (sales, point of sale, contacts), custom roles where granted "write".
    bool mayWrite(const QString &area) const;
    bool can(const QString &area) const;
    QString baseCurrency() const;
    QLocale locale() const;
    QString lang() const { return _api->lang(); }
    QString themeMode() const;
    bool verificationBlocked() const;
    bool verificationSuggested() const;

    // The text of a value the service keeps per language.
    QString t(const Json &value) const;

    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> loginTwoFactor(QString challenge, QString code);
    // "register" is a keyword; the service's request is "auth/register".
    QCoro::Task<> registerAccount(QString name, QString email, QString password,
                                  std::optional<QString> captchaNonce = std::nullopt);
    QCoro::Task<> logout();
    QCoro::Task<> refreshCompanies();
    void selectCompany(qint64 id);
    void leaveCompany();
    QCoro::Task<> createCompany(Json body);
    QCoro::Task<QList<Json>> templates();
    QCoro::Task<> answerInvitation(qint64 id, bool accept);
    void setServer(const QString &address);
    void setLocale(const QString &code);
    void setTheme(const QString &mode);
    void setVerification(const Json &verification);

    // A notice for the user that start-up or sign-in produced and nobody has
    // shown yet (for now: the token can only be kept for this run). Taking it
    // clears it, so it is shown once.
    std::optional<QString> takeNotice();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> _signedIn(Json reply);
    void _signedOut();
    void _open(qint64 id);
    void _refreshInBackground();
    void _credentialStorageUnavailable();
    std::optional<Json> _companyWithId(qint64 id) const;

    QSettings &_preferences;
    LocalDb &_db;
    TokenStore &_tokens;
    std::unique_ptr<Api> _api;
    std::unique_ptr<SyncEngine> _sync;
    std::unique_ptr<Repo> _repo;
    std::optional<Json> _user;
    QList<Json> _companies;
    QList<Json> _invitations;
    std::optional<Json> _verification;
    std::optional<Json> _company;
    std::optional<QString> _notice;
    bool _noticeGiven = false;
};
