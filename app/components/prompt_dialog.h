#pragma once
// The frame of the small dialogs that ask for one thing (a code, a password):
// a heading, a line of text, the dialog's own fields and its buttons. Escape
// cancels; Enter presses the default button.

#include <QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>

#include <optional>

class QPushButton;
class QVBoxLayout;
class TextField;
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

    enum class Text { Trimmed, AsTyped };
    // Opens `dialog` and awaits it: what `field` holds once it is accepted,
    // nothing when it is cancelled or destroyed. The dialog goes afterwards.
    static QCoro::Task<std::optional<QString>> answer(PromptDialog *dialog, TextField *field, Text text);

private:
    ThemedLabel *_text;
    QVBoxLayout *_body;
    QDialogButtonBox *_buttons;
};
