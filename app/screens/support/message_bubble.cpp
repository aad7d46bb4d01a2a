/*
 * Builds a bubble as a column of labels and paints the rounded patch behind them. The constructor
 * sets the labels up once from the parts and the look; the fill is resolved at each paint. onRow()
 * then places the finished bubble in a row, which becomes its parent.
 */
#include "message_bubble.h"

#include "components/ui.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

MessageBubble::MessageBubble(Parts parts, BubbleLook look, QWidget *parent)
    : QWidget(parent), _body(parts.body), _heading(parts.heading), _look(look)
{
    setMaximumWidth(look.maxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(3);
    if (!parts.heading.isEmpty()) {
        auto *heading = new ThemedLabel(parts.heading, {.color = parts.headingColor, .size = 12, .weight = 700});
        heading->setObjectName(QStringLiteral("heading"));
        column->addWidget(heading);
    }
    auto *body = new ThemedLabel({}, {.color = look.text});
    body->setObjectName(QStringLiteral("body"));
    body->setWordWrap(true);
    // Plain text cannot carry a line height, hence the rich text. The body is escaped before its
    // newlines become line breaks; the other way round the breaks would be escaped too. It is also
    // filled in last, so a "%1" typed in a message stays as it is.
    if (look.lineHeight != 100) {
        body->setTextFormat(Qt::RichText);
        // Rich text takes the widget's direction; a message keeps its own.
        body->setText(QStringLiteral("<div dir=\"%1\" style=\"line-height:%2%\">%3</div>")
                          .arg(parts.body.isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr"))
                          .arg(look.lineHeight)
                          .arg(parts.body.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    } else {
        body->setTextFormat(Qt::PlainText);
        body->setText(parts.body);
    }
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body->setAccessibleName(parts.body);
    column->addWidget(body);
    if (!parts.footnote.isEmpty()) {
        auto *footnote = new ThemedLabel(ltr(parts.footnote), {.color = look.text, .size = 12});
        footnote->setObjectName(QStringLiteral("time"));
        footnote->setAlignment(Qt::AlignTrailing);
        column->addWidget(footnote);
    }
}

QWidget *MessageBubble::onRow(bool endSide)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and pushes the bubble to the other side. The box layout
    // mirrors itself in a right-to-left interface.
    if (endSide)
        line->addStretch(1);
    line->addWidget(this);
    if (!endSide)
        line->addStretch(1);
    return row;
}

void MessageBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_look.fill.resolve());
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
}
