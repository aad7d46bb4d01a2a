#pragma once

#include "json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class Api;
class LocalDb;

// Keeps the local copy of the open company in step with the service and lets
// the user work offline. Screens queue changes with `enqueue` (with an
// optional provisional row shown at once under a temporary "local:" id); the
// engine pushes them in creation order, swaps temporary ids for the server's,
// and pulls every change made on the server since its last pull.
class SyncEngine : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultInterval{120'000};
    static constexpr int pushBatchSize = 100;
    static constexpr int pullLimit = 2000;
    static constexpr int maxPullRequests = 20;
    // Entries of the id map kept although no pending operation refers to them.
    static constexpr int recentIdsKept = 500;

    SyncEngine(LocalDb &db, Api &api, QObject *parent = nullptr);

    std::optional<qint64> companyId() const { return _companyId; }
    QString deviceUuid() const { return _deviceUuid; }
    bool online() const { return _online; }
    bool busy() const { return _busy; }
    int pending() const { return _pending; }
    std::optional<QString> lastError() const { return _lastError; }
    std::optional<QDateTime> lastSync() const { return _lastSync; }
    // A loop of passes is running (`busy` is only true inside one pass).
    bool running() const { return _loopRunning; }

    // How often a pass runs while attached; tests shorten it.
    void setInterval(std::chrono::milliseconds interval);

    void attach(qint64 company);
    void detach();
    void dispose();

    // Requests a pass; completes when the loop of passes serving this request
    // ends. Calls made during a pass are merged into one further pass.
    QCoro::Task<> sync();

    // Queues an operation (and its provisional row when a table is given) in
    // one transaction, starts a pass, and returns the temporary id. With
    // `replaces`, the failed operation of that uuid and its provisional row go
    // in the same transaction: a corrected change takes the refused one's
    // place, so the outbox never holds both or neither.
    QString enqueue(const QString &type, const Json &data, const std::optional<Json> &row = std::nullopt,
                    const std::optional<QString> &table = std::nullopt,
                    const std::optional<QString> &replaces = std::nullopt);
    static QString newId();

    // Outbox operations refused by the server, in key order.
    QList<Json> failedOps() const;
    // Deletes an operation and its provisional row.
    void discard(const QString &uuid);

Q_SIGNALS:
    // `online`, `busy`, `pending` or `lastError` may have changed.
    void changed();
    // A loop of passes has ended; callers of `sync` that joined it resume.
    void loopEnded();
    // Rows of the company arrived from the server and are in the local store.
    void pulled(qint64 company);

private:
    QCoro::Task<> _loop();
    QCoro::Task<> _syncOnce();
    QCoro::Task<> _push(qint64 company);
    enum class PullEnd { Done, CutShort };
    QCoro::Task<PullEnd> _pull(qint64 company);
    void _storeChanges(qint64 company, const Json &changes);
    // Starts a pass that nobody awaits; it keeps its errors to itself.
    void _syncInBackground();
    void _count();
    QString _nextCreatedAt(qint64 company) const;

    LocalDb &_db;
    Api &_api;
    std::optional<qint64> _companyId;
    QString _deviceUuid;
    bool _online = true;
    bool _busy = false;
    int _pending = 0;
    std::optional<QString> _lastError;
    std::optional<QDateTime> _lastSync;
    QTimer _timer;
    bool _loopRunning = false;
    bool _again = false;
};
