/*
 * Follows the bytes of a connection by peeking, so they stay in the socket for the parser unless a
 * request is refused. Each readyRead runs a loop that alternates between collecting a head and
 * counting down its body; a finished head is scanned for its length, which sets the count or leads
 * to a refusal. Refused is final, and later bytes are dropped. A single-shot timer runs beside
 * this and aborts the connection unless working() stops it or answered() or written bytes restart
 * it.
 */
#include "http/connection_guard.h"

#include "http/http.h"

#include <QTcpSocket>

namespace {

// Where the blank line that ends a head begins, or -1. The HTTP parser takes
// a bare LF for CRLF, so both spellings end a head.
qsizetype headEnd(const QByteArray &bytes, qsizetype &terminatorLength)
{
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    // The earlier blank line wins: in "A\n\nB\r\n\r\n" lf is 1 and crlf is 4, so the head ends at
    // 1 and the rest belongs to what follows.
    if (lf >= 0 && (crlf < 0 || lf < crlf)) {
        terminatorLength = 2;
        return lf;
    }
    terminatorLength = 4;
    return crlf;
}

struct Head {
    std::optional<qint64> contentLength;  // nothing when absent
    bool lengthUnreadable = false;
    bool chunked = false;
    bool multipart = false;
    QByteArray acceptLanguage;
};

Head readHead(QByteArrayView head)
{
    Head result;
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    // Index 0 is the request line. Splitting at '\n' leaves a '\r' on CRLF lines, which trimmed()
    // takes off the value.
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray &line = lines[index];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            // toLongLong also accepts a sign, as in "+5", so the digits are checked separately.
            const bool digits = !value.isEmpty() && std::all_of(value.cbegin(), value.cend(), [](char c) {
                return c >= '0' && c <= '9';
            });
            // Repeating the same length is accepted, but 5 followed by 6 is not, and the flag is
            // never cleared again.
            if (!ok || !digits || (result.contentLength && *result.contentLength != length))
                result.lengthUnreadable = true;
            else
                result.contentLength = length;
        } else if (name == "transfer-encoding") {
            // Whatever its value, this header means that Content-Length no longer tells the guard
            // where the body ends.
            result.chunked = true;
        } else if (name == "content-type") {
            result.multipart = value.toLower().startsWith("multipart/");
        } else if (name == "accept-language") {
            result.acceptLanguage = value;
        }
    }
    return result;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits)
    : QObject(socket), _socket(socket), _limits(limits)
{
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::_inspect);
    // A long answer to a slow reader is progress, not idleness.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { _deadline.start(); });
    _deadline.setSingleShot(true);
    _deadline.setInterval(_limits.requestTimeout);
    connect(&_deadline, &QTimer::timeout, this, &ConnectionGuard::_expire);
    _deadline.start();
}

void ConnectionGuard::working()
{
    _deadline.stop();
}

void ConnectionGuard::answered()
{
    _deadline.start();
}

void ConnectionGuard::_inspect()
{
    if (_state == State::Refused) {
        _socket->readAll();   // whatever still comes is dropped unread
        return;
    }
    const QByteArray bytes = _socket->peek(_socket->bytesAvailable());
    QByteArrayView rest(bytes);
    while (!rest.isEmpty() && _state != State::Refused) {
        if (_state == State::Body) {
            const qint64 taken = std::min<qint64>(_bodyLeft, rest.size());
            // One chunk may hold the end of a body and the next head, so the loop goes on with
            // what is left.
            _bodyLeft -= taken;
            rest = rest.sliced(taken);
            if (_bodyLeft == 0)
                _state = State::Head;
            continue;
        }
        const qsizetype before = _head.size();
        // The buffer holds at most headBytes plus four bytes for the terminator. An unfinished
        // head above headBytes has already been refused, so there is always room for at least four
        // new bytes.
        _head.append(rest.first(std::min<qsizetype>(rest.size(), _limits.headBytes + 4 - before)));
        qsizetype terminator = 0;
        const qsizetype end = headEnd(_head, terminator);
        if (end < 0) {
            // Accept-Language has not been read yet, hence the fixed English.
            if (_head.size() > _limits.headBytes)
                _refuse(HttpError(431, "head_too_large", {Msg::HeadTooLarge}), Lang::En);
            return;
        }
        // Earlier chunks already supplied `before` bytes of the head. With 10 collected, a head
        // ending at 12 and a terminator of 4, only 6 bytes of this chunk are consumed.
        const qsizetype consumed = end + terminator - before;
        _scanHead(QByteArrayView(_head).first(end));
        _head.clear();
        rest = rest.sliced(consumed);
    }
}

void ConnectionGuard::_scanHead(QByteArrayView bytes)
{
    // Blank lines between requests are allowed before a request line.
    while (bytes.startsWith("\r\n") || bytes.startsWith("\n"))
        bytes = bytes.sliced(bytes.startsWith("\r\n") ? 2 : 1);
    const Head head = readHead(bytes);
    const Lang lang = langFromHeader(head.acceptLanguage);
    if (head.chunked || head.lengthUnreadable) {
        _refuse(HttpError(411, "length_required", {Msg::LengthRequired}), lang);
        return;
    }
    const qint64 limit = head.multipart ? _limits.uploadBodyBytes : _limits.jsonBodyBytes;
    const qint64 length = head.contentLength.value_or(0);
    // A length equal to the limit passes. The message names the limit in KiB, 4096 for the default
    // JSON limit.
    if (length > limit) {
        _refuse(HttpError(413, "body_too_large", {Msg::BodyTooLarge, {QString::number(limit / 1024)}}), lang);
        return;
    }
    _bodyLeft = length;
    _state = length > 0 ? State::Body : State::Head;
}

void ConnectionGuard::_refuse(const HttpError &error, Lang lang)
{
    // Set before the socket is touched: it ends the loop in _inspect and makes it drop whatever
    // arrives until the connection closes.
    _state = State::Refused;
    Response answer = Response::json(error.body(lang), error.status);
    answer.headers.append({QByteArray("Connection"), QByteArray("close")});
    // The parser must not see the refused request; the client gets a moment
    // to read the answer before the connection closes.
    _socket->readAll();
    _socket->write(answer.toHttp());
    _socket->disconnectFromHost();
}

void ConnectionGuard::_expire()
{
    // Unlike disconnectFromHost(), abort() closes at once and discards unsent output.
    _state = State::Refused;
    _socket->abort();
}

GuardedTcpServer::GuardedTcpServer(const ConnectionLimits &limits, QObject *parent) : QTcpServer(parent), _limits(limits) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The guard must exist before the socket is handed out, because Qt runs slots in the order
    // they were connected. The socket owns it, so no pointer is kept.
    new ConnectionGuard(socket, _limits);
    addPendingConnection(socket);
}
