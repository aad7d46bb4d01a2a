/*
 * Builds two detail sections whose content has to be fetched: a budget's lines with their use and
 * totals, and the maintenance records of an asset. Both public builders take the id from the
 * record, give null without one, and hand a request and a build function to a FetchedSection. That
 * widget starts the request at once and swaps in the built content when the reply has come. A
 * build function returns null to leave the section as it was. The lambdas hold the AppState by
 * reference, so it has to outlive the sections.
 */
#include "report_sections.h"

#include "goal_progress.h"

#include "components/loader.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "screens/resources/ref_source.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Gives the free functions below a tr() in the "Records" translation context, as they have no
// QObject class of their own.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Records)
};

const QColor overspentColor("#D32F2F");
constexpr int budgetBarHeight = 8;

QString text(const Json &row, const char *key)
{
    return json::text(json::member(row, key));
}

QFrame *card()
{
    auto *frame = new QFrame;
    frame->setProperty("card", true);
    return frame;
}

// A section filled from one request made when it is built. What it shows
// while waiting stays when the request fails or the reply gives nothing to
// show; without anything to show while waiting it stays hidden until then.
class FetchedSection : public QWidget {
public:
    using Request = std::function<QCoro::Task<Json>()>;
    using Build = std::function<QWidget *(const Json &reply)>;

