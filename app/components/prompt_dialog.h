#pragma once
// The frame of the small dialogs that ask for one thing (a code, a password):
// a heading, a line of text, the dialog's own fields and its buttons. Escape
// cancels; Enter presses the default button.

#include <QDialog>
#include <QDialogButtonBox>

class QPushButton;
class QVBoxLayout;
class ThemedLabel;

class PromptDialog : public QDialog {
    Q_OBJECT

public:
    PromptDialog(const QString &objectName, const QString &title, const QString &text, QWidget *parent);

    void setText(const QString &text);
    QVBoxLayout *body() const { return _body; }

    // The toolkit's own, translated, cancel button.
    QPushButton *addCancel();
    QPushButton *addButton(const QString &objectName, const QString &label, QDialogButtonBox::ButtonRole role,
                           bool primary = false);

private:
    ThemedLabel *_text;
    QVBoxLayout *_body;
    QDialogButtonBox *_buttons;
};
