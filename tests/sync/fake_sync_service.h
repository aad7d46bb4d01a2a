#pragma once

// The synchronisation side of the service, scripted for engine tests: it
// answers "sync/devices", "sync/push" and "sync/pull" on a real HTTP server on
// 127.0.0.1 and records what the engine sent.

#include "core/json.h"
#include "support/scripted_server.h"

#include <deque>
#include <functional>
#include <map>

class FakeSyncService {
public:
    FakeSyncService();

    QString baseUrl() const { return server.baseUrl(); }

    // The result for one pushed operation; by default "ok" with a new id.
    std::function<Json(const Json &operation)> pushResult;
    // Replies to successive pulls; when none is left, an empty final page.
    std::deque<Json> pullReplies;
    // Replies to successive pulls of one company (its X-Company header), taken
    // before `pullReplies`.
    std::map<QByteArray, std::deque<Json>> companyPullReplies;
    // Sees every request before it is answered, so a test can act while that
    // request is in flight.
    std::function<void(const RecordedRequest &)> onRequest;
    // Delays applied to every reply of that kind.
    std::optional<std::chrono::milliseconds> pushDelay;
    std::optional<std::chrono::milliseconds> devicesDelay;
    // A push reply with this status and message instead of results.
    std::optional<int> pushFailure;

    std::vector<Json> pushedBatches;     // the "operations" of each push
    std::vector<QUrlQuery> pullQueries;  // the query of each pull
    int devicesCalls = 0;
    qint64 nextId = 100;

    static Json page(Json changes, bool hasMore, const QString &serverTime);

    ScriptedServer server;

private:
    ScriptedReply _answer(const RecordedRequest &request);
};
