#pragma once

// Scratch files for the store's fuzz targets: one folder per process, in
// memory where the system offers it, rewritten for every input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

inline QString scratchPath(const QString &name)
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path = base + QStringLiteral("/quibelar-fuzz-%1").arg(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder + u'/' + name;
}

inline void writeScratch(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        abort();
}

// Everything the store holds, for comparing two openings.
template <typename Db>
QByteArray contentOf(const Db &db)
{
    QByteArray all;
    for (const QString &store : db.storeNames())
        db.forEachRaw(store, [&](const QString &key, std::string_view value) {
            all += store.toUtf8() + '\0' + key.toUtf8() + '\0' + QByteArray(value.data(), qsizetype(value.size())) + '\n';
        });
    return all;
}
