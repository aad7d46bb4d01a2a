#pragma once

// What the sandbox suites share about the records they write.

#include "core/json.h"

#include <QDate>
#include <QString>
#include <QUuid>

namespace e2e {

// `prefix` and ten random characters: a name or code no other run has used.
inline QString unique(const QString &prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

inline qint64 idOf(const Json &row)
{
    return row.at("id").get<qint64>();
}

// Today as documents are dated.
inline QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace e2e
