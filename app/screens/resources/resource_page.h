#pragma once
// What the list, form and detail pages of a kind of record share: the
// subtitle and the header buttons.

#include "records/resource_spec.h"

class QPushButton;

// "Manage and track Quotations." in the interface language.
QString resourceSubtitle(const ResourceSpec &spec);

enum class ButtonLook { Filled, Outlined, Danger };

QPushButton *pageButton(const QString &objectName, const QString &text, const QString &icon,
                        ButtonLook look = ButtonLook::Outlined);

// `content` inset by the page margin of the window's width, as page children are.
QWidget *paddedBody(QWidget *content);
