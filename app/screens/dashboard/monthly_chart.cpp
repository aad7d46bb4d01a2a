/*
 * Draws months of income and expenses as pairs of bars. monthFigures reads the report's rows,
 * chartGeometry turns them and a size into lines, boxes and texts without touching a widget, and
 * paintEvent only draws the result. The geometry is worked out anew at each paint, so a change of
 * data or theme needs no more than update(). monthlyChartPanel puts the legend and the chart into
 * a titled panel.
 */
#include "monthly_chart.h"

#include "components/panel.h"
#include "components/ui.h"
#include "core/format.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Supplies tr() to the free functions here and keeps the chart's texts in the same context as the
// rest of the dashboard.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Dashboard)
};

// Fixed, while the income colour follows the theme. The legend and the bars both take it from here
// and must go on doing so to match.
const QColor expenseColor("#F59E0B");

// The axis takes the first 44 pixels; its labels end 6 before the plot.
constexpr double plotStart = 44;
constexpr double axisLabelEnd = 38;
// The label box runs from 38 - 40 = -2 to 38; its text is aligned right, so short and long figures
// end at the same place.
constexpr double axisLabelWidth = 40;
constexpr double labelHeight = 16;
// Below the baseline: 22 pixels for the month names, 6 of them kept free at the top.
constexpr double belowBaseline = 22;
// The 22 below the baseline and 6 above the plot together: the top grid line lies 6 pixels under
// the widget's edge.
constexpr double plotInset = 28;
constexpr double barGap = 1.5;  // either side of a month's centre
constexpr double widestBar = 14;
constexpr double barRadius = 4;
constexpr double labelPixelSize = 10.5;

// Rounded half away from zero, as the money figures are.
QString fixed(double value, int decimals)
{
    // 1.25 with one decimal becomes 12.5, rounds to 13 and gives "1.3"; -1.25 gives "-1.3".
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

// A bar standing on its base: only the two top corners are rounded.
QPainterPath barPath(const QRectF &bar)
{
    // Half the width and the full height cap the radius, so a very low or narrow bar is not given
    // corners larger than itself.
    const double radius = std::min({barRadius, bar.width() / 2, bar.height()});
    QPainterPath path;
    // The plain rectangle overlaps the rounded one to square off the bottom corners. The default
    // odd-even rule would leave that overlap unpainted.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(bar, radius, radius);
    path.addRect(bar.adjusted(0, radius, 0, 0));
    return path;
}

QFont labelFont(const QPaintDevice &device)
{
    // Pixel sizes are whole numbers; half a pixel is reached through points
    // at the device's resolution.
    QFont font = Fonts::body(11);
    // At 96 dots per inch this is 10.5 * 72 / 96 = 7.875 points. It replaces the size asked for
    // above; the rest of the font stays.
    font.setPointSizeF(labelPixelSize * 72.0 / device.logicalDpiY());
    return font;
}

// The square of a colour before its name in the legend.
class Swatch : public QWidget {
public:
    explicit Swatch(ColorRef color, QWidget *parent = nullptr) : QWidget(parent), _color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Resolved at each paint and not in the constructor, so a swatch that refers to a theme
        // colour follows the theme.
        painter.setBrush(_color.resolve());
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    ColorRef _color;
};

QWidget *legend()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("chartLegend"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The extra spacing after a name sets one entry apart from the next, so each square is read
    // with its own text.
    const auto entry = [line](ColorRef color, const QString &name) {
        line->addWidget(new Swatch(color));
        line->addWidget(new ThemedLabel(name, {.color = &ThemeColors::muted, .size = 12}));
        line->addSpacing(10);
    };
    entry(&ThemeColors::primary, Tr::tr("Income"));
    entry(expenseColor, Tr::tr("Expenses"));
    line->addStretch();
    return row;
}

} // namespace

// Keeps the order of the rows, which becomes the order from left to right. Anything but an array
// gives an empty list, and rows that are not objects are skipped.
QList<MonthFigures> monthFigures(const Json &monthly)
{
    QList<MonthFigures> months;
    if (!monthly.is_array())
        return months;
    for (const Json &row : monthly)
        if (row.is_object())
            months << MonthFigures{.month = json::text(json::member(row, "month")),
                                   .income = toNum(json::member(row, "income")),
                                   .expense = toNum(json::member(row, "expense"))};
    return months;
}

