#include "ui.h"

#include "theme/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

ThemedLabel *wrappingLabel(const QString &text)
{
    auto *label = new ThemedLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

ThemedLabel::ThemedLabel(const QString &text, TextStyle style, QWidget *parent)
    : QLabel(text, parent), _style(std::move(style))
{
    _restyle();
    _anchor();
}

void ThemedLabel::setAlignment(Qt::Alignment alignment)
{
    _alignment = alignment;
    _anchor();
}

void ThemedLabel::_anchor()
{
    Qt::Alignment horizontal = _alignment & Qt::AlignHorizontal_Mask;
    if (!(_alignment & Qt::AlignAbsolute) && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight)) {
        const bool towardsLeft = (horizontal == Qt::AlignLeft) == (layoutDirection() == Qt::LeftToRight);
        horizontal = Qt::AlignAbsolute | (towardsLeft ? Qt::AlignLeft : Qt::AlignRight);
    }
    QLabel::setAlignment(horizontal | (_alignment & Qt::AlignVertical_Mask));
}

void ThemedLabel::setTextStyle(const TextStyle &style)
{
    _style = style;
    _restyle();
}

void ThemedLabel::setElided(bool elided)
{
    _elided = elided;
    if (elided)
        setWordWrap(false);
    updateGeometry();
    update();
}

