#pragma once

// An HTTP server on 127.0.0.1 inside the test process that answers from a
// script and records every request it receives, so request tests talk to a
// real server over a real socket.

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The address of a port on 127.0.0.1 where nothing listens: requests to it
// are refused at once, as with no network.
QString closedAddress();

struct RecordedRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;  // in the order received
    QByteArray body;

    // The value of a header, matched without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Answer only after this long; nothing means at once.
    std::optional<std::chrono::milliseconds> delay{};
    // Never answer: the request waits until the client gives up.
    bool hang = false;

    static ScriptedReply json(const QByteArray &body, int status = 200) { return {.status = status, .body = body}; }
};

class ScriptedServer : public QAbstractHttpServer {
public:
    using Script = std::function<ScriptedReply(const RecordedRequest &)>;

    ScriptedServer();

    // "http://127.0.0.1:PORT", without a trailing slash.
    QString baseUrl() const;

    // Every request is answered by `script`; by default with 200 and "{}".
    void setScript(Script script) { _script = std::move(script); }
    void setReply(ScriptedReply reply);

    QList<RecordedRequest> requests;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 _port = 0;
    Script _script;
    std::vector<std::unique_ptr<QHttpServerResponder>> _held;
};
