#pragma once

#include <QPushButton>

// A selectable chip: a small rounded button that shows a check mark while it
// is chosen. Chips in a QButtonGroup make a single choice; on their own each
// toggles.
class Chip : public QPushButton {
    Q_OBJECT

public:
    Chip(const QString &objectName, const QString &label, QWidget *parent = nullptr);
};
