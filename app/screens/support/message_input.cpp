/*
 * Provides the box a message is typed in and the row that joins it to a send button. Each change
 * of the text first cuts it to the longest length and then fits the height to the lines left.
 * Enter and the button both end in MessageInput::submitted; sending and clearing are left to
 * whoever listens.
 */
#include "message_input.h"

#include "theme/icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTextCursor>

#include <algorithm>

MessageBox::MessageBox(const QString &objectName, const QString &hint, int maxLength, QWidget *parent)
    : QPlainTextEdit(parent), _maxLength(maxLength)
{
    setObjectName(objectName);
    setAccessibleName(hint);
    setPlaceholderText(hint);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cutting changes the text and so runs this slot again from within; with the excess gone, that
    // inner run cuts nothing more.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        _keepWithinLength();
        _fitLines();
    });
    _fitLines();
}

void MessageBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MessageBox::event(QEvent *event)
{
    // The base class goes first, so that the new font and margins are in place when the height is
    // measured.
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _fitLines();
    return handled;
}

void MessageBox::_keepWithinLength()
{
    if (_maxLength <= 0)
        return;
    // With a limit of 10, pasting 5 characters at position 3 of a text of 8 gives 13 with the
    // cursor at 8. The excess is 3, so positions 5 to 8 are removed and the first 2 pasted
    // characters stay.
    const qsizetype over = toPlainText().size() - _maxLength;
    if (over <= 0)
        return;
    // What was just typed or pasted ends at the cursor: the overflow is cut
    // from its end, so the text before and after it stays as it was.
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(std::max(0, end - int(over)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void MessageBox::_fitLines()
{
    // An empty document still gets one line; six lines get the height of four, and the rest is
    // reached by scrolling.
    const int lines = std::clamp(int(document()->lineCount()), 1, 4);
    const QMargins margins = contentsMargins();
    setFixedHeight(fontMetrics().lineSpacing() * lines + int(document()->documentMargin() * 2) + margins.top()
                   + margins.bottom() + 4);
}

MessageInput::MessageInput(const QString &objectName, const QString &hint, const QString &sendLabel, int maxLength,
                           QWidget *parent)
    : QWidget(parent), _box(new MessageBox(objectName, hint, maxLength)), _send(new QPushButton)
{
    _send->setObjectName(objectName + QStringLiteral("Send"));
    _send->setProperty("kind", "primary");
    _send->setIcon(Icons::icon(QStringLiteral("send"), &ThemeColors::onPrimary));
    _send->setToolTip(sendLabel);
    _send->setAccessibleName(sendLabel);
    _send->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Aligned to the bottom, the button stays beside the last line as the box grows upwards.
    line->addWidget(_box, 1, Qt::AlignBottom);
    line->addWidget(_send, 0, Qt::AlignBottom);
    connect(_box, &MessageBox::submitted, this, &MessageInput::submitted);
    connect(_send, &QPushButton::clicked, this, &MessageInput::submitted);
}

QWidget *withInputBelow(QWidget *conversation, MessageInput *input)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(conversation, 1);
    column->addWidget(input);
    return body;
}
