/*
 * Builds the dashboard's top block from a text column and a result box held in one QBoxLayout. The
 * constructor adds the column, then the box, and both it and each resize go through _arrange,
 * which turns the layout when the block's width crosses the limit. The buttons and chips do
 * nothing themselves: they emit openEntry, newInvoice or refresh and leave the work to whoever
 * listens.
 */
#include "dashboard_hero.h"

#include "components/badge.h"
#include "components/chip.h"
#include "components/flow_layout.h"
#include "components/stat_card.h"
#include "components/ui.h"
#include "core/format.h"
#include "screens/resources/resource_page.h"
#include "theme/icons.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// Its context must stay "Dashboard", the one given to QT_TRANSLATE_NOOP below, or the labels of
// the quick links would not be found when they are looked up at run time.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Dashboard)
};

const QColor surplusColor("#059669");
const QColor deficitColor("#E11D48");

// Plain character pointers let the table be constexpr. The label is the untranslated source text
// and passes through Tr::tr() only when the chips are built; the key goes out unchanged with
// openEntry.
struct QuickLink {
    const char *key;
    const char *icon;
    const char *label;
};

// The places a day's work most often starts from, by their menu keys.
constexpr QuickLink quickLinks[] = {
    {"pos", "point_of_sale", QT_TRANSLATE_NOOP("Dashboard", "Point of sale")},
    {"sales", "receipt_long", QT_TRANSLATE_NOOP("Dashboard", "Sales invoices")},
    {"contacts", "groups", QT_TRANSLATE_NOOP("Dashboard", "Customers & suppliers")},
    {"trialBalance", "assessment", QT_TRANSLATE_NOOP("Dashboard", "Reports")},
};

} // namespace

// The limit itself counts as wide: 699 stacks the two parts, 700 puts them side by side.
bool heroSideBySide(int width)
{
    return width >= 700;
}

// The layout starts as TopToBottom because _sideBySide starts as false; the two must agree, since
// _arrange returns early when it sees no change. _side has to be set before _arrange runs, as a
// wide block sizes it at once.
DashboardHero::DashboardHero(const Json &profit, const QString &currency, bool canWrite, QWidget *parent)
    : QFrame(parent), _row(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("hero"));
    setProperty("card", true);
    _row->setContentsMargins(20, 20, 20, 20);
    _row->setSpacing(20);
    _row->addWidget(_texts(canWrite), 1);
    _side = _netBox(profit, currency);
    _row->addWidget(_side);
    _arrange(width());
}

