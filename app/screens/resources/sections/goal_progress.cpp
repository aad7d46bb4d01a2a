/*
 * Turns a goal's "percent" into a painted bar and a panel for the detail view. goalFraction reads
 * the figure and percentFraction brings it into 0 .. 1, the range the bar's painting relies on.
 * goalProgressSection puts the bar beside the unclamped figure.
 */
#include "goal_progress.h"

#include "components/panel.h"
#include "components/ui.h"
#include "core/format.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Records)
};

} // namespace

double percentFraction(const Json &percent)
{
    // 45 gives 0.45, 130 gives 1 and -5 gives 0.
    return std::clamp(toNum(percent) / 100.0, 0.0, 1.0);
}

double goalFraction(const Json &row)
{
    return percentFraction(json::member(row, "percent"));
}

GoalProgressBar::GoalProgressBar(double fraction, ColorRef fill, int height, QWidget *parent)
    : QWidget(parent), _fraction(fraction), _fill(fill)
{
    setObjectName(QStringLiteral("goalProgress"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(Tr::tr("Progress"));
    // The bar is only painted, so its state is also given as text: a fraction of 0.456 reads
    // "46%".
    setAccessibleDescription(QStringLiteral("%1%").arg(qRound(_fraction * 100)));
}

QSize GoalProgressBar::sizeHint() const
{
    // The width is just a wish, as the size policy lets the bar expand; the height is the fixed
    // one from the constructor.
    return {240, height()};
}

void GoalProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(_track.resolve());
    painter.drawRoundedRect(track, radius, radius);
    // Needed before the minimum width below, which would otherwise paint a round dot for a goal at
    // 0.
    if (_fraction <= 0)
        return;
    // Never narrower than its own height, so a small share still shows both round ends.
    const qreal width = std::max(track.height(), track.width() * _fraction);
    // On a 240 by 12 track, 0.01 would be 2.4 wide and is drawn 12 wide. visualRect mirrors the
    // rectangle in a right-to-left layout: a fill 60 wide then starts at 180 instead of 0.
    const QRect fill = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, qRound(width), height()));
    painter.setBrush(_fill.resolve());
    painter.drawRoundedRect(QRectF(fill), radius, radius);
}

QWidget *goalProgressSection(AppState &, const Json &row)
{
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The bar takes all the spare width; the figure beside it keeps its own.
    layout->addWidget(new GoalProgressBar(goalFraction(row)), 1, Qt::AlignVCenter);
    // The figure itself, also beyond 100: the bar cannot show by how much a target was passed.
    auto *percent = new Amount(qty(Json(toNum(json::member(row, "percent")))) + u'%');
    percent->setObjectName(QStringLiteral("goalPercent"));
    layout->addWidget(percent, 0, Qt::AlignVCenter);
    // What was reached against the target: not one of the form's fields, so shown here.
    const QString reached = ltr(money(json::member(row, "progress")) + QStringLiteral(" / ")
                                + money(json::member(row, "target")));
    return new Panel(
        {.icon = QStringLiteral("flag"), .title = Tr::tr("Progress"), .subtitle = reached, .child = content});
}
