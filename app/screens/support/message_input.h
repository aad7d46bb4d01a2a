#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class QPushButton;

// The box a message is written in: one line that grows to four as the
// text does, then scrolls. Enter sends, Shift+Enter starts a new line.
// A longest length, when given, stops typing (and pasting) at it.
class MessageBox : public QPlainTextEdit {
    Q_OBJECT

public:
    MessageBox(const QString &objectName, const QString &hint, int maxLength = 0, QWidget *parent = nullptr);

    int maxLength() const { return _maxLength; }

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The style sheet sets the font and padding only when the box is polished.
    bool event(QEvent *event) override;

private:
    void _keepWithinLength();
    void _fitLines();

    int _maxLength;
};

// A message box and its filled send button, side by side.
class MessageInput : public QWidget {
    Q_OBJECT

public:
    MessageInput(const QString &objectName, const QString &hint, const QString &sendLabel, int maxLength = 0,
                 QWidget *parent = nullptr);

    MessageBox *box() const { return _box; }
    QPushButton *sendButton() const { return _send; }
    QString text() const { return _box->toPlainText(); }
    void clear() { _box->clear(); }

Q_SIGNALS:
    // The send button or Enter in the box.
    void submitted();

private:
    MessageBox *_box;
    QPushButton *_send;
};

// `conversation` filling the room above `input`, as the pages that hold a
// conversation lay them out.
QWidget *withInputBelow(QWidget *conversation, MessageInput *input);
