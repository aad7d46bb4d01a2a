/*
 * Two event filters and the helpers around them decide what keys do in forms. One filter sits on
 * the application and turns Enter into a click on the focused button. The other sits on a single
 * dialog and holds Escape back while the inputs differ from a snapshot taken when the guard was
 * made. The Tab helpers read and relink Qt's focus chain.
 */
#include "keyboard.h"

#include "dialogs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Keyboard)
};

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, so that one is masked out; Enter with
        // Ctrl, Shift or Alt passes through.
        if (!isEnterKey(key) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // An ignored key press travels up to the parent widgets, so a button reacts only when it
        // has the focus itself.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled() ||
            qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            return false;
        // A held key presses once, not once per repeat: an action must not
        // be sent again and again.
        if (!key->isAutoRepeat())
            button->click();
        // Swallowed for repeats too, or a held Enter would go on to the dialog's default button.
        return true;
    }
};

void installEnterPressesButtons()
{
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        application->installEventFilter(new EnterPressesButtons(application));
}

class EscapeAsksFirst : public QObject {
public:
    explicit EscapeAsksFirst(QDialog *dialog) : QObject(dialog), _dialog(dialog), _typed(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != _dialog || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape || !_typed.changed())
            return false;
        // A further Escape that arrives while the question is open is swallowed without asking
        // twice.
        if (!_asking)
            QCoro::connect(_ask(), this, [] {});
        return true;
    }

private:
    QCoro::Task<> _ask()
    {
        _asking = true;
        // The guard is a child of the dialog and may go with it while the question is open; after
        // that no member may be touched.
        const QPointer<EscapeAsksFirst> self(this);
        const bool discard = co_await askDiscard(_dialog);
        if (!self)
            co_return;
        _asking = false;
        if (discard)
            _dialog->reject();
    }

    QDialog *_dialog;
    TypedInputs _typed;
    bool _asking = false;
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnterPressesButtons)

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget);
}

TypedInputs::TypedInputs(const QWidget *root) : _root(root), _texts(_read(root)) {}

QHash<const QWidget *, QString> TypedInputs::_read(const QWidget *root)
{
    QHash<const QWidget *, QString> texts;
    if (!root)
        return texts;
    for (const QWidget *input : root->findChildren<QWidget *>()) {
        if (const auto *line = qobject_cast<const QLineEdit *>(input); line && !line->isReadOnly())
            texts.insert(input, line->text());
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(input); plain && !plain->isReadOnly())
            texts.insert(input, plain->toPlainText());
        else if (const auto *rich = qobject_cast<const QTextEdit *>(input); rich && !rich->isReadOnly())
            texts.insert(input, rich->toPlainText());
    }
    return texts;
}

bool TypedInputs::changed() const
{
    const QHash<const QWidget *, QString> now = _read(_root);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = _texts.constFind(it.key());
        // An input that the snapshot doesn't know counts only if it holds more than white space; a
        // known one counts on any difference, so "a" becoming "a " is a change.
        if (before == _texts.cend() ? !it.value().trimmed().isEmpty() : *before != it.value())
            return true;
    }
    return false;
}

QCoro::Task<bool> askDiscard(QWidget *context)
{
    return confirm(context, {.title = Tr::tr("Discard changes?"),
                             .question = Tr::tr("What you typed here will be lost."),
                             .proceed = Tr::tr("Discard"),
                             .danger = true});
}

// Call this once the inputs are built and filled: the snapshot is taken here, so text set later
// counts as typed.
void askBeforeEscape(QDialog *dialog)
{
    new EscapeAsksFirst(dialog);
}

QList<QWidget *> tabStopsIn(QWidget *root)
{
    QList<QWidget *> stops;
    if (!root)
        return stops;
    // The focus chain is a ring through the whole window, so the walk passes widgets outside root,
    // skips them and ends on returning to root.
    QWidget *widget = root;
    do {
        if ((widget == root || root->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != root);
    return stops;
}

void tabOrderBetween(QWidget *header, const QList<QWidget *> &rows, QWidget *footer)
{
    // The header needs at least one Tab stop, as last() requires a list that isn't empty.
    QList<QWidget *> order{tabStopsIn(header).last()};
    order << rows << tabStopsIn(footer);
    // Linked front to back, pair by pair: header stop h, rows r1 and r2 and footer stop f give
    // h-r1, r1-r2, r2-f.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
