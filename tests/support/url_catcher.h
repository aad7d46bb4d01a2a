#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the person's browser: records the web addresses the
// application hands to the system (QDesktopServices) while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url);
};
