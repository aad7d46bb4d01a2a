/*
 * Stores uploaded files in the database beside the record they belong to and hands out links that
 * open them for a limited time. The list, upload and delete routes share the owner check, which
 * ties a type to its table and permission area and confirms that the record exists in the caller's
 * company. List and upload answer through the same helper, which signs a new link for each row.
 * The files route then checks that signature instead of a sign-in.
 */
#include "records/attachment_routes.h"

#include "storage/clock.h"
#include "storage/database.h"
#include "http/fields.h"
#include "http/multipart.h"
#include "storage/record_store.h"
#include "http/router.h"
#include "http/server_address.h"
#include "auth/url_signer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlRecord>
#include <QUrl>

namespace {

// How long a link works after it was handed out: one hour. Listing the attachments again gives new
// links.
constexpr qint64 linkSeconds = 3600;

// The records files may be attached to, with their table and permission area.
struct Owner {
    const char *type;
    const char *table;
    const char *area;
};

// Adding a row here is enough to let another kind of record have files. The type is also stored as
// owner_type, so renaming one would cut its existing attachments off.
const Owner owners[] = {
    {"invoice", "invoices", "sales"},
    {"expense", "expenses", "expenses"},
    {"income", "incomes", "sales"},
    {"journal_entry", "journals", "accounting"},
};

// Null for an unknown type. The result points into the static table and so stays valid.
const Owner *ownerOf(const QString &type)
{
    for (const Owner &owner : owners)
        if (type == QLatin1String(owner.type))
            return &owner;
    return nullptr;
}

// The media type is the sandbox's own word for the extension, never what the
// upload claimed, so a file cannot pass itself off as a page of the sandbox.
QByteArray mimeOf(const QString &extension)
{
    // This table is also the list of accepted files: the upload refuses an extension that is not
    // in it. Extensions are compared in lower case, so the caller must convert them first.
    static const QList<std::pair<const char *, const char *>> types = {
        {"pdf", "application/pdf"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"webp", "image/webp"},
        {"heic", "image/heic"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"xls", "application/vnd.ms-excel"},
        {"csv", "text/csv"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"doc", "application/msword"},
        {"txt", "text/plain"},
    };
    for (const auto &[known, type] : types)
        if (extension == QLatin1String(known))
            return type;
    return {};
}

// The last part of a path only, so a name cannot point anywhere.
QString baseName(QString name)
{
    // Backslashes are turned first, so that one separator covers both path styles:
    // "C:\docs\bill.pdf" and "docs/bill.pdf" both become "bill.pdf".
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1).trimmed();
    name.remove(QChar(0));
    return name.left(200);
}

} // namespace

