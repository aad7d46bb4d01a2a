#pragma once

#include "tappable.h"
#include "theme/accents.h"

#include <functional>

class IconView;
class ThemedLabel;

// A line of text drawn as large as it may be up to its font size, and
// smaller when the room runs out, so a long figure still fits its card.
// Always left to right.
class FittedText : public QWidget {
    Q_OBJECT

public:
    FittedText(const QString &text, int maximumPixelSize, QWidget *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    // The theme's text colour unless given: a signed figure may be drawn in its sign's colour.
    void setColor(const ColorRef &color);
    QColor color() const { return _color.resolve(); }
    // The size it is drawn at in its current width.
    int fittedPixelSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _font(int pixelSize) const;

    QString _text;
    int _maximumPixelSize;
    ColorRef _color = &ThemeColors::text;
};

struct StatCardOptions {
    Tone tone = Tone::Blue;
    QString icon{};
    QString label{};
    QString value{};
    QString footnote{};
    std::function<void()> onTap{};  // without it the card is not clickable
};

// A headline figure on a card with a gradient in its tone: the label with
// the icon at the end, the value, and a footnote.
class StatCard : public Tappable {
    Q_OBJECT

public:
    explicit StatCard(StatCardOptions options, QWidget *parent = nullptr);

    Tone tone() const { return _tone; }
    QString value() const;
    // A figure that changes (a list's totals as it is filtered) is set in place.
    void setValue(const QString &value);

protected:
    void paintBackground(QPainter &painter) override;

private:
    Tone _tone;
    FittedText *_value;
};
