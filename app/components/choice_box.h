#pragma once

#include <QComboBox>

// A drop-down over a list that may be long (every contact, every item): the
// person can also type part of a name and pick from the entries that contain
// it. A typed text that names no entry is dropped when the box is left, so
// the box always shows what is chosen.
class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    ChoiceBox(const QString &objectName, const QString &label, QWidget *parent = nullptr);

    // Replaces the entries and selects `current` (-1: none) without telling.
    void setChoices(const QStringList &labels, int current);

Q_SIGNALS:
    // The person chose the entry at `index`.
    void chosen(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void _showChosen();
};
