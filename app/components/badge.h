#pragma once

#include "theme/accents.h"

#include <QWidget>

struct BadgeLook {
    double fillOpacity = 0.10;
    double borderOpacity = 0;  // no outline at 0
    int textSize = 12;
    int weight = 600;
    bool leftToRight = false;  // figures and codes
    bool roundEnds = true;     // else small corners, as a tag
};

// A short text in a colour on a tint of that colour, optionally with an icon
// after the text. Colours are looked up when drawn, so it follows the theme.
class Badge : public QWidget {
    Q_OBJECT

public:
    Badge(const QString &text, ColorRef color, BadgeLook look = {}, const QString &icon = {},
          QWidget *parent = nullptr);

    QString text() const { return _text; }
    QColor color() const { return _color.resolve(); }
    QString icon() const { return _icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _font() const;

    QString _text;
    ColorRef _color;
    BadgeLook _look;
    QString _icon;
};

// A small label in a colour (the primary colour unless given) on a 10 % tint
// with a 28 % outline; the icon follows the text.
class SoftBadge : public Badge {
    Q_OBJECT

public:
    explicit SoftBadge(const QString &text, ColorRef color = &ThemeColors::primary, const QString &icon = {},
                       QWidget *parent = nullptr);
};

// A document number in a small tag in the primary colour, left to right.
class NumberTag : public Badge {
    Q_OBJECT

public:
    explicit NumberTag(const QString &text, QWidget *parent = nullptr);
};
