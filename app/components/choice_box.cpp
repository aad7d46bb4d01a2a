/*
 * An editable combo box that finds entries by any part of their text. Picks from the list and from
 * the completer both end in chosen(index), while setChoices works with signals blocked. Leaving
 * the box writes the current entry's label back over whatever was typed.
 */
#include "choice_box.h"

#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

ChoiceBox::ChoiceBox(const QString &objectName, const QString &label, QWidget *parent) : QComboBox(parent)
{
    setObjectName(objectName);
    setAccessibleName(label);
    // Comes before the completer() calls: the box has a completer only once it is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QComboBox::activated, this, &ChoiceBox::chosen);
    connect(completer(), qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
        if (const int index = findText(text, Qt::MatchExactly); index >= 0) {
            setCurrentIndex(index);
            Q_EMIT chosen(index);
        }
    });
}

void ChoiceBox::setChoices(const QStringList &labels, int current)
{
    const QSignalBlocker quiet(this);
    clear();
    addItems(labels);
    setCurrentIndex(current);
    _showChosen();
}

void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    _showChosen();
}

// With no current entry (index -1) the field is emptied.
void ChoiceBox::_showChosen()
{
    // An editable box's currentText() is what was typed; the entry is itemText.
    const QString chosen = currentIndex() < 0 ? QString() : itemText(currentIndex());
    if (lineEdit() && lineEdit()->text() != chosen)
        lineEdit()->setText(chosen);
}
