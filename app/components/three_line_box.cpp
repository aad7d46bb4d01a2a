#include "three_line_box.h"

#include <QGuiApplication>
#include <QTextDocument>

ThreeLineBox::ThreeLineBox(const QString &text, QWidget *parent) : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLeftToRight(false);
}

void ThreeLineBox::setLeftToRight(bool leftToRight)
{
    if (leftToRight) {
        setLayoutDirection(Qt::LeftToRight);
        return;
    }
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return;
    // Plain text is laid out from the left whatever the widget's direction;
    // in a right-to-left interface it keeps to the right, as every other
    // text of the form does.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
}

QSize ThreeLineBox::sizeHint() const
{
    const int margins = int(document()->documentMargin() * 2) + 14 + fontMetrics().lineSpacing() / 2;
    return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * 3 + margins};
}

QSize ThreeLineBox::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
}
