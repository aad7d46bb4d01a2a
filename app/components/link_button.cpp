/*
 * Wraps a themed label in a tappable surface and recolours the label whenever the enabled state
 * changes.
 */
#include "link_button.h"

#include "ui.h"

#include <QEvent>
#include <QHBoxLayout>

LinkButton::LinkButton(const QString &text, QWidget *parent)
    : Tappable(parent), _label(new ThemedLabel(text, {}, this))
{
    setText(text);
    setAccessibleName(text);
    setRadius(6);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(_label);
    // The label was made with an empty style, so the constructor has to set the first one itself.
    _restyle();
}

void LinkButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        _restyle();
    Tappable::changeEvent(event);
}

void LinkButton::_restyle()
{
    _label->setTextStyle({.color = isEnabled() ? ColorRef(&ThemeColors::primary) : ColorRef(&ThemeColors::muted),
                          .weight = 600});
}
