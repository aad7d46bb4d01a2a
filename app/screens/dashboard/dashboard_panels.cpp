/*
 * Builds the cash panel and the card of recent invoices straight from the report's JSON rows,
 * without turning them into structs first. Small cell builders read the members by key, and the
 * card's wide columns and its compact tile share them, so a number, date or total looks the same
 * in both. The overdue rule sits in one function that the date cell asks. The card's callbacks
 * keep a reference to AppState, which therefore has to outlive the card.
 */
#include "dashboard_panels.h"

#include "components/badge.h"
#include "components/data_card.h"
#include "components/initials.h"
#include "components/link_button.h"
#include "components/panel.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/app_state.h"
#include "core/format.h"
#include "records/invoice_actions.h"
#include "records/invoice_kinds.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives these free functions a tr() in the dashboard's translation context; the unnamed namespace
// keeps it apart from the structs of the same name in the neighbouring files.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Dashboard)
};

// Stands in for a missing document number or contact, so the place is visibly blank and not just
// empty.
const QString dash = QStringLiteral("—");

// Callers take an empty result to mean that the row has no such value, and choose their fallback
// from that.
QString text(const Json &row, const char *key)
{
    return json::text(json::member(row, key));
}

// A figure followed by its currency code, left to right as one piece.
QString amountIn(const Json &value, const QString &currency)
{
    return money(value) + u' ' + currency;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setProperty("role", "divider");
    line->setFixedHeight(1);
    return line;
}

// The line brings its own margin of 10 above and below, because the list that holds it has no
// spacing.
QWidget *cashLine(AppState &state, const Json &row)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("cashLine"));
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(10);
    // Any kind other than "bank", a missing one included, gets the cash icon.
    const bool bank = text(row, "kind") == u"bank";
    layout->addWidget(new IconView(bank ? QStringLiteral("account_balance") : QStringLiteral("payments"), 20,
                                   &ThemeColors::primary));
    auto *name = new ThemedLabel(state.t(json::member(row, "name")), {.weight = 600});
    // The name takes the spare width and is cut short when that runs out, which leaves the amount
    // whole.
    name->setElided(true);
    layout->addWidget(name, 1);
    // Shows the box's own balance in its own currency, whereas the panel's total adds converted
    // figures. A row with a balance of 100 and a balance_base of 370 reads 100 here but adds 370
    // to the total.
    layout->addWidget(new Amount(amountIn(json::member(row, "balance"), text(row, "currency"))));
    return line;
}

// Never returns an empty text, so the initials and the name built from it have something to show.
QString contactOf(AppState &state, const Json &row)
{
    const QString contact = state.t(json::member(row, "contact"));
    return contact.isEmpty() ? dash : contact;
}

// A document without a number gets a muted dash instead of an empty tag.
QWidget *numberCell(const Json &row)
{
    const QString number = text(row, "number");
    if (number.isEmpty())
        return new ThemedLabel(dash, {.color = &ThemeColors::muted});
    return new NumberTag(number);
}

// The initials, the contact and a second line under it.
QWidget *contactCell(const QString &contact, int initialsSize, QWidget *second)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new Initials(contact, initialsSize));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ThemedLabel(contact, {.weight = 700});
    name->setElided(true);
    texts->addWidget(name);
    texts->addWidget(second, 0, Qt::AlignLeading);
    // Joining the outer layout also makes the cell the parent of the labels and of `second`, so
    // the caller need not delete it.
    line->addLayout(texts, 1);
    return cell;
}

// The due date, or the date of a document without one, red and marked while overdue.
QWidget *dueCell(const Json &row, const QString &today)
{
    // The date shown may be the document's own, but the mark does not depend on that choice:
    // recentInvoiceOverdue judges the row itself.
    const QString due = text(row, "due_date");
    return new DateCell(due.isEmpty() ? text(row, "date") : due,
                        recentInvoiceOverdue(row, today) ? Tr::tr("Overdue") : QString());
}

// Each document keeps its own currency, which may differ from the one of the cash total.
QWidget *totalCell(const Json &row)
{
    return new Amount(amountIn(json::member(row, "total"), text(row, "currency")));
}

