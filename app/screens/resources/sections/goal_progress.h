#pragma once
// How far a goal has come: a bar filled from the start edge of the interface
// (the right in Arabic) by the goal's "percent", under a panel of the detail
// view.

#include "core/json.h"
#include "theme/accents.h"

#include <QWidget>

class AppState;

// The part of the bar that is filled: "percent" / 100, kept within 0 .. 1 (a
// goal beyond its target fills the bar, one without a figure leaves it empty).
double goalFraction(const Json &row);

class GoalProgressBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 12;

    explicit GoalProgressBar(double fraction, QWidget *parent = nullptr);

    double fraction() const { return _fraction; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _fraction;
    ColorRef _track = &ThemeColors::border;
    ColorRef _fill = &ThemeColors::primary;
};

// The detail section of a goal.
QWidget *goalProgressSection(AppState &state, const Json &row);
