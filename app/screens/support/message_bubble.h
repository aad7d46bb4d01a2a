#pragma once

#include "theme/accents.h"

#include <QWidget>

class ThemedLabel;

struct BubbleLook {
    ColorRef fill = &ThemeColors::soft;
    ColorRef text = &ThemeColors::text;
    int maxWidth = 460;
    // Extra room between the lines of long answers, as a percentage.
    int lineHeight = 100;
};

// One message of a conversation: an optional heading (the author), the text,
// which can be selected and copied, and an optional footnote (the time), on
// a rounded patch of its colour.
class MessageBubble : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        QString heading{};
        ColorRef headingColor = &ThemeColors::primary;
        QString body{};
        QString footnote{};
    };

    MessageBubble(Parts parts, BubbleLook look, QWidget *parent = nullptr);

    QString body() const { return _body; }
    QString heading() const { return _heading; }

    // The bubble on a row of its own, against the end edge of the reading
    // direction (the reader's own messages) or the start edge (everyone else's).
    QWidget *onRow(bool endSide);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _body;
    QString _heading;
    BubbleLook _look;
};