    // The layout and the waiting widget have to be in place before the request starts: the
    // coroutine runs at once up to its first suspension and later replaces what the layout holds.
    FetchedSection(Request request, Build build, QWidget *waiting) : _layout(new QVBoxLayout(this))
    {
        _layout->setContentsMargins(0, 0, 0, 0);
        if (waiting)
            _layout->addWidget(waiting, 0, Qt::AlignHCenter);
        else
            hide();
        // Both functions move into by-value parameters of the coroutine, so they live in its frame
        // for as long as the request takes.
        QCoro::connect(_fetch(std::move(request), std::move(build)), this, [] {});
    }

private:
    QCoro::Task<> _fetch(Request request, Build build)
    {
        // The section can be deleted while the request is under way, for instance when the detail
        // is closed. No member may be touched after the co_await until this pointer has been
        // tested.
        const QPointer<FetchedSection> self(this);
        Json reply;
        try {
            reply = co_await request();
        } catch (...) {
            // The record reads without its report: nothing to tell the person.
            co_return;
        }
        if (!self)
            co_return;
        // Built before the old content goes, so that a null result leaves the waiting widget, or
        // the hidden state, untouched.
        QWidget *content = build(reply);
        if (!content)
            co_return;
        // takeAt() only detaches the layout item; the widget stays a child of the section and
        // would still be drawn, so widget and item are deleted separately.
        while (QLayoutItem *item = _layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        _layout->addWidget(content);
        // Needed for a section built without a waiting widget, which hid itself in the
        // constructor.
        show();
    }

    QVBoxLayout *_layout;
};

// One card for a budget line: code and name, a bar, then actual against budget with the
// percentage. The percentage is the report's own figure and is not worked out from the two amounts
// here.
QWidget *budgetLine(AppState &state, const Json &line)
{
    auto *frame = card();
    frame->setObjectName(QStringLiteral("budgetLine"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *title = new ThemedLabel(ltr(text(line, "code")) + QStringLiteral(" · ") + state.t(json::member(line, "name")),
                                  {.weight = 600});
    title->setObjectName(QStringLiteral("budgetLineTitle"));
    title->setElided(true);
    column->addWidget(title);

    // With used_percent at 120 an expense line gets the red bar, while an income line keeps the
    // primary colour. Exactly 100 is not overspent.
    const Json &used = json::member(line, "used_percent");
    // Income beyond its budget is good news; only spending beyond it is a warning.
    const bool overspent = toNum(used) > 100 && text(line, "type") == u"expense";
    // Both branches are wrapped in ColorRef because a QColor and a pointer to a theme member have
    // no common type for the conditional.
    auto *bar = new GoalProgressBar(percentFraction(used),
                                    overspent ? ColorRef(overspentColor) : ColorRef(&ThemeColors::primary),
                                    budgetBarHeight);
    bar->setObjectName(QStringLiteral("budgetBar"));
    column->addWidget(bar);

    // A null percentage is shown as a dash, so that it does not read as a real zero.
    const QString percent = used.is_null() ? QStringLiteral("—") : json::text(used);
    auto *figures = new ThemedLabel(Tr::tr("Actual") + QStringLiteral(": ")
                                        + ltr(money(json::member(line, "actual")) + QStringLiteral(" / ")
                                              + money(json::member(line, "budget")))
                                        + QStringLiteral(" · ") + ltr(percent + u'%'),
                                    {.color = &ThemeColors::muted, .size = 13});
    figures->setObjectName(QStringLiteral("budgetLineFigures"));
    column->addWidget(figures);
    return frame;
}

// Null for a reply that is not an object, which keeps the spinner in place. An object without a
// "rows" array still gives the title and the totals, and entries of the array that are not objects
// are passed over.
QWidget *budgetReport(AppState &state, const Json &report)
{
    if (!report.is_object())
        return nullptr;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionTitle(Tr::tr("Budget vs actual")));
    const Json &lines = json::member(report, "rows");
    if (lines.is_array())
        for (const Json &line : lines)
            if (line.is_object())
                column->addWidget(budgetLine(state, line));
    auto *total = new QHBoxLayout;
    total->setContentsMargins(4, 4, 4, 0);
    total->addWidget(new ThemedLabel(Tr::tr("Total"), {.weight = 700}), 1);
    auto *figures = new Amount(money(json::member(report, "total_actual")) + QStringLiteral(" / ")
                               + money(json::member(report, "total_budget")));
    figures->setObjectName(QStringLiteral("budgetTotal"));
    total->addWidget(figures);
    column->addLayout(total);
    return content;
}

QWidget *maintenanceLine(const Json &record)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("maintenanceLine"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new ThemedLabel(text(record, "description"), {.weight = 600});
    title->setElided(true);
    texts->addWidget(title);
    // The calendar day of a date or a date and time.
    const QString date = text(record, "date").left(10);
    // "2024-03-05T09:30:00" has been cut to "2024-03-05" here. Without a date the row has just its
    // description and cost.
    if (!date.isEmpty()) {
        auto *day = new Sub(ltr(date));
        day->setObjectName(QStringLiteral("maintenanceDate"));
        texts->addWidget(day);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(new Amount(money(json::member(record, "cost"))));
    return line;
}

// An empty list gives null, and as this section has no waiting widget it then stays hidden, title
// included.
QWidget *maintenanceHistory(const Json &reply)
{
    const QList<Json> records = unwrap(reply);
    if (records.isEmpty())
        return nullptr;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionTitle(Tr::tr("Maintenance")));
    auto *list = card();
    list->setObjectName(QStringLiteral("maintenanceList"));
    auto *lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(0);
    for (const Json &record : records) {
        // The layout's own count tells whether a line came before, so dividers stand only between
        // lines: three records give five items, line, divider, line, divider, line.
        if (lines->count() > 0) {
            auto *divider = new QFrame;
            divider->setProperty("role", "divider");
            divider->setFixedHeight(1);
            lines->addWidget(divider);
        }
        lines->addWidget(maintenanceLine(record));
    }
    column->addWidget(list);
    return content;
}

} // namespace

// The id goes into the request path, so it is needed as text, and an empty one would address no
// budget.
QWidget *budgetReportSection(AppState &state, const Json &row)
{
    const QString id = text(row, "id");
    if (id.isEmpty())
        return nullptr;
    auto *section = new FetchedSection(
        [&state, path = u"budgets/" + id + u"/report"] {
            return state.api().get(path, Json{{"locale", state.api().lang()}});
        },
        [&state](const Json &report) { return budgetReport(state, report); }, new Spinner);
    section->setObjectName(QStringLiteral("budgetReport"));
    return section;
}

// The id is kept as Json and copied into the lambda, so it is sent with the type it has in the
// record and does not depend on the row living on.
QWidget *assetMaintenanceSection(AppState &state, const Json &row)
{
    const Json &id = json::member(row, "id");
    if (id.is_null())
        return nullptr;
    auto *section = new FetchedSection(
        [&state, id] { return state.api().get(QStringLiteral("asset-maintenances"), Json{{"asset_id", id}}); },
        maintenanceHistory, nullptr);
    section->setObjectName(QStringLiteral("assetMaintenance"));
    return section;
}