// The narrow form of a row, made from the same cells as the columns. The number and the date take
// the line under the contact, where the wide form has the kind of document, so the kind is not
// shown here.
QWidget *compactTile(AppState &state, const Json &row, const QString &today)
{
    auto *tile = new QWidget;
    auto *layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto *under = new QWidget;
    auto *underLine = new QHBoxLayout(under);
    underLine->setContentsMargins(0, 0, 0, 0);
    underLine->setSpacing(8);
    underLine->addWidget(numberCell(row));
    underLine->addWidget(dueCell(row, today));
    layout->addWidget(contactCell(contactOf(state, row), 34, under), 1);
    auto *end = new QVBoxLayout;
    end->setSpacing(4);
    end->addWidget(totalCell(row), 0, Qt::AlignTrailing);
    end->addWidget(new StatusChip(text(row, "status")), 0, Qt::AlignTrailing);
    layout->addLayout(end);
    return tile;
}

// The connection keeps its own copy of viewAll and ends with the header. viewAll must hold a
// function, since the click calls it without a check.
QWidget *cardHeader(const std::function<void()> &viewAll)
{
    auto *header = new QWidget;
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(16, 14, 16, 10);
    line->setSpacing(10);
    line->addWidget(new IconTile(QStringLiteral("receipt_long"), 32));
    line->addWidget(new SectionTitle(Tr::tr("Recent invoices")), 1);
    auto *all = new LinkButton(Tr::tr("View all"));
    all->setObjectName(QStringLiteral("viewAll"));
    QObject::connect(all, &LinkButton::clicked, header, viewAll);
    line->addWidget(all);
    return header;
}

} // namespace

// Anything but an array totals 0.
double cashTotal(const Json &cash)
{
    double total = 0;
    if (cash.is_array())
        for (const Json &row : cash) {
            // Only a null falls back to "balance"; a converted figure of 0 is used as it is.
            // Balances of 50 with no base and 100 with a base of 370 give 50 + 370 = 420.
            const Json &base = json::member(row, "balance_base");
            total += toNum(base.is_null() ? json::member(row, "balance") : base);
        }
    return total;
}

QWidget *cashPanel(AppState &state, const Json &cash, const QString &currency)
{
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (cash.is_array())
        for (const Json &row : cash) {
            // The count is still 0 before the first line, so dividers stand between lines and none
            // above the first.
            if (column->count() > 0)
                column->addWidget(divider());
            column->addWidget(cashLine(state, row));
        }
    // The sum is wrapped in Json so that it takes the same formatting path as the service's own
    // figures. With no rows the panel still appears, with a total of 0.
    auto *panel = new Panel({.icon = QStringLiteral("account_balance_wallet"),
                             .title = Tr::tr("Cash and banks"),
                             .subtitle = Tr::tr("Cash and bank balance") + QStringLiteral(": ")
                                         + ltr(amountIn(Json(cashTotal(cash)), currency)),
                             .child = list,
                             .padding = {16, 4, 16, 8},
                             .color = QColor("#059669")});
    panel->setObjectName(QStringLiteral("cashPanel"));
    return panel;
}

// The kind is tested first, so the due date of a bill or a return is not looked at.
bool recentInvoiceOverdue(const Json &row, const QString &today)
{
    return text(row, "kind") == InvoiceKinds::salesInvoice && isOverdue(row, today);
}

DataCard *recentInvoicesCard(AppState &state, const QList<Json> &rows, RecentInvoicesActions actions)
{
    // One day for every row, however long the drawing takes.
    const QString day = today();
    // The lambdas copy the day, because the local is gone once this function returns, but refer to
    // the caller's AppState, which is not copied.
    QList<Col> columns{
        {.label = Tr::tr("Number"), .cell = numberCell, .flex = 2},
        {.label = Tr::tr("Contact"),
         .cell = [&state](const Json &row) -> QWidget * {
             return contactCell(contactOf(state, row), 30, new Sub(kindLabel(text(row, "kind"))));
         },
         .flex = 4},
        {.label = Tr::tr("Due date"), .cell = [day](const Json &row) { return dueCell(row, day); }, .flex = 3},
        {.label = Tr::tr("Total"), .cell = totalCell, .flex = 3},
        {.label = Tr::tr("Status"),
         .cell = [](const Json &row) -> QWidget * { return new StatusChip(text(row, "status")); },
         .flex = 2,
         .end = true},
    };
    auto *card = new DataCard({.rows = rows,
                               .columns = columns,
                               .header = cardHeader(actions.viewAll),
                               .onRowTap = actions.open,
                               .compactRow = [&state, day](const Json &row) { return compactTile(state, row, day); },
                               .empty = new EmptyState(QStringLiteral("receipt_long"), Tr::tr("No invoices yet"))});
    card->setObjectName(QStringLiteral("recentInvoices"));
    return card;
}
