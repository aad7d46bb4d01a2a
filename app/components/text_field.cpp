#include "text_field.h"

#include "theme/icons.h"
#include "ui.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TextField::TextField(const QString &objectName, const QString &label, QWidget *parent)
    : QWidget(parent), _labelRow(new QHBoxLayout), _label(new ThemedLabel(label, {.weight = 500}, this)),
      _edit(new QLineEdit(this)), _note(new ThemedLabel({}, {.color = &ThemeColors::muted, .size = 12}, this)),
      _error(new ThemedLabel({}, {.color = &ThemeColors::error, .size = 12}, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _labelRow->setContentsMargins(0, 0, 0, 0);
    _labelRow->addWidget(_label, 1);
    column->addLayout(_labelRow);

    _edit->setObjectName(objectName);
    _edit->setAccessibleName(label);
    _edit->setMinimumHeight(ThemeShapes::buttonHeight);
    _label->setBuddy(_edit);
    column->addWidget(_edit);

    _note->setWordWrap(true);
    _note->hide();
    column->addWidget(_note);
    _error->setObjectName(objectName + QStringLiteral("Error"));
    _error->setWordWrap(true);
    _error->hide();
    column->addWidget(_error);

    connect(_edit, &QLineEdit::textEdited, this, [this] { setError({}); });
}

QString TextField::label() const
{
    return _label->text();
}

QString TextField::text() const
{
    return _edit->text();
}

void TextField::setText(const QString &text)
{
    _edit->setText(text);
}

void TextField::setNote(const QString &note)
{
    _note->setText(note);
    _note->setVisible(!note.isEmpty());
}

void TextField::setLeftToRight()
{
    _edit->setLayoutDirection(Qt::LeftToRight);
}

void TextField::makePassword(const QString &toggleTooltip)
{
    _edit->setEchoMode(QLineEdit::Password);
    _edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    QAction *toggle = _edit->addAction(Icons::icon(QStringLiteral("visibility"), &ThemeColors::muted),
                                       QLineEdit::TrailingPosition);
    toggle->setObjectName(_edit->objectName() + QStringLiteral("Visible"));
    toggle->setCheckable(true);
    toggle->setToolTip(toggleTooltip);
    toggle->setText(toggleTooltip);
    connect(toggle, &QAction::toggled, this, [this, toggle](bool visible) {
        _edit->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
        toggle->setIcon(Icons::icon(visible ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                    &ThemeColors::muted));
    });
    // The field draws the eye itself; keyboard users reach it with Tab.
    for (QObject *object : toggle->associatedObjects())
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(toggleTooltip);
        }
}

void TextField::addLabelWidget(QWidget *widget)
{
    _labelRow->addWidget(widget);
}

void TextField::setLabelShown(bool shown)
{
    _label->setVisible(shown);
}

bool TextField::checkRequired()
{
    const bool filled = !trimmed().isEmpty();
    setError(filled ? QString() : tr("Required"));
    return filled;
}

void TextField::setError(const QString &error)
{
    _error->setText(error);
    _error->setVisible(!error.isEmpty());
    _edit->setProperty("invalid", !error.isEmpty());
    // The style sheet reads the property only when the style is applied again.
    _edit->style()->unpolish(_edit);
    _edit->style()->polish(_edit);
}

QString TextField::error() const
{
    return _error->text();
}

bool checkRequired(const QList<TextField *> &fields)
{
    TextField *firstFailure = nullptr;
    for (TextField *field : fields)
        if (!field->checkRequired() && !firstFailure)
            firstFailure = field;
    if (firstFailure)
        firstFailure->edit()->setFocus(Qt::OtherFocusReason);
    return !firstFailure;
}
