/*
 * Builds a checkable push button whose icon follows its toggled signal: a check in the theme's
 * primary colour while chosen, none otherwise.
 */
#include "chip.h"

#include "theme/icons.h"
#include "theme/quibel_theme.h"

Chip::Chip(const QString &objectName, const QString &label, QWidget *parent) : QPushButton(label, parent)
{
    setObjectName(objectName);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Chips are smaller and rounder than buttons; colours stay the theme's.
    setStyleSheet(QStringLiteral("QPushButton { min-height: 32px; border-radius: 17px; padding: 0 14px; }"));
    const auto mark = [this](bool chosen) {
        setIcon(chosen ? Icons::icon(QStringLiteral("check"), &ThemeColors::primary) : QIcon());
    };
    // Also runs when a button group unchecks this chip for another.
    connect(this, &QPushButton::toggled, this, mark);
}
