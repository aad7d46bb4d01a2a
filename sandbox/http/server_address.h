#pragma once

#include <QString>

// The address the sandbox answers on, known once it listens; links that a
// browser opens are built from it.
struct ServerAddress {
    QString base;  // "http://127.0.0.1:PORT"

    QString link(const QString &path) const { return base + u'/' + path; }
};