// The size without its sign picks the unit and the decimals; the sign stays in the figure. 950
// gives "950", 1500 "1.5K", -1500 "-1.5K", 12500 "13K" and 25000000 "25M". One decimal is kept
// only below ten units.
QString shortFigure(double value)
{
    const double size = std::abs(value);
    if (size >= 1'000'000)
        return fixed(value / 1'000'000, size < 10'000'000 ? 1 : 0) + u'M';
    if (size < 1'000)
        return fixed(value, 0);
    return fixed(value / 1'000, size < 10'000 ? 1 : 0) + u'K';
}

// Everything is in the widget's own pixels, with y growing downwards. For a height of 228 the plot
// is 200 high and its baseline lies at 206; with 1000 as the largest value the scale ends at 1150,
// so that bar is about 174 high.
ChartGeometry chartGeometry(const QSizeF &size, const QList<MonthFigures> &months)
{
    const double width = size.width();
    const double height = size.height();
    // Starts at 0, so negative figures never set the scale.
    double largest = 0;
    for (const MonthFigures &month : months)
        largest = std::max({largest, month.income, month.expense});
    ChartGeometry geometry;
    // Headroom above the tallest bar; an empty or all-zero chart still has an axis.
    geometry.top = largest <= 0 ? 1 : 1.15 * largest;

    const double plotHeight = height - plotInset;
    const double baseline = height - belowBaseline;
    // Five lines: the baseline at zero and one at each quarter of the scale, the last at its top.
    for (int i = 0; i <= 4; ++i) {
        const double y = baseline - plotHeight * i / 4;
        geometry.gridLines << QLineF(plotStart, y, width, y);
        geometry.gridLabels << ChartText{
            QRectF(axisLabelEnd - axisLabelWidth, y - labelHeight / 2, axisLabelWidth, labelHeight),
            shortFigure(i * geometry.top / 4)};
    }
    // Leaves after the grid is done, so a chart without months still has its axis, and the
    // division by their number below is not reached.
    if (months.isEmpty())
        return geometry;

    // Twelve months in a width of 524 give slots of 480 / 12 = 40 and bars of 12. The first centre
    // is 64, so income runs from 50.5 to 62.5 and expenses from 65.5 to 77.5. From a slot of about
    // 47 upwards the bars stop at 14.
    const double slot = (width - plotStart) / months.size();
    const double bar = std::min(0.3 * slot, widestBar);
    // A value of zero or less adds no bar, so the two lists can differ in length and an index into
    // them is not a month's index.
    const auto barOn = [&](double left, double value, QList<QRectF> &bars) {
        const double barHeight = value / geometry.top * plotHeight;
        if (barHeight > 0)
            bars << QRectF(left, baseline - barHeight, bar, barHeight);
    };
    for (qsizetype i = 0; i < months.size(); ++i) {
        const double centre = plotStart + i * slot + slot / 2;
        barOn(centre - barGap - bar, months[i].income, geometry.incomeBars);
        barOn(centre + barGap, months[i].expense, geometry.expenseBars);
        const QString &month = months[i].month;
        // "2026-03" and longer name the month by its number alone.
        geometry.monthLabels << ChartText{
            QRectF(centre - slot / 2, height - belowBaseline / 2 - labelHeight / 2, slot, labelHeight),
            month.size() >= 7 ? month.mid(5, 2) : month};
    }
    return geometry;
}

// The width follows the panel while the height is fixed. The chart is painted, not made of labels,
// so the accessible name is what a screen reader gets from it.
MonthlyChart::MonthlyChart(QList<MonthFigures> months, QWidget *parent) : QWidget(parent), _months(std::move(months))
{
    setObjectName(QStringLiteral("monthlyChart"));
    // A timeline: earlier months on the left in every language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(Tr::tr("Monthly sales"));
}

// Equal figures cause no repaint; otherwise update() is enough, since no geometry is stored.
void MonthlyChart::setMonths(QList<MonthFigures> months)
{
    if (months == _months)
        return;
    _months = std::move(months);
    update();
}

// The width is only a preference: the Expanding policy lets the layout give more.
QSize MonthlyChart::sizeHint() const
{
    return {480, chartHeight};
}

void MonthlyChart::changeEvent(QEvent *event)
{
    // The bars take the theme's primary colour, which a new theme changes.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

// The order matters: the grid goes first so that the bars cover its lines, and the texts come
// last.
void MonthlyChart::paintEvent(QPaintEvent *)
{
    const ThemeColors &colors = QuibelTheme::current().colors;
    const ChartGeometry geometry = chartGeometry(size(), _months);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(colors.border, 1));
    painter.drawLines(geometry.gridLines);

    painter.setPen(Qt::NoPen);
    // The lists are paired with their colours by pointer, which spares copying them; geometry
    // stays alive throughout the loop.
    for (const auto &[bars, color] : {std::pair{&geometry.incomeBars, colors.primary},
                                      std::pair{&geometry.expenseBars, expenseColor}}) {
        painter.setBrush(color);
        for (const QRectF &bar : *bars)
            painter.drawPath(barPath(bar));
    }

    painter.setFont(labelFont(*this));
    // Text is drawn with the pen, which was switched off for the bars, so without this line no
    // label would appear.
    painter.setPen(colors.muted);
    for (const ChartText &label : geometry.gridLabels)
        painter.drawText(label.box, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, label.text);
    for (const ChartText &label : geometry.monthLabels)
        painter.drawText(label.box, Qt::AlignCenter, label.text);
}

// The panel's subtitle speaks of 12 months as fixed text; the chart itself draws as many as the
// list holds.
QWidget *monthlyChartPanel(const QList<MonthFigures> &months)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(legend());
    column->addWidget(new MonthlyChart(months));
    auto *panel = new Panel({.icon = QStringLiteral("bar_chart"),
                             .title = Tr::tr("Monthly sales"),
                             .subtitle = Tr::tr("Sales and expenses over the last 12 months"),
                             .child = content});
    panel->setObjectName(QStringLiteral("monthlyPanel"));
    return panel;
}
