#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    std::optional<QString> fileName;  // present for file parts
    QByteArray data;
};

// The parts of a multipart/form-data body; nothing when the body is not one
// (wrong content type, no boundary, or a body that does not follow it).
std::optional<QList<FormPart>> parseMultipart(const QByteArray &contentType, const QByteArray &body);