void AttachmentRoutes::addRoutes(Router &router)
{
    auto fileLink = [this](qint64 id) {
        // The signature covers this exact text, for example "files/7". The files route builds the
        // same text to verify it, so the two must change together.
        const QString path = QStringLiteral("files/%1").arg(id);
        QUrl url(_address.link(path));
        url.setQuery(_signer.sign(path, QDateTime::currentSecsSinceEpoch() + linkSeconds));
        return url.toString(QUrl::FullyEncoded);
    };
    auto shown = [fileLink](const QSqlRecord &row) -> Json {
        // Columns are read by position: id, name, mime, size, created_at. Both queries that feed
        // this helper must select them in that order.
        return {{"id", row.value(0).toLongLong()},
                {"name", row.value(1).toString()},
                {"mime", row.value(2).toString()},
                {"size", row.value(3).toLongLong()},
                {"created_at", row.value(4).toString()},
                {"url", fileLink(row.value(0).toLongLong())}};
    };
    // The owner record of `type` and `id`, which must exist and be readable
    // (writable when `write`).
    auto owner = [this](Call &call, const QString &type, const QString &idText, bool write) -> const Owner & {
        // Wrapping both values in Fields lets a wrong type and a wrong id be reported together.
        // The check below raises them before found or id is dereferenced.
        Fields fields(Json{{"type", type}, {"id", idText}});
        const Owner *found = ownerOf(type);
        if (!found)
            fields.fail(QStringLiteral("type"), {Msg::FieldChoice, {QStringLiteral("type")}});
        const std::optional<qint64> id = fields.integer("id", Fields::Required);
        fields.check();
        // Permission comes before the lookup, so a member without access to the area is refused
        // whether or not the record exists.
        write ? call.requireWrite(QString::fromLatin1(found->area)) : call.requireRead(QString::fromLatin1(found->area));
        if (!_records.find(call.company(), QString::fromLatin1(found->table), *id))
            throw HttpError::invalid(QStringLiteral("id"), {Msg::FieldReference, {QStringLiteral("id")}});
        return *found;
    };

    router.api("GET", QStringLiteral("attachments"), Access::Member, [this, shown, owner](Call &call) {
        const QString type = call.request.param(QStringLiteral("type"));
        const QString id = call.request.param(QStringLiteral("id"));
        // Called for its checks alone. They also ensure that the id is a number before it is
        // converted for the query.
        owner(call, type, id, false);
        Json list = Json::array();
        // The content column is left out, so listing does not load the files themselves.
        for (const QSqlRecord &row : _database.all(
                 QStringLiteral("SELECT id, name, mime, size, created_at FROM attachments"
                                " WHERE company_id = ? AND owner_type = ? AND owner_id = ? ORDER BY id"),
                 {call.company(), type, id.toLongLong()}))
            list.push_back(shown(row));
        return Response::json(list);
    });

    router.api("POST", QStringLiteral("attachments"), Access::Member, [this, shown, owner](Call &call) {
        const std::optional<QList<FormPart>> parts =
            parseMultipart(call.request.header("Content-Type"), call.request.body);
        if (!parts)
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileMissing});
        QString type;
        QString id;
        const FormPart *file = nullptr;
        // The parts may come in any order, and the last one of a name wins. A "file" part without
        // a file name is passed over. The pointer refers into parts, which must therefore live
        // until the insert.
        for (const FormPart &part : *parts) {
            if (part.name == u"type")
                type = QString::fromUtf8(part.data).trimmed();
            else if (part.name == u"id")
                id = QString::fromUtf8(part.data).trimmed();
            else if (part.name == u"file" && part.fileName)
                file = &part;
        }
        // The owner is checked before the file, so a missing permission or record is reported
        // ahead of any problem with the upload.
        owner(call, type, id, true);
        if (!file)
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileMissing});
        const QString name = baseName(*file->fileName);
        // The extension is taken from the shortened name, the one that is stored. A name of 202
        // characters ending in ".pdf" is cut to end in ".p" and is refused.
        const QByteArray mime = mimeOf(QFileInfo(name).suffix().toLower());
        if (name.isEmpty() || mime.isEmpty())
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileTypeNotAccepted});
        // A file of exactly maxBytes is accepted. The message gives the limit in mebibytes:
        // 10485760 / 1024 / 1024 = 10.
        if (file->data.size() > maxBytes)
            throw HttpError::invalid(QStringLiteral("file"), {Msg::FileTooLarge, {QString::number(maxBytes / 1024 / 1024)}});

        const QVariant attachmentId = _database.scalar(
            QStringLiteral("INSERT INTO attachments (company_id, owner_type, owner_id, name, mime, size, content, created_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            {call.company(), type, id.toLongLong(), name, QString::fromLatin1(mime), qint64(file->data.size()), file->data,
             _clock.next()});
        // The row is read back, so the answer has the same form and stored values as a later
        // listing.
        return Response::json(
            shown(*_database.one(QStringLiteral("SELECT id, name, mime, size, created_at FROM attachments WHERE id = ?"),
                                 {attachmentId})),
            201);
    });

    router.api("DELETE", QStringLiteral("attachments/{id}"), Access::Member, [this, owner](Call &call) {
        // The company is part of the condition, so another company's attachment looks the same as
        // one that does not exist.
        const std::optional<QSqlRecord> row = _database.one(
            QStringLiteral("SELECT owner_type, owner_id FROM attachments WHERE id = ? AND company_id = ?"),
            {call.id(), call.company()});
        if (!row)
            throw HttpError::recordNotFound();
        // The stored owner decides which area needs write permission; the client names only the
        // attachment.
        owner(call, row->value(0).toString(), row->value(1).toString(), true);
        _database.exec(QStringLiteral("DELETE FROM attachments WHERE id = ?"), {call.id()});
        return Response{.status = 204, .contentType = {}, .body = {}};
    });

    router.page("GET", QStringLiteral("files/{id}"), [this](Call &call) {
        // A browser following the link sends no sign-in token, so the signature and its expiry
        // decide here, before the database is read.
        if (!_signer.verify(QStringLiteral("files/%1").arg(call.captures[0]), call.request.query,
                            QDateTime::currentSecsSinceEpoch()))
            throw HttpError(403, "link_expired", {Msg::LinkExpired});
        const std::optional<QSqlRecord> row =
            _database.one(QStringLiteral("SELECT name, mime, content FROM attachments WHERE id = ?"), {call.id()});
        if (!row)
            throw HttpError::recordNotFound();
        // Percent-encoding keeps spaces, quotes and non-Latin letters out of the raw header: "my
        // bill.pdf" becomes "my%20bill.pdf", which the filename*=UTF-8'' form expects.
        const QByteArray encodedName = QUrl::toPercentEncoding(row->value(0).toString());
        // "inline" lets the browser show the file rather than download it, while the "sandbox"
        // policy keeps a shown document from running scripts or acting as part of this site.
        return Response{.status = 200,
                        .contentType = row->value(1).toString().toLatin1(),
                        .body = row->value(2).toByteArray(),
                        .headers = {{"Content-Disposition", "inline; filename*=UTF-8''" + encodedName},
                                    {"Content-Security-Policy", "sandbox"}}};
    });
}
