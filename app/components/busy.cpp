/*
 * Marks a group of buttons busy for as long as a move-only token lives. Taking the token disables
 * the buttons and emits busyChanged, which the spinner button listens to; letting it go, by
 * destruction or by assigning over it, undoes both.
 */
#include "busy.h"

#include "loader.h"

#include <QAbstractButton>
#include <QStyleOptionButton>
#include <QStylePainter>

BusyGroup::Hold::Hold(BusyGroup *group) : _group(group), _held(true)
{
    group->_setBusy(true);
}

// Clearing the source's flag leaves one holder, so the group is released once and not again when
// the moved-from hold dies.
BusyGroup::Hold::Hold(Hold &&other) noexcept : _group(std::move(other._group)), _held(std::exchange(other._held, false))
{
}

BusyGroup::Hold &BusyGroup::Hold::operator=(Hold &&other) noexcept
{
    // A self-move would otherwise release the hold and lose it.
    if (this != &other) {
        _release();
        _group = std::move(other._group);
        _held = std::exchange(other._held, false);
    }
    return *this;
}

BusyGroup::Hold::~Hold()
{
    _release();
}

void BusyGroup::Hold::_release()
{
    // The screen may have gone while its request ran: then so have its buttons.
    if (_held && _group)
        _group->_setBusy(false);
    _held = false;
}

BusyGroup::BusyGroup(QObject *owner) : QObject(owner)
{
}

void BusyGroup::add(QAbstractButton *button)
{
    // Entries turn null when their button is destroyed; they are dropped here so that rebuilt
    // headers do not make the list grow.
    _buttons.removeAll(nullptr);
    _buttons << button;
    button->setEnabled(!_busy);
}

BusyGroup::Hold BusyGroup::hold()
{
    return _busy ? Hold() : Hold(this);
}

void BusyGroup::_setBusy(bool busy)
{
    _busy = busy;
    for (const QPointer<QAbstractButton> &button : std::as_const(_buttons))
        if (button)
            button->setEnabled(!busy);
    Q_EMIT busyChanged(busy);
}

BusyButton::BusyButton(BusyGroup *group, QWidget *parent) : QPushButton(parent), _spinner(new Spinner(22, this))
{
    _spinner->hide();
    group->add(this);
    connect(group, &BusyGroup::busyChanged, this, [this](bool busy) {
        _spinning = busy;
        _spinner->setVisible(busy);
        update();
    });
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    if (!_spinning) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only this copy of the option is blanked; the button's own text() stays.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The spinner is in no layout, so it is centred by hand at each resize.
    QRect box = _spinner->rect();
    box.moveCenter(rect().center());
    _spinner->setGeometry(box);
}
