#pragma once

#include "core/json.h"

#include <QWidget>

// The units an item is sold in, for the counter to pick one: the base unit
// first, then each unit with its factor and price. The sheet closes with
// the chosen unit's id, the empty text for the base unit.
class UnitSheet : public QWidget {
    Q_OBJECT

public:
    UnitSheet(const Json &item, const QString &name, QWidget *parent = nullptr);
};
