#pragma once
// The editor of a line field: one card per line with the inputs its kind
// describes (lines_kinds.h), "Add line", and the running total, which follows
// every keystroke.

#include "lines_kinds.h"

#include <QWidget>

class AppState;
class QPushButton;
class QVBoxLayout;
class ThemedLabel;

class LinesEditor : public QWidget {
    Q_OBJECT

public:
    LinesEditor(AppState &state, F kind, const QString &label, Json lines,
                std::function<void(const Json &lines)> onChanged, QWidget *parent = nullptr);

    const Json &lines() const { return _lines; }
    ThemedLabel *total() const { return _total; }

private:
    void _rebuild();
    // Appends the card's inputs to `order`, in the order they are drawn.
    QWidget *_card(int index, QList<QWidget *> &order);
    QWidget *_input(int index, const LineInput &input);
    void _store(int index, const char *key, Json value, bool totals);
    void _showTotal();
    QWidget *_focusableBefore() const;
    // Puts the keyboard in a line's first input.
    void _focusLine(int index);

    AppState &_state;
    const LinesKind &_kind;
    Json _lines;
    std::function<void(const Json &)> _onChanged;
    QVBoxLayout *_cards;
    QPushButton *_add;
    ThemedLabel *_total;
};
