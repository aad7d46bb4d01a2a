#pragma once
// Income against expenses month by month, as pairs of bars over a grid of
// five lines. The months run left to right in every language, as a timeline
// reads; the geometry is worked out apart from the painting so that it can be
// checked to the pixel without drawing.

#include "core/json.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

struct MonthFigures {
    QString month;  // "yyyy-MM..." as the service sends it
    double income = 0;
    double expense = 0;

    bool operator==(const MonthFigures &) const = default;
};

// The objects of a "monthly" list, in the order received (oldest first).
QList<MonthFigures> monthFigures(const Json &monthly);

// A figure short enough for an axis: 1500 -> "1.5K", 25000 -> "25K",
// 2300000 -> "2.3M", 950 -> "950". Latin digits in every language.
QString shortFigure(double value);

struct ChartText {
    QRectF box;
    QString text;
};

struct ChartGeometry {
    double top = 1;  // the value of the highest grid line
    QList<QLineF> gridLines;  // bottom first
    QList<ChartText> gridLabels;  // right-aligned in their boxes
    QList<QRectF> incomeBars;  // only bars with a height, in month order
    QList<QRectF> expenseBars;
    QList<ChartText> monthLabels;  // centred in their boxes
};

// Where everything goes on a drawing area of `size` for `months`.
ChartGeometry chartGeometry(const QSizeF &size, const QList<MonthFigures> &months);

class MonthlyChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int chartHeight = 240;

    explicit MonthlyChart(QList<MonthFigures> months = {}, QWidget *parent = nullptr);

    const QList<MonthFigures> &months() const { return _months; }
    void setMonths(QList<MonthFigures> months);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QList<MonthFigures> _months;
};

// The chart in its panel, under a legend of its two colours.
QWidget *monthlyChartPanel(const QList<MonthFigures> &months);
