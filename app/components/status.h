#pragma once

// The shared vocabulary of record states: one label and one colour per status
// text, the same on every screen.

#include "badge.h"

#include <QColor>
#include <QString>

class QWidget;

// The label of a status ("posted" gives "Posted"); "Draft" for any status
// the vocabulary does not know. In the current language.
QString statusLabel(const QString &status);

// The colour of a status: green, red, grey or orange by its meaning, the
// theme's primary colour for anything else.
QColor statusColor(const QString &status);

// The label and colour of a document's state (invoices, receipts), which has
// its own smaller vocabulary.
QString documentStatusLabel(const QString &status);
QColor documentStatusColor(const QString &status);

// A status label in its colour on a 12 % tint of it.
class Pill : public Badge {
    Q_OBJECT

public:
    explicit Pill(const QString &status, QWidget *parent = nullptr);
};

// The same look for a document's state.
class StatusChip : public Badge {
    Q_OBJECT

public:
    explicit StatusChip(const QString &status, QWidget *parent = nullptr);
};
