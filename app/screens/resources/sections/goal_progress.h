#pragma once
// How far a goal has come: a bar filled from the start edge of the interface
// (the right in Arabic) by the goal's "percent", under a panel of the detail
// view. Budgets draw how much of each line was used with the same bar.

#include "core/json.h"
#include "theme/accents.h"

#include <QWidget>

class AppState;

// The part of a bar that a percentage fills, kept within 0 .. 1: beyond 100
// fills the bar, a missing or unreadable figure leaves it empty.
double percentFraction(const Json &percent);

// The part of a goal's bar that is filled, by its "percent".
double goalFraction(const Json &row);

// A rounded track filled by `fraction` (0 .. 1) in `fill`, `height` high.
class GoalProgressBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 12;

    explicit GoalProgressBar(double fraction, ColorRef fill = &ThemeColors::primary, int height = barHeight,
                             QWidget *parent = nullptr);

    double fraction() const { return _fraction; }
    QColor fillColor() const { return _fill.resolve(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _fraction;
    ColorRef _track = &ThemeColors::border;
    ColorRef _fill;
};

// The detail section of a goal.
QWidget *goalProgressSection(AppState &state, const Json &row);
