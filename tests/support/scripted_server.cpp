/*
 * Turns incoming requests into recorded data and scripted replies. handleRequest copies the
 * request, appends it to the public list, then asks the script for a reply based on that copy, so
 * a test sees a request even when its answer is held back or late. A reply is then kept open, sent
 * after a delay or written at once. The port is picked by the system and fixed at construction.
 */
#include "scripted_server.h"

#include <QHttpServerRequest>
#include <QTcpServer>
#include <QTimer>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    default:
        return "OTHER";
    }
}

} // namespace

QString closedAddress()
{
    QTcpServer probe;
    // The system picks a free port; the probe stops listening when it is destroyed on return.
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ScriptedServer::ScriptedServer()
{
    // handleRequest calls the script unchecked, and an empty std::function would throw there.
    setReply(ScriptedReply::json("{}"));
    _port = listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(_port != 0);
}

QString ScriptedServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

void ScriptedServer::setReply(ScriptedReply reply)
{
    _script = [reply](const RecordedRequest &) { return reply; };
}

bool ScriptedServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded{methodName(request.method()), request.url(), request.headers(), request.body()};
    requests.append(recorded);
    const ScriptedReply reply = _script(recorded);
    if (reply.hang) {
        // The member keeps the responder alive past this call with nothing written to it.
        _held.push_back(std::make_unique<QHttpServerResponder>(makeResponder(request, socket)));
        return true;
    }

    // A responder can only be moved; sharing it lets the copyable lambda carry it into the timer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    auto answer = [responder, reply] {
        responder->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        if (!reply.contentType.isEmpty())
            responder->writeHeader("Content-Type", reply.contentType);
        responder->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder->writeBody(reply.body);
    };
    // With this as the timer's context, a late answer is dropped once the server is gone.
    if (reply.delay)
        QTimer::singleShot(*reply.delay, this, answer);
    else
        answer();
    return true;
}

void ScriptedServer::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}
