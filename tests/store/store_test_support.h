#pragma once

// Helpers shared by the store suites: file bytes in and out, and readable
// QCOMPARE messages for Json values.

#include "core/json.h"

#include <QFile>
#include <QTest>
// QtTest's qfloat16 overload of qCompare makes nlohmann::json's conversion
// templates look at qfloat16, which must therefore be complete.
#include <QtCore/qfloat16.h>

namespace QTest {
template <>
inline char *toString(const Json &value)
{
    return qstrdup(json::encode(value).constData());
}
} // namespace QTest

namespace store_test {

// The header line of every store file.
inline const QByteArray header = R"({"version":1,"quibelar_store":1})" "\n";

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace store_test