QSize ThemedLabel::minimumSizeHint() const
{
    if (!_elided)
        return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3 + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ThemedLabel::_restyle()
{
    // The widget's own sheet wins over the application's, whatever the
    // selectors; it is written again only when it changes, because setting it
    // sends the very style change event that leads here.
    const QString sheet = QStringLiteral("color: %1; font-family: \"%2\"; font-size: %3px; font-weight: %4;")
                              .arg(cssColor(_style.color.resolve()),
                                   _style.headline ? ThemeFonts::headline : ThemeFonts::body)
                              .arg(_style.size)
                              .arg(_style.weight);
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void ThemedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        _restyle();
    else if (event->type() == QEvent::LayoutDirectionChange)
        _anchor();
    QLabel::changeEvent(event);
}

namespace {

// The direction of the first strong character outside isolates, as the
// bidirectional algorithm finds a paragraph's; nothing for a text of figures,
// codes in isolates and marks only ("⁦2026-12-01⁩ · ⁦INV-118⁩").
std::optional<Qt::LayoutDirection> strongDirection(const QString &text)
{
    int isolates = 0;
    for (const QChar character : text) {
        switch (character.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(0, isolates - 1);
            break;
        case QChar::DirL:
            if (isolates == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

void ThemedLabel::paintEvent(QPaintEvent *event)
{
    // The text's own direction orders its words (an English sentence keeps
    // its full stop at its end in an Arabic screen); a text with no letters of
    // its own (dates and numbers joined by marks) takes the interface's, so in
    // Arabic its first part is on the right. QLabel gives a wrapped text the
    // widget's direction and a bare one the text's: plain labels are drawn
    // here. Rich and selectable texts are QLabel's.
    const std::optional<Qt::LayoutDirection> own = strongDirection(text());
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    if (!_elided && (text().isEmpty() || !plain || buddy() || textInteractionFlags() != Qt::NoTextInteraction)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = _elided ? fontMetrics().elidedText(text(), Qt::ElideRight, area.width()) : text();
    if (_elided)
        setToolTip(shown == text() ? QString() : text());
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()));
    option.setTextDirection(own.value_or(layoutDirection()));
    option.setWrapMode(!_elided && wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(QRectF(area), shown, option);
}

IconView::IconView(const QString &name, int size, ColorRef color, QWidget *parent)
    : QWidget(parent), _name(name), _color(color)
{
    setFixedSize(size, size);
}

void IconView::setColor(const ColorRef &color)
{
    _color = color;
    update();
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = _color.resolve();
    if (!isEnabled())
        color = tint(color, 0.38);
    Icons::paint(painter, rect(), _name, color, layoutDirection());
}

bool focusFirstIn(QWidget *container)
{
    for (QWidget *candidate = container->nextInFocusChain(); candidate != container;
         candidate = candidate->nextInFocusChain()) {
        if (container->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisibleTo(container) && candidate->isEnabled()) {
            candidate->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

QScrollArea *columnScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

void popUpBelow(const QWidget *anchor, QMenu *menu)
{
    const bool rightToLeft = anchor->layoutDirection() == Qt::RightToLeft;
    QPoint at = anchor->mapToGlobal(rightToLeft ? anchor->rect().bottomRight() : anchor->rect().bottomLeft());
    if (rightToLeft)
        at.rx() -= menu->sizeHint().width() - 1;
    menu->popup(at);
}

QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(Icons::icon(icon, &ThemeColors::text));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

IconTile::IconTile(const QString &icon, int size, ColorRef color, QWidget *parent)
    : QWidget(parent), _icon(icon), _color(color)
{
    setFixedSize(size, size);
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = _color.resolve();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(color, 0.10));
    const qreal radius = width() * 0.28;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    QRectF glyph(0, 0, width() / 2.0, height() / 2.0);
    glyph.moveCenter(QRectF(rect()).center());
    Icons::paint(painter, glyph, _icon, color, layoutDirection());
}

SectionTitle::SectionTitle(const QString &text, QWidget *parent)
    : ThemedLabel(text, {.size = ThemeFonts::headlineSizes[3], .weight = 700, .headline = true}, parent)
{
    setWordWrap(true);
}

Sub::Sub(const QString &text, QWidget *parent) : ThemedLabel(text, {.color = &ThemeColors::muted}, parent)
{
    setElided(true);
}

Amount::Amount(const QString &text, ColorRef color, int size, QWidget *parent)
    : ThemedLabel(ltr(text), {.color = color, .size = size, .weight = 700}, parent)
{
    setAccessibleName(text);
}

InfoItem::InfoItem(const QString &label, const QString &value, QWidget *parent)
    : InfoItem(label, wrappingLabel(value), parent)
{
}

InfoItem::InfoItem(const QString &label, QWidget *value, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new ThemedLabel(label, {.color = &ThemeColors::muted, .size = 12}, this));
    column->addWidget(value);
    // In a grid row taller than itself the value stays under its label.
    column->addStretch();
}

QString dateCellText(const QString &date)
{
    return date.isEmpty() ? QStringLiteral("—") : date.left(10);
}

DateCell::DateCell(const QString &date, const QString &note, QWidget *parent) : QWidget(parent)
{
    const bool marked = !note.isEmpty();
    const ColorRef color = marked ? ColorRef(&ThemeColors::error) : ColorRef(&ThemeColors::text);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(new IconView(QStringLiteral("calendar_today"), 14,
                                 marked ? ColorRef(&ThemeColors::error) : ColorRef(&ThemeColors::muted), this));
    _date = new ThemedLabel(ltr(dateCellText(date)), {.color = color}, this);
    line->addWidget(_date);
    line->addStretch();
    column->addLayout(line);
    if (marked)
        column->addWidget(new ThemedLabel(note, {.color = &ThemeColors::error, .size = 11}, this));
}

QString DateCell::text() const
{
    // Without the isolate marks: what a person reads.
    return _date->text().mid(1).chopped(1);
}

EmptyState::EmptyState(const QString &icon, const QString &text, QWidget *parent)
    : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(16, 32, 16, 32);
    _layout->setSpacing(12);
    _layout->setAlignment(Qt::AlignCenter);
    _icon = new IconView(icon, 56, &ThemeColors::muted, this);
    _text = new ThemedLabel(text.isEmpty() ? tr("Nothing here yet") : text, {.color = &ThemeColors::muted}, this);
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    _layout->addWidget(_icon, 0, Qt::AlignHCenter);
    _layout->addWidget(_text);
}

QString EmptyState::text() const
{
    return _text->text();
}

QString EmptyState::icon() const
{
    return _icon->name();
}

void EmptyState::addButton(QWidget *button)
{
    _layout->addWidget(button, 0, Qt::AlignHCenter);
}

QWidget *captioned(const QString &caption, QWidget *input)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new ThemedLabel(caption, {.color = &ThemeColors::muted, .size = 12}));
    column->addWidget(input);
    return holder;
}
