#pragma once

// The small pieces every screen is built from: themed text, icons, tiles,
// labelled values, dates and empty states.

#include "core/format.h"
#include "theme/accents.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

struct TextStyle {
    ColorRef color = &ThemeColors::text;
    int size = ThemeFonts::bodySize;
    int weight = 400;
    bool headline = false;  // the headline family instead of the body family
};

// A label whose colour and font come from a TextStyle, restyled in place when
// the theme changes. Its text keeps to the start (or end) edge of the
// interface's direction whatever the language of the text itself, so a Latin
// name in an Arabic table sits where an Arabic one would; QLabel on its own
// aligns each text by its own direction. Elided labels keep to one line and
// end in an ellipsis; the full text is then their tooltip.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ThemedLabel(const QString &text = {}, TextStyle style = {}, QWidget *parent = nullptr);

    void setTextStyle(const TextStyle &style);
    // Leading and trailing (and Qt::AlignLeft and Qt::AlignRight without
    // Qt::AlignAbsolute) follow the interface's direction.
    void setAlignment(Qt::Alignment alignment);
    void setElided(bool elided);
    bool elided() const { return _elided; }
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _restyle();
    void _anchor();

    TextStyle _style;
    Qt::Alignment _alignment = Qt::AlignLeading | Qt::AlignVCenter;
    bool _elided = false;
};

// A Material icon drawn in a colour of the theme, mirrored with the layout
// when it points along the reading direction.
class IconView : public QWidget {
    Q_OBJECT

public:
    IconView(const QString &name, int size, ColorRef color = &ThemeColors::muted, QWidget *parent = nullptr);

    QString name() const { return _name; }
    void setColor(const ColorRef &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _name;
    ColorRef _color;
};

// Gives the keyboard focus to the first widget inside `container` that takes
// it from the Tab key; false when there is none.
bool focusFirstIn(QWidget *container);

// A frameless area that scrolls its content vertically only, over the
// background of whatever holds it.
QScrollArea *columnScroll(QWidget *parent = nullptr);

// Opens `menu` below `anchor`, from its start edge. Buttons open their menus
// this way rather than with setMenu, whose arrow the style draws on the
// button's frame.
void popUpBelow(const QWidget *anchor, QMenu *menu);

// A flat button showing only an icon; its tooltip is its accessible name.
QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent = nullptr);

// A square with rounded corners on a 10 % tint of its colour, with the icon at
// half its size.
class IconTile : public QWidget {
    Q_OBJECT

public:
    IconTile(const QString &icon, int size = 38, ColorRef color = &ThemeColors::primary, QWidget *parent = nullptr);

    QString icon() const { return _icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _icon;
    ColorRef _color;
};

// A section heading.
class SectionTitle : public ThemedLabel {
    Q_OBJECT

public:
    explicit SectionTitle(const QString &text, QWidget *parent = nullptr);
};

// Secondary text: muted, one line, ellipsis.
class Sub : public ThemedLabel {
    Q_OBJECT

public:
    explicit Sub(const QString &text, QWidget *parent = nullptr);
};

// A figure in bold, always left to right.
class Amount : public ThemedLabel {
    Q_OBJECT

public:
    explicit Amount(const QString &text, ColorRef color = &ThemeColors::text, int size = ThemeFonts::bodySize,
                    QWidget *parent = nullptr);
};

// A small muted label over a value.
class InfoItem : public QWidget {
    Q_OBJECT

public:
    InfoItem(const QString &label, const QString &value, QWidget *parent = nullptr);
    InfoItem(const QString &label, QWidget *value, QWidget *parent = nullptr);
};

// An input with its caption above it, muted and small, as forms and the
// lines of documents show a figure's box.
QWidget *captioned(const QString &caption, QWidget *input);

// "—" when the date is absent or empty, else its first 10 characters: the
// calendar date of an ISO date-time.
QString dateCellText(const QString &date);

// A date after a small calendar icon, left to right. With a note (such as
// "Overdue") the date turns red and the note follows below it.
class DateCell : public QWidget {
    Q_OBJECT

public:
    explicit DateCell(const QString &date, const QString &note = {}, QWidget *parent = nullptr);

    QString text() const;

private:
    ThemedLabel *_date;
};

// A large icon and a text, centred, for lists with nothing in them and for
// failures; a button may follow below.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    explicit EmptyState(const QString &icon = QStringLiteral("inbox"), const QString &text = {},
                        QWidget *parent = nullptr);

    QString text() const;
    QString icon() const;
    void addButton(QWidget *button);

private:
    QVBoxLayout *_layout;
    IconView *_icon;
    ThemedLabel *_text;
};
