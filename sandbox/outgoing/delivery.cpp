/*
 * Builds an e-mail or an HTTP request from a provider's JSON config, hands it to libcurl and waits
 * for the outcome. Both senders follow one path: take a handle with the shared time limits and
 * error buffer from newEasy(), set the transfer's own options, perform it and turn a failure into
 * text. sendMail() has mimeMessage() write the whole message first and feeds it to curl through
 * readUpload(); callGateway() fills the placeholders and sends the parameters as a query or a
 * body.
 */
#include "outgoing/delivery.h"

#include "http/fields.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Strings = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// curl calls this until it returns 0, which ends the message. Ten bytes through a four-byte buffer
// go as 4, 4, 2 and then 0, because the length is capped by what is left.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype length = std::min<qsizetype>(qsizetype(size * count), upload->data.size() - upload->offset);
    std::memcpy(buffer, upload->data.constData() + upload->offset, size_t(length));
    upload->offset += length;
    return size_t(length);
}

// Reports every byte as taken, or curl would stop with a write error. Without a callback curl
// prints the answer to standard output.
size_t ignoreAnswer(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// The error buffer must outlive the handle, as curl keeps the pointer; both callers declare it
// before the handle for that reason. The result is null when curl cannot make a handle.
Easy newEasy(const DeliveryOptions &options, char *errors)
{
    Easy easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy)
        return easy;
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, long(options.timeout.count()));
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, long(options.timeout.count()));
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, errors);
    return easy;
}

// curl does not write a detail for every error; the buffer, zeroed by the callers, is then still
// empty and the general text of the code is used.
QString failure(CURLcode code, const char *errors)
{
    return QString::fromUtf8(errors[0] != '\0' ? errors : curl_easy_strerror(code));
}

