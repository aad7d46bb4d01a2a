#pragma once

#include <QPlainTextEdit>

// A text box three lines high in the font the theme gives it (known only
// once it is styled), inside the theme's padding and border and the
// document's own margin, with room for the taller lines of Arabic script.
// Tab moves on to the next input, as in a one-line field.
class ThreeLineBox : public QPlainTextEdit {
public:
    explicit ThreeLineBox(const QString &text = {}, QWidget *parent = nullptr);

    // Codes and keys are written left to right in every language; other text
    // keeps to the interface's start edge.
    void setLeftToRight(bool leftToRight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
