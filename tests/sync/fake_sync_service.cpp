/*
 * Routes requests by path to a devices, push or pull answer and gives 404 for the rest. The
 * constructor installs the routing as the server's script, so a test that sets its own script on
 * the server bypasses the hooks, queues and records here. Test hooks run inside the request,
 * before its reply is built.
 */
#include "fake_sync_service.h"

#include <QUrlQuery>

FakeSyncService::FakeSyncService()
{
    pushResult = [this](const Json &operation) {
        return Json{{"uuid", operation["uuid"]}, {"status", "ok"}, {"id", nextId++}};
    };
    server.setScript([this](const RecordedRequest &request) { return _answer(request); });
}

Json FakeSyncService::page(Json changes, bool hasMore, const QString &serverTime)
{
    return {{"changes", std::move(changes)}, {"has_more", hasMore}, {"server_time", serverTime}};
}

ScriptedReply FakeSyncService::_answer(const RecordedRequest &request)
{
    if (onRequest)
        onRequest(request);
    const QString path = request.url.path();
    if (path == u"/api/v1/sync/devices") {
        ++devicesCalls;
        return {.status = 200, .body = "{}", .delay = devicesDelay};
    }
    if (path == u"/api/v1/sync/push") {
        const Json body = Json::parse(request.body.toStdString());
        // Recorded before the failure and delay settings apply, so a refused or late push counts
        // as well.
        pushedBatches.push_back(body["operations"]);
        if (pushFailure)
            return {.status = *pushFailure, .body = R"({"message":"The books are closed."})", .delay = pushDelay};
        Json results = Json::array();
        for (const Json &operation : body["operations"]) {
            Json result = pushResult(operation);
            // A null result leaves the operation out of the reply, as if the service had skipped
            // it.
            if (!result.is_null())
                results.push_back(std::move(result));
        }
        return {.status = 200, .body = json::encode(Json{{"results", results}}), .delay = pushDelay};
    }
    if (path == u"/api/v1/sync/pull") {
        pullQueries.push_back(QUrlQuery(request.url));
        Json reply = page(Json::object(), false, QStringLiteral("2026-12-01T10:00:00.000Z"));
        // Looking up an unknown company adds an empty queue, which then falls back to the shared
        // one.
        std::deque<Json> &forCompany = companyPullReplies[request.header("X-Company")];
        std::deque<Json> &queue = forCompany.empty() ? pullReplies : forCompany;
        if (!queue.empty()) {
            reply = std::move(queue.front());
            queue.pop_front();
        }
        return {.status = 200, .body = json::encode(reply)};
    }
    return {.status = 404, .body = R"({"message":"Not found."})"};
}
