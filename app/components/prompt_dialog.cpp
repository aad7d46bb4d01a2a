/*
 * Lays out the common frame of a dialog that asks for one thing and runs it as a coroutine. The
 * caller constructs it, puts its fields into the body layout, adds the buttons, then hands the
 * dialog to answer(), which opens it and returns the field's text. A button's role decides the
 * outcome: the button box turns it into accept or reject, and only an accepted dialog yields a
 * text.
 */
#include "prompt_dialog.h"

#include "components/dialogs.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "theme/quibel_theme.h"

#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PromptDialog::PromptDialog(const QString &objectName, const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), _text(new ThemedLabel(text, {.color = &ThemeColors::muted}, this)), _body(new QVBoxLayout),
      _buttons(new QDialogButtonBox(this))
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    auto *heading = new ThemedLabel(title, {.size = ThemeFonts::headlineSizes[3], .weight = 700, .headline = true}, this);
    heading->setWordWrap(true);
    column->addWidget(heading);
    _text->setObjectName(QStringLiteral("promptText"));
    _text->setWordWrap(true);
    column->addWidget(_text);
    _body->setSpacing(12);
    column->addLayout(_body);
    column->addSpacing(4);
    column->addWidget(_buttons);
    connect(_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PromptDialog::setText(const QString &text)
{
    _text->setText(text);
}

QPushButton *PromptDialog::addCancel()
{
    QPushButton *cancel = _buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The toolkit's label may carry a mnemonic marker that a screen reader should not get:
    // "&Cancel" becomes "Cancel".
    cancel->setAccessibleName(cancel->text().remove(u'&'));
    return cancel;
}

QPushButton *PromptDialog::addButton(const QString &objectName, const QString &label, QDialogButtonBox::ButtonRole role,
                                     bool primary)
{
    QPushButton *button = _buttons->addButton(label, role);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    if (primary) {
        button->setProperty("kind", "primary");
        // The button box has already styled it while laying it out.
        button->style()->unpolish(button);
        button->style()->polish(button);
        button->setDefault(true);
    }
    return button;
}

QCoro::Task<std::optional<QString>> PromptDialog::answer(PromptDialog *dialog, TextField *field, Text text)
{
    // The dialog may be destroyed, say with its parent, while the coroutine is suspended. The
    // pointer is then null, and neither the dialog nor its field may be touched again.
    const QPointer<PromptDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    if (!guard)
        co_return std::nullopt;
    const QString typed = text == Text::Trimmed ? field->trimmed() : field->text();
    // Deletion waits for the event loop and follows a cancel as well as an accept, so the caller
    // must not use the dialog after the answer.
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return typed;
}
