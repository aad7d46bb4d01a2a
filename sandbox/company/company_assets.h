#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class Database;

struct CompanyAsset {
    QByteArray mime;
    QByteArray content;
};

// A company's logo and stamp: the images printed on its documents.
class CompanyAssets {
public:
    static constexpr qint64 maxBytes = 1024 * 1024;
    static inline const QStringList kinds = {QStringLiteral("logo"), QStringLiteral("stamp")};

    CompanyAssets(Database &database, Clock &clock) : _database(database), _clock(clock) {}

    std::optional<CompanyAsset> find(qint64 company, const QString &kind);
    void put(qint64 company, const QString &kind, const CompanyAsset &asset);
    void remove(qint64 company, const QString &kind);
    // The image as a "data:" address, so that a printed page holds it whole
    // and shows it however long after it is opened; empty when there is none.
    QString dataAddress(qint64 company, const QString &kind);

    // "image/png" or "image/jpeg" by the file's first bytes, never by its
    // name; empty for anything else.
    static QByteArray imageType(const QByteArray &content);

private:
    Database &_database;
    Clock &_clock;
};
