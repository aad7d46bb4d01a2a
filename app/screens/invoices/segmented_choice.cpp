/*
 * Offers a row of checkable buttons of which one is chosen. A click goes through setCurrent, which
 * updates _current and every button's check mark, and then emits chosen if the value is new.
 */
#include "segmented_choice.h"

#include <QHBoxLayout>
#include <QPushButton>

SegmentedChoice::SegmentedChoice(const QString &objectName, const QList<Choice> &choices, const QString &current,
                                 QWidget *parent)
    : QWidget(parent), _current(current)
{
    setObjectName(objectName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const auto &[value, label] : choices) {
        auto *button = new QPushButton(label, this);
        // The name is also the lookup key: "statusFilter" with the value "draft" gives
        // "statusFilter_draft", which button() searches for.
        button->setObjectName(objectName + u'_' + value);
        button->setAccessibleName(label);
        button->setCheckable(true);
        button->setChecked(value == current);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, value] {
            // Compared before setCurrent overwrites _current; afterwards the two would be equal.
            const bool changed = value != _current;
            setCurrent(value);   // pressing the chosen one again keeps it chosen
            if (changed)
                Q_EMIT chosen(value);
        });
    }
}

void SegmentedChoice::setCurrent(const QString &value)
{
    // A value without a button is ignored, so the earlier choice stays.
    if (!button(value))
        return;
    _current = value;
    for (QPushButton *each : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        each->setChecked(each == button(value));
}

QPushButton *SegmentedChoice::button(const QString &value) const
{
    return findChild<QPushButton *>(objectName() + u'_' + value, Qt::FindDirectChildrenOnly);
}
