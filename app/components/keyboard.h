#pragma once
// Keyboard rules shared by every screen.
//
// Enter presses whatever button has the focus (push buttons, icon buttons,
// cards and rows), not only the default button of a dialog: one filter on the
// application does it, installed as soon as the application object exists,
// so screens, dialogs and tests all behave alike. Check boxes and radio
// buttons keep Space alone; Enter on them goes on to the dialog or sheet.
//
// A dialog or sheet that holds typed text asks before Escape throws it away.

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QDialog;
class QKeyEvent;

bool isEnterKey(const QKeyEvent *event);

// Whether a widget takes typed input or a choice: text boxes, drop-downs,
// spin boxes.
bool isField(const QWidget *widget);

// The widgets inside `root` (itself included) that Tab stops at, in their
// present Tab order; none without a root.
QList<QWidget *> tabStopsIn(QWidget *root);

// Puts `rows` in the Tab order after the last stop of `header` and before the
// stops of `footer`: rows made after the footer would otherwise come last.
void tabOrderBetween(QWidget *header, const QList<QWidget *> &rows, QWidget *footer);

// The texts of the inputs under a widget at one moment, to tell later whether
// anything was typed since.
class TypedInputs {
public:
    explicit TypedInputs(const QWidget *root);

    // True when an input's text differs from then, or an input added since
    // holds text.
    bool changed() const;

private:
    static QHash<const QWidget *, QString> _read(const QWidget *root);

    QPointer<const QWidget> _root;
    QHash<const QWidget *, QString> _texts;
};

// Asks whether to throw away what was typed; true to discard. Enter and
// Escape keep the text.
QCoro::Task<bool> askDiscard(QWidget *context);

// Escape on a dialog that holds typed text asks first, then rejects it;
// without typed text the dialog closes at once as usual. The guard belongs
// to the dialog.
void askBeforeEscape(QDialog *dialog);
