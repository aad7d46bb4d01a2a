/*
 * Frames a form body with a title and a "Save" button and runs the save. The button and the
 * shortcut both lead to save(), which lets the body queue its record and, on success, finishes the
 * enclosing bottom sheet with true; open() is waiting for that result. The helpers at the end
 * build fields and lines for the forms.
 */
#include "form_sheet.h"

#include "components/bottom_sheet.h"
#include "components/message_bar.h"
#include "components/text_field.h"
#include "components/ui.h"
#include "core/sync_engine.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FormSheet::FormSheet(SyncEngine &sync, const QString &title, FormBody *body, QWidget *parent)
    : QWidget(parent), _sync(sync), _body(body)
{
    setObjectName(QStringLiteral("formSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *heading = new SectionTitle(title);
    heading->setObjectName(QStringLiteral("formTitle"));
    layout->addWidget(heading);
    layout->addWidget(_body);
    _save = new QPushButton(tr("Save"));
    _save->setObjectName(QStringLiteral("save"));
    _save->setAccessibleName(_save->text());
    _save->setToolTip(tr("%1 (Ctrl+S)").arg(_save->text()));
    _save->setProperty("kind", "primary");
    connect(_save, &QPushButton::clicked, this, &FormSheet::save);
    layout->addWidget(_save, 0, Qt::AlignTrailing);

    // Fires only while the focus is in this sheet or one of its children.
    auto *shortcut = new QShortcut(QKeySequence::Save, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &FormSheet::save);
    // The signal reports later changes, so the first order is set by hand, once _save exists.
    connect(_body, &FormBody::inputsChanged, this, &FormSheet::_orderTabs);
    _orderTabs();
}

QCoro::Task<bool> FormSheet::open(QWidget *context, SyncEngine &sync, const QString &title, FormBody *body)
{
    // A result without a value converts to false.
    const QVariant result = co_await BottomSheet::open(context, new FormSheet(sync, title, body));
    co_return result.toBool();
}

void FormSheet::save()
{
    if (_saved)
        return;  // the sheet is already on its way out
    // Read before the body saves, so the message below matches the connection at that moment.
    const bool online = _sync.online();  // as it stood at the press
    try {
        if (!_body->save())
            return;
    } catch (const std::exception &error) {
        showError(this, error);  // the local store could not take it: what was typed stays
        return;
    }
    // Set only after success: a refused or failed save can be tried again, while a second press
    // after a good one queues nothing more.
    _saved = true;
    showDone(this, online ? tr("Saved") : tr("Saved on this device; it will be sent on sync"));
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->finish(true);
}

// Rows added later would otherwise come after "Save" in Qt's chain, which
// follows the order widgets were made in; the sheet's Tab and Enter follow
// that chain.
void FormSheet::_orderTabs()
{
    // Links neighbours pair by pair: inputs A and B give A to B, then B to "Save".
    QList<QWidget *> order = _body->inputs();
    order << _save;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget *sideBySide(QWidget *start, QWidget *end)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Equal stretch gives each field half the width; aligning to the top keeps them level when one
    // is taller.
    layout->addWidget(start, 1, Qt::AlignTop);
    layout->addWidget(end, 1, Qt::AlignTop);
    return line;
}

void setTyping(QLineEdit *edit, Typed typed)
{
    // Words keep the direction they inherit and get no hint.
    if (typed == Typed::Words)
        return;
    edit->setLayoutDirection(Qt::LeftToRight);
    // The hints steer an on-screen keyboard and do not check the text, so a form must still cope
    // with a figure that is not a number. The default branch serves Code, keeping the keyboard
    // from capitalising by itself.
    switch (typed) {
    case Typed::Figure:
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case Typed::Phone:
        edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    case Typed::Email:
        edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        break;
    default:
        edit->setInputMethodHints(Qt::ImhNoAutoUppercase);
    }
}

TextField *formField(const QString &objectName, const QString &label, Typed typed)
{
    auto *field = new TextField(objectName, label);
    setTyping(field->edit(), typed);
    return field;
}
