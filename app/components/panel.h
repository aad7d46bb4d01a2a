#pragma once

#include "theme/accents.h"

#include <QFrame>
#include <QMargins>

class Sub;

struct PanelOptions {
    QString icon{};
    QString title{};
    QString subtitle{};
    QWidget *trailing = nullptr;
    QWidget *child = nullptr;
    QMargins padding{16, 16, 16, 16};  // around the child
    ColorRef color = &ThemeColors::primary;
};

// A card with a header row (icon tile, title, subtitle, a trailing control),
// a divider, then its content.
class Panel : public QFrame {
    Q_OBJECT

public:
    explicit Panel(PanelOptions options, QWidget *parent = nullptr);

    // Changes a subtitle the panel was built with.
    void setSubtitle(const QString &subtitle);

private:
    Sub *_subtitle = nullptr;
};
