#pragma once

// Following a change of the interface language without losing the user's
// place. Texts are put in at construction (tr()), so a screen follows a new
// language by being built again; what the user did on it travels across.

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

// A screen or page that can be built again in the current language, keeping
// what the user did on it (its mode, what was typed, the focus).
class Renewable {
public:
    virtual ~Renewable() = default;

    // A fresh copy in the current language holding this one's input, or this
    // very object when it follows the language in place. The caller owns a
    // fresh copy and disposes of the old one.
    virtual QWidget *renewed() = 0;
};

// The values of the inputs under a widget, each by the chain of object names
// that leads to it, and which of them had the keyboard focus.
class InputSnapshot {
public:
    static InputSnapshot of(const QWidget *root);

    // Puts the values into the inputs of the same names under `root` (a
    // rebuilt copy of the snapshot's widget); inputs it lacks are left alone.
    void applyTo(QWidget *root) const;

    bool isEmpty() const { return _values.isEmpty(); }

private:
    struct Value {
        QString path;  // object names from the root down, with the input's occurrence
        QVariant value;
    };

    QList<Value> _values;
    QString _focus;
};

// Builds `fresh` out of `old`'s input: the usual way to renew a widget whose
// inputs keep their object names.
void carryInput(const QWidget *old, QWidget *fresh);
