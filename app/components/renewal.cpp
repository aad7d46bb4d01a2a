/*
 * Copies what the user entered from one widget tree into another built the same way. Taking a
 * snapshot and applying it both go through walk(), which gives each widget a path; a value lands
 * where the two paths agree. valueOf() and setValue() are a pair, so an input type added to one
 * must be added to the other with the same kind of value. The focus travels by path too, and waits
 * when its widget is not visible yet.
 */
#include "renewal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {

// Line edits inside a combo box or a spin box belong to them: the whole
// control carries its value.
bool insideCompoundInput(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *ancestor = widget->parentWidget(); ancestor && ancestor != root;
         ancestor = ancestor->parentWidget())
        if (qobject_cast<const QComboBox *>(ancestor) || qobject_cast<const QAbstractSpinBox *>(ancestor))
            return true;
    return false;
}

QVariant valueOf(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    // A fixed list goes by index, since its texts may differ between languages; an editable box
    // goes by its text, which the user may have typed.
    if (auto *box = qobject_cast<const QComboBox *>(widget))
        return box->isEditable() ? QVariant(box->currentText()) : QVariant(box->currentIndex());
    if (auto *box = qobject_cast<const QSpinBox *>(widget))
        return box->value();
    if (auto *box = qobject_cast<const QDoubleSpinBox *>(widget))
        return box->value();
    if (auto *edit = qobject_cast<const QDateTimeEdit *>(widget))
        return edit->dateTime();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget); button && button->isCheckable())
        return button->isChecked();
    // An invalid value marks a widget with nothing to carry, such as a label or a plain push
    // button; InputSnapshot::of() drops it.
    return {};
}

void setValue(QWidget *widget, const QVariant &value)
{
    // Equal text is not written again, as that would reset the cursor and the undo history.
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->text() != value.toString())
            edit->setText(value.toString());
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
    } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        // A saved index beyond the new list is skipped: index 3 in a box of 3 entries leaves its
        // choice alone. An index of -1, no choice, passes the test and clears the box.
        if (box->isEditable())
            box->setCurrentText(value.toString());
        else if (value.toInt() < box->count())
            box->setCurrentIndex(value.toInt());
    } else if (auto *box = qobject_cast<QSpinBox *>(widget)) {
        box->setValue(value.toInt());
    } else if (auto *box = qobject_cast<QDoubleSpinBox *>(widget)) {
        box->setValue(value.toDouble());
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(widget)) {
        edit->setDateTime(value.toDateTime());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable()) {
        button->setChecked(value.toBool());
    }
}

QString nameChain(const QWidget *widget, const QWidget *root)
{
    // The class name keeps unnamed inputs of different kinds apart. A QCheckBox without a name
    // below "filters" gives "filters/QCheckBox:", to which walk() adds "#0" for the first such box
    // and "#1" for the second.
    QStringList names{QString::fromLatin1(widget->metaObject()->className()) + u':' + widget->objectName()};
    for (const QWidget *ancestor = widget->parentWidget(); ancestor && ancestor != root;
         ancestor = ancestor->parentWidget())
        if (!ancestor->objectName().isEmpty())
            names.prepend(ancestor->objectName());
    return names.join(u'/');
}

// Every widget under `root` with its path: the name chain and how many
// widgets before it had the same chain, in the order of the widget tree.
template <typename Visit>
void walk(const QWidget *root, Visit visit)
{
    QHash<QString, int> seen;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const QString chain = nameChain(widget, root);
        visit(widget, chain + u'#' + QString::number(seen[chain]++));
    }
}

// Gives the focus to a widget that is not shown yet, once it is.
class FocusWhenShown : public QObject {
public:
    // The target owns the filter, so the filter goes with a target that is destroyed before it is
    // shown.
    explicit FocusWhenShown(QWidget *target) : QObject(target) { target->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget *>(watched)->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }
};

} // namespace

InputSnapshot InputSnapshot::of(const QWidget *root)
{
    InputSnapshot snapshot;
    const QWidget *focus = QApplication::focusWidget();
    walk(root, [&](QWidget *widget, const QString &path) {
        // Checked before inner widgets are dropped, so one that holds the focus is still recorded.
        if (widget == focus)
            snapshot._focus = path;
        if (insideCompoundInput(widget, root))
            return;
        if (const QVariant value = valueOf(widget); value.isValid())
            snapshot._values.append({path, value});
    });
    return snapshot;
}

void InputSnapshot::applyTo(QWidget *root) const
{
    QHash<QString, QVariant> values;
    for (const Value &value : _values)
        values.insert(value.path, value.value);
    QWidget *focus = nullptr;
    walk(root, [&](QWidget *widget, const QString &path) {
        if (path == _focus)
            focus = widget;
        if (const auto value = values.constFind(path); value != values.constEnd() && !insideCompoundInput(widget, root))
            setValue(widget, *value);
    });
    // When the focus was outside the old tree, _focus is empty. It then matches no path, since
    // each path has a ':' and a '#', and the focus stays where it is.
    if (!focus)
        return;
    // isVisible() also needs the ancestors to be shown, so it is false for a page not yet put on
    // screen.
    if (focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    else
        new FocusWhenShown(focus);
}

void carryInput(const QWidget *old, QWidget *fresh)
{
    InputSnapshot::of(old).applyTo(fresh);
}