// Nothing is looked up: a name other than localhost parses as no address and counts as remote,
// even if it resolves to this machine.
bool isLoopback(const QString &host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// An RFC 2047 word for texts that are not plain ASCII, folded so that no
// word is longer than the standard allows.
QByteArray headerText(const QString &text)
{
    const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    bool ascii = true;
    for (QChar character : flat)
        ascii = ascii && character.unicode() >= 0x20 && character.unicode() < 0x7f;
    if (ascii)
        return flat.toLatin1();
    QList<QByteArray> words;
    QString chunk;
    for (QChar character : flat) {
        // 45 UTF-8 bytes make 60 base64 characters, 72 with the marks around them, where the
        // standard allows 75. Arabic letters take two bytes each, so a word closes after 22 of
        // them. A low surrogate never starts a word, which keeps a pair together.
        if ((chunk + character).toUtf8().size() > 45 && !character.isLowSurrogate()) {
            words.append("=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=");
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=");
    return words.join("\r\n ");
}

QByteArray mailbox(const QString &name, const QString &address)
{
    return name.isEmpty() ? address.toLatin1() : headerText(name) + " <" + address.toLatin1() + '>';
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QString filled(QString text, const QString &to, const QString &message, const QString &sender)
{
    // In one pass, so that a recipient or text holding "{message}" stays as it is.
    static const QRegularExpression placeholder(QStringLiteral("\\{(to|message|sender)\\}"));
    QString result;
    qsizetype last = 0;
    // Matches are found in the original text and the values go only into result, so they are not
    // searched again. Another name in braces, such as {code}, does not match and is copied as it
    // stands.
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        result += text.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        result += name == u"to" ? to : name == u"message" ? message : sender;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

QByteArray formEncoded(const Json &parameters)
{
    QList<QByteArray> pairs;
    for (const auto &[name, value] : parameters.items())
        pairs.append(QUrl::toPercentEncoding(QString::fromStdString(name)) + '=' + QUrl::toPercentEncoding(textOf(value)));
    return pairs.join('&');
}

} // namespace

bool isMailAddress(const QString &address)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s<>,;\"]+@[^@\\s<>,;\"]+\\.[^@\\s<>,;\"]+$"));
    return email.match(address).hasMatch();
}

QByteArray mimeMessage(const Mail &mail, const QDateTime &date, const QString &messageId)
{
    // The hex covers only the first 12 characters of the id: one starting with 1700 gives 31373030
    // and so on. The underscore is not in the base64 alphabet, so no encoded body line can match
    // the boundary.
    const QByteArray boundary = "=_quibelar_" + messageId.toLatin1().toHex().left(24);
    QByteArray message;
    message += "Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000\r\n";
    message += "From: " + mailbox(mail.fromName, mail.fromAddress) + "\r\n";
    message += "To: " + mail.to.toLatin1() + "\r\n";
    if (!mail.replyTo.isEmpty())
        message += "Reply-To: " + mail.replyTo.toLatin1() + "\r\n";
    message += "Subject: " + headerText(mail.subject) + "\r\n";
    message += "Message-ID: <" + messageId.toLatin1() + "@quibelar-sandbox>\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    message += base64Lines(mail.text.toUtf8());
    if (!mail.attachmentName.isEmpty()) {
        // The name stands inside quotes in two headers, so characters outside this set become _:
        // INV/12.html is sent as INV_12.html.
        const QByteArray name = QString(mail.attachmentName).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_")).toLatin1();
        message += "--" + boundary + "\r\n";
        message += "Content-Type: text/html; charset=UTF-8; name=\"" + name + "\"\r\n";
        message += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        message += "Content-Transfer-Encoding: base64\r\n\r\n";
        message += base64Lines(mail.attachment);
    }
    message += "--" + boundary + "--\r\n";
    return message;
}

std::optional<QString> sendMail(const Json &smtp, const Mail &mail, const DeliveryOptions &options)
{
    const QString host = textOf(smtp.value("host", Json()));
    const bool ssl = smtp.value("encryption", Json("tls")) == "ssl";
    // A port that is missing or saved as text gives way to the usual one: 465 for ssl, 587
    // otherwise.
    const qint64 port = smtp.value("port", Json()).is_number_integer() ? smtp["port"].get<qint64>() : (ssl ? 465 : 587);
    // Brackets keep the colons of an IPv6 address apart from the one before the port: ::1 becomes
    // [::1].
    const QString hostPart = QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host + u']' : host;
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"), hostPart).arg(port).toUtf8();

    // Addresses come from the company's records as typed: one that could
    // smuggle in a header or a command is not sent to.
    for (const QString &address : {mail.fromAddress, mail.to})
        if (!isMailAddress(address))
            return QStringLiteral("%1 is not a valid e-mail address").arg(address.simplified());
    if (!mail.replyTo.isEmpty() && !isMailAddress(mail.replyTo))
        return QStringLiteral("%1 is not a valid e-mail address").arg(mail.replyTo.simplified());

    char errors[CURL_ERROR_SIZE] = {};
    Easy easy = newEasy(options, errors);
    if (!easy)
        return QStringLiteral("cannot start the mail client");
    CURL *handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    const bool plainAllowed = !ssl && options.plainMailOnLoopback && isLoopback(host);
    // CURLUSESSL_ALL fails the transfer when the server offers no TLS, before the password or the
    // message goes out; CURLUSESSL_TRY carries on in plain text.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    const QByteArray username = textOf(smtp.value("username", Json())).toUtf8();
    const QByteArray password = textOf(smtp.value("password", Json())).toUtf8();
    if (!username.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, username.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray from = '<' + mail.fromAddress.toUtf8() + '>';
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray to = '<' + mail.to.toUtf8() + '>';
    // curl copies strings such as the URL but only points at this list and at upload below, so
    // both must live until the transfer is done.
    Strings recipients(curl_slist_append(nullptr, to.constData()), &curl_slist_free_all);
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    Upload upload{mimeMessage(mail, QDateTime::currentDateTimeUtc(), QString::number(QDateTime::currentMSecsSinceEpoch()) + u'.' + QString::number(qHash(mail.to)))};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        return failure(code, errors);
    return std::nullopt;
}

Json gatewayParameters(const Json &gateway, const QString &to, const QString &message)
{
    const QString sender = textOf(gateway.value("sender", Json()));
    Json parameters = Json::object();
    const Json given = gateway.value("params", Json::object());
    for (const auto &[name, value] : given.items())
        parameters[name] = filled(textOf(value), to, message, sender);
    return parameters;
}

std::optional<QString> callGateway(const Json &gateway, const QString &to, const QString &message,
                                   const DeliveryOptions &options)
{
    const Json parameters = gatewayParameters(gateway, to, message);
    QByteArray url = QUrl(textOf(gateway.value("url", Json()))).toEncoded();
    // Other values fall to the defaults: any method but "GET" is a POST, and any body kind but
    // "form" is JSON.
    const bool get = gateway.value("method", Json("POST")) == "GET";
    const bool json = gateway.value("as", Json("json")) != "form";

    char errors[CURL_ERROR_SIZE] = {};
    Easy easy = newEasy(options, errors);
    if (!easy)
        return QStringLiteral("cannot start the HTTP client");
    CURL *handle = easy.get();
    // Only the web: a saved address cannot make the sandbox open a file or another protocol.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; its 3xx status then counts as a failure below.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &ignoreAnswer);
    QByteArray body;
    Strings headers(nullptr, &curl_slist_free_all);
    if (get) {
        // A saved URL may carry its own query: one ending in /send?key=1 goes on with &, one
        // ending in /send with ?.
        if (!parameters.empty())
            url += (url.contains('?') ? '&' : '?') + formEncoded(parameters);
    } else {
        body = json ? QByteArray::fromStdString(parameters.dump()) : formEncoded(parameters);
        headers.reset(curl_slist_append(nullptr, json ? "Content-Type: application/json" : "Content-Type: application/x-www-form-urlencoded"));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        // The size is given so that curl does not measure the body up to its first zero byte. The
        // body itself is not copied, so it has to outlive the transfer.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        return failure(code, errors);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // For curl an HTTP error such as 404 is still a completed transfer, so the status has to be
    // tested separately.
    if (status < 200 || status >= 300)
        return QStringLiteral("the gateway answered with HTTP status %1").arg(status);
    return std::nullopt;
}