// Builds the column from top to bottom: badge, heading, description, quick links and actions. The
// signals are wired here too, with the hero as the receiver, so the connections end with it.
QWidget *DashboardHero::_texts(bool canWrite)
{
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SoftBadge(Tr::tr("Accounting & finance"), &ThemeColors::primary, QStringLiteral("insights")),
                      0, Qt::AlignLeading);

    // Two pieces so that the first can take the primary colour; each language
    // words them to read as one heading.
    const TextStyle heading{.size = ThemeFonts::headlineSizes[1], .weight = 700, .headline = true};
    auto *headingRow = new QHBoxLayout;
    // The gap between the two words is the space appended to the first one, so the layout must add
    // none of its own.
    headingRow->setSpacing(0);
    auto *first = new ThemedLabel(Tr::tr("Your") + u' ', {.color = &ThemeColors::primary, .size = heading.size,
                                                            .weight = heading.weight, .headline = true});
    first->setObjectName(QStringLiteral("headingStart"));
    auto *second = new ThemedLabel(Tr::tr("dashboard"), heading);
    second->setObjectName(QStringLiteral("headingEnd"));
    headingRow->addWidget(first);
    headingRow->addWidget(second);
    headingRow->addStretch();
    column->addLayout(headingRow);

    auto *line = new ThemedLabel(
        Tr::tr("Track financial performance, revenue, expenses and customer and supplier activity."),
        {.color = &ThemeColors::muted});
    line->setWordWrap(true);
    column->addWidget(line);

    auto *links = new QWidget;
    auto *flow = new FlowLayout(links);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QuickLink &link : quickLinks) {
        const QString label = Tr::tr(link.label);
        // A button reads "&" as the mark of its shortcut letter.
        auto *chip = new Chip(QStringLiteral("link_") + QLatin1String(link.key),
                              QString(label).replace(QStringLiteral("&"), QStringLiteral("&&")));
        // The accessible name takes the label before doubling: "Customers && suppliers" goes to
        // the button, "Customers & suppliers" to a screen reader.
        chip->setAccessibleName(label);
        // A way somewhere, not a choice: it does not stay pressed.
        chip->setCheckable(false);
        chip->setIcon(Icons::icon(QLatin1String(link.icon), &ThemeColors::primary));
        connect(chip, &QPushButton::clicked, this, [this, key = QString::fromLatin1(link.key)] { Q_EMIT openEntry(key); });
        flow->addWidget(chip);
    }
    column->addWidget(links);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    // Someone who may not write gets a row with Refresh alone.
    if (canWrite) {
        auto *create = pageButton(QStringLiteral("newInvoice"), Tr::tr("New invoice"), QStringLiteral("add"),
                                  ButtonLook::Filled);
        connect(create, &QPushButton::clicked, this, &DashboardHero::newInvoice);
        actions->addWidget(create);
    }
    auto *refresh = pageButton(QStringLiteral("refresh"), Tr::tr("Refresh"), QStringLiteral("refresh"));
    connect(refresh, &QPushButton::clicked, this, &DashboardHero::refresh);
    actions->addWidget(refresh);
    actions->addStretch();
    column->addLayout(actions);
    // Beside a taller result box the spare height collects here, under the actions, and does not
    // spread the lines apart.
    column->addStretch();
    return texts;
}

// One test of the sign picks the colour, the word and the arrow, so the badge, the figure and the
// frame cannot disagree.
QWidget *DashboardHero::_netBox(const Json &profit, const QString &currency)
{
    // Zero counts as a surplus: a month that breaks even is green with the upward arrow.
    const bool surplus = toNum(profit) >= 0;
    const QColor color = surplus ? surplusColor : deficitColor;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("netBox"));
    // The selector names this one frame, so the border and background do not reach the labels
    // inside; it must match the object name set above. HexArgb keeps the transparency of the
    // tints. The first arg() fills %1 and %2 together, which leaves %3 for the radius.
    box->setStyleSheet(QStringLiteral("QFrame#netBox { background: %1; border: 1px solid %2; border-radius: %3px; }")
                           .arg(tint(color, 0.08).name(QColor::HexArgb), tint(color, 0.3).name(QColor::HexArgb))
                           .arg(ThemeShapes::cardRadius));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(new ThemedLabel(Tr::tr("Net this month"), {.color = &ThemeColors::muted, .weight = 600}));
    auto *sign = new SoftBadge(surplus ? Tr::tr("Surplus") : Tr::tr("Deficit"), color,
                               surplus ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"));
    sign->setObjectName(QStringLiteral("netSign"));
    column->addWidget(sign, 0, Qt::AlignLeading);
    auto *figure = new FittedText(money(profit), 30);
    figure->setObjectName(QStringLiteral("netFigure"));
    figure->setColor(color);
    column->addWidget(figure);
    auto *unit = new Sub(currency);
    unit->setObjectName(QStringLiteral("netCurrency"));
    column->addWidget(unit);
    column->addStretch();
    return box;
}

// Takes the block's new width from the event, so the arrangement follows the block and not the
// window.
void DashboardHero::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _arrange(event->size().width());
}

// Touches the layout only when the limit is crossed; a resize from 800 to 900 changes nothing
// here.
void DashboardHero::_arrange(int width)
{
    const bool side = heroSideBySide(width);
    if (side == _sideBySide)
        return;
    _sideBySide = side;
    _row->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth sets the minimum and the maximum alike, so both are lifted on the way back.
    // Otherwise the box would stay 250 wide under a text column that fills the block.
    if (side) {
        _side->setFixedWidth(sideWidth);
    } else {
        _side->setMinimumWidth(0);
        _side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}
