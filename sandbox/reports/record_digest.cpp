#include "reports/record_digest.h"

#include "storage/database.h"

namespace {

// Rows read in one statement: their elements come with them, so a long first
// read holds this many rows' worth of values at a time, not the whole table's.
constexpr qint64 pageRows = 5000;

// The statement's text depends only on how many members the shape has; the
// paths themselves are bound values.
QString digestSql(const DigestShape &shape)
{
    QString sql = QStringLiteral("SELECT r.id, r.updated_at");
    for (qsizetype index = 0; index < shape.members.size(); ++index)
        sql += QStringLiteral(", json_extract(r.body, ?)");
    if (shape.list.isEmpty())
        return sql + QStringLiteral(", NULL FROM (SELECT id, updated_at, body FROM records"
                                    " WHERE company_id = ? AND tbl = ? AND updated_at > ? ORDER BY updated_at LIMIT ?) r");
    sql += QStringLiteral(", l.key");
    for (qsizetype index = 0; index < shape.elementMembers.size(); ++index)
        sql += QStringLiteral(", json_extract(l.value, ?)");
    return sql + QStringLiteral(" FROM (SELECT id, updated_at, body FROM records"
                                " WHERE company_id = ? AND tbl = ? AND updated_at > ? ORDER BY updated_at LIMIT ?) r"
                                " LEFT JOIN json_each(r.body, ?) l");
}

} // namespace

bool DigestRow::hasElement() const
{
    return !_record.value(int(2 + _members)).isNull();
}

Decimal DigestRow::_decimal(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return Decimal::fromDouble(value.toDouble()).value_or(Decimal());
    // Whole numbers, and amounts stored as text.
    return Decimal::parse(value.toString().toStdString()).value_or(Decimal());
}

qint64 DigestRow::_milli(const QVariant &value)
{
    // Stored amounts are rounded to cents, far within a double's exact digits.
    return qRound64(value.toDouble() * 1000);
}

std::optional<qint64> DigestRow::_id(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok && !value.isNull() ? std::optional<qint64>(id) : std::nullopt;
}

DigestReader::DigestReader(Database &database, DigestShape shape)
    : _database(database), _shape(std::move(shape)), _sql(digestSql(_shape))
{
}

QString DigestReader::readSince(qint64 company, const QString &stamp,
                                const std::function<void(qint64 id, const DigestRow &)> &take)
{
    QString newest = stamp;
    for (qint64 rowsRead = pageRows; rowsRead == pageRows;) {
        QVariantList values;
        for (const QString &member : _shape.members)
            values.append(member);
        for (const QString &member : _shape.elementMembers)
            values.append(member);
        // Every stamp sorts after the empty text; a null one would be SQL NULL.
        values << company << _shape.table << (newest.isEmpty() ? QStringLiteral("") : newest) << pageRows;
        if (!_shape.list.isEmpty())
            values.append(_shape.list);
        QSet<qint64> ids;
        for (const QSqlRecord &record : _database.all(_sql, values)) {
            const qint64 id = record.value(0).toLongLong();
            ids.insert(id);
            newest = std::max(newest, record.value(1).toString());
            take(id, DigestRow(record, _shape.members.size()));
        }
        rowsRead = ids.size();
    }
    return newest;
}

qint64 DigestReader::count(qint64 company)
{
    return _database.scalar(QStringLiteral("SELECT COUNT(*) FROM records WHERE company_id = ? AND tbl = ?"),
                            {company, _shape.table})
        .toLongLong();
}
