/*
 * Hands out a company's data as a zip in two steps. An authorized member first asks for a link,
 * which is signed over the export's path and an expiry time; the page route then checks that
 * signature in place of a sign-in and builds the zip in memory on the spot. The archive takes the
 * company's own record, the generic records grouped by table, and the ledger tables, each passing
 * through the same CSV writer.
 */
#include "company/company_export.h"

#include "auth/companies.h"
#include "auth/url_signer.h"
#include "http/fields.h"
#include "http/router.h"
#include "http/server_address.h"
#include "records/resource_routes.h"
#include "records/resources.h"
#include "storage/database.h"

#include <QBuffer>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

#include <stdexcept>

namespace {

// A link works for one hour after it is made.
constexpr qint64 linkSeconds = 3600;

// Tables kept apart from the generic records, with their rows of one company.
const char *const ledgerTables[] = {"postings", "stock_movements"};

// Both the signing and the checking use this path, and the page route below spells out the same
// pattern. All must change together, or issued links stop working.
QString exportPath(qint64 company)
{
    return QStringLiteral("exports/%1/company-data.zip").arg(company);
}

// RFC 4180: a field with a separator, quote or line break is quoted, its quotes doubled.
QByteArray csvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Inner quotes are doubled before the outer ones are put on: a"b becomes "a""b".
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace('"', "\"\"") + '"';
    return bytes;
}

// Null becomes an empty cell and text goes in without JSON quotes; numbers, lists and objects are
// written as JSON.
QString cellOf(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return value.is_string() ? value.get<QString>() : QString::fromStdString(value.dump());
}

// Rows of JSON as CSV, UTF-8 with a byte order mark so that spreadsheet
// programs read the Arabic and Turkish texts right; one column per member
// any row has, in the order they first appear.
QByteArray csvOf(const QList<Json> &rows)
{
    // The columns are gathered from all rows first, as rows may differ: a row with only "a" and
    // one with only "b" share the header a,b, and each leaves the other's cell empty.
    QList<std::string> columns;
    for (const Json &row : rows)
        for (const auto &[key, value] : row.items())
            if (!columns.contains(key))
                columns.append(key);
    QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF");
    QList<QByteArray> line;
    for (const std::string &column : columns)
        line.append(csvField(QString::fromStdString(column)));
    csv += line.join(',') + "\r\n";
    for (const Json &row : rows) {
        line.clear();
        for (const std::string &column : columns)
            line.append(csvField(cellOf(row.value(column, Json()))));
        csv += line.join(',') + "\r\n";
    }
    return csv;
}

// A short write counts as a failure too, so a truncated file never passes for a complete one.
void addFile(QuaZip &zip, const QString &name, const QByteArray &content)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(content) != content.size())
        throw std::runtime_error("cannot write the export archive");
    file.close();
}

} // namespace

void CompanyExport::addRoutes(Router &router)
{
    router.api("POST", QStringLiteral("company/export-link"), Access::Member, [this](Call &call) {
        // The permission is checked here, when the link is made; opening the link asks only for a
        // valid signature.
        call.requireRead(adminArea);
        const QString path = exportPath(call.company());
        QUrl url(_address.link(path));
        url.setQuery(_signer.sign(path, QDateTime::currentSecsSinceEpoch() + linkSeconds));
        return Response::json({{"url", url.toString(QUrl::FullyEncoded)}});
    });

    router.page("GET", QStringLiteral("exports/{company}/company-data.zip"), [this](Call &call) {
        const qint64 company = call.id();
        // The path is rebuilt from the company in the address, so a link signed for company 7 does
        // not verify at the address of company 8.
        if (!_signer.verify(exportPath(company), call.request.query, QDateTime::currentSecsSinceEpoch()))
            throw HttpError(403, "link_expired", {Msg::LinkExpired});
        return Response{.status = 200,
                        .contentType = "application/zip",
                        .body = archive(company),
                        .headers = {{"Content-Disposition", "attachment; filename=\"company-data.zip\""}}};
    });
}

QByteArray CompanyExport::archive(qint64 company)
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("cannot make the export archive");
    zip.setUtf8Enabled(true);

    if (const std::optional<Json> record = _companies.find(company))
        addFile(zip, QStringLiteral("company.csv"), csvOf({*record}));
    // The tables are found from the rows themselves, so one without rows for this company gets no
    // file. The ledger tables below get a file even when empty.
    for (const QSqlRecord &table :
         _database.all(QStringLiteral("SELECT DISTINCT tbl FROM records WHERE company_id = ? ORDER BY tbl"), {company})) {
        const QString name = table.value(0).toString();
        const Resource *resource = _catalog.byTable(name);
        QList<Json> rows;
        for (const QSqlRecord &row : _database.all(
                 QStringLiteral("SELECT body FROM records WHERE company_id = ? AND tbl = ? ORDER BY id"), {company, name})) {
            Json body = Json::parse(row.value(0).toString().toStdString());
            // Integrations keep their keys sealed in "secrets"; catalogue tables name theirs.
            body.erase("secrets");
            // A table in the catalogue goes through the same filter as its replies; one the
            // catalogue does not know is written as stored, less "secrets".
            rows.append(resource ? ResourceRoutes::shown(*resource, std::move(body)) : std::move(body));
        }
        addFile(zip, name + QStringLiteral(".csv"), csvOf(rows));
    }
    for (const char *table : ledgerTables) {
        QList<Json> rows;
        // The table's name is one of the constants above, never the request's.
        for (const QSqlRecord &row : _database.all(QStringLiteral("SELECT * FROM %1 WHERE company_id = ? ORDER BY rowid").arg(QLatin1String(table)), {company})) {
            Json line = Json::object();
            for (int column = 0; column < row.count(); ++column) {
                const QVariant value = row.value(column);
                // A database null stays a JSON null and ends as an empty cell; other values are
                // written as text.
                line[row.fieldName(column).toStdString()] = value.isNull() ? Json() : Json(value.toString());
            }
            rows.append(line);
        }
        addFile(zip, QString::fromLatin1(table) + QStringLiteral(".csv"), csvOf(rows));
    }
    // Closing writes the zip's directory, so the buffer is complete only after it, and an error
    // may first show here.
    zip.close();
    if (zip.getZipError() != 0)
        throw std::runtime_error("cannot finish the export archive");
    return buffer.data();
}
