/*
 * Keeps one image per company and kind in the company_assets table, gives it back as stored or as
 * a "data:" address, and tells an image's type from its first bytes. Storing does not check the
 * type or the size, so a caller must do so before `put`.
 */
#include "company/company_assets.h"

#include "storage/clock.h"
#include "storage/database.h"

#include <QSqlRecord>

std::optional<CompanyAsset> CompanyAssets::find(qint64 company, const QString &kind)
{
    const std::optional<QSqlRecord> row =
        _database.one(QStringLiteral("SELECT mime, content FROM company_assets WHERE company_id = ? AND kind = ?"), {company, kind});
    if (!row)
        return std::nullopt;
    return CompanyAsset{row->value(0).toString().toLatin1(), row->value(1).toByteArray()};
}

// Inserts or replaces in one statement, which needs a unique key on company_id and kind. A
// replacement also gets a new updated_at.
void CompanyAssets::put(qint64 company, const QString &kind, const CompanyAsset &asset)
{
    _database.exec(QStringLiteral("INSERT INTO company_assets (company_id, kind, mime, content, updated_at) VALUES (?, ?, ?, ?, ?)"
                                  " ON CONFLICT (company_id, kind) DO UPDATE SET mime = excluded.mime,"
                                  " content = excluded.content, updated_at = excluded.updated_at"),
                   {company, kind, QString::fromLatin1(asset.mime), asset.content, _clock.next()});
}

void CompanyAssets::remove(qint64 company, const QString &kind)
{
    _database.exec(QStringLiteral("DELETE FROM company_assets WHERE company_id = ? AND kind = ?"), {company, kind});
}

QString CompanyAssets::dataAddress(qint64 company, const QString &kind)
{
    const std::optional<CompanyAsset> asset = find(company, kind);
    if (!asset)
        return {};
    return QStringLiteral("data:%1;base64,%2").arg(QString::fromLatin1(asset->mime), QString::fromLatin1(asset->content.toBase64()));
}

// Only the opening signature is compared, so a match does not prove that the rest of the image is
// whole.
QByteArray CompanyAssets::imageType(const QByteArray &content)
{
    if (content.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return QByteArrayLiteral("image/png");
    if (content.startsWith(QByteArrayLiteral("\xff\xd8\xff")))
        return QByteArrayLiteral("image/jpeg");
    return {};
}
