/*
 * Draws the general journal as a column of cards, one per entry, and closes it with the debit and
 * credit totals. journalBody builds the column from the reply, or returns an empty state when
 * there are no entries. Each JournalEntryCard formats its texts once in the constructor, and
 * painting then only places them. The card's height comes from the same header and line heights
 * that paintEvent steps through, so these have to change together.
 */
#include "journal_body.h"

#include "components/ui.h"
#include "core/format.h"
#include "report_cells.h"
#include "theme/fonts.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Gives the free functions here a tr() in the "ReportBodies" translation context, as they belong
// to no QObject class of their own.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ReportBodies)
};

constexpr int pad = 16;
// Used for both the size hint and the painting; a different value in one of them would cut lines
// off or leave a gap.
constexpr int lineHeight = 30;
constexpr int titleSize = 14;
constexpr int textSize = 13;

} // namespace

QString journalEntryTitle(const Json &entry)
{
    // An entry numbered "J-7" is titled by that number; one without a number and with id 12 starts
    // with "#12".
    const QString number = json::text(json::member(entry, "number"));
    return (number.isEmpty() ? u'#' + json::text(json::member(entry, "id")) : number) + QStringLiteral(" · ")
           + json::text(json::member(entry, "date"));
}

QString journalEntrySubtitle(const Json &entry)
{
    QStringList parts;
    // Empty parts are skipped before joining, so a lone memo gets no separator. With both empty
    // the result is empty, which also selects the lower card header.
    for (const char *key : {"memo", "reference"})
        if (const QString part = json::text(json::member(entry, key)); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

JournalEntryCard::JournalEntryCard(const Json &entry, QWidget *parent)
    : QWidget(parent), _title(journalEntryTitle(entry)), _subtitle(journalEntrySubtitle(entry))
{
    setObjectName(QStringLiteral("journalEntry"));
    // The fixed height policy makes layouts keep the exact height from sizeHint, which is what the
    // painting fills.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto shown = [](const Json &value) {
        const double amount = toNum(value);
        return amount == 0 ? QString() : money(amount);
    };
    for (const Json &line : objectsUnder(entry, "lines"))
        _lines.append({json::text(json::member(line, "code")) + QStringLiteral("  ") + json::text(json::member(line, "account")),
                       shown(json::member(line, "debit")), shown(json::member(line, "credit"))});
    // Painted text is not exposed to assistive technology by itself, so the accessible name
    // carries the title, the subtitle and the lines.
    QStringList spoken{_title, _subtitle};
    for (const Line &line : std::as_const(_lines))
        spoken << line.account << line.debit << line.credit;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

int JournalEntryCard::_headerHeight() const
{
    // The title ends at 34 and the subtitle at 54. Both heights leave room for the dividing rule,
    // drawn 4 above the header's end, at 40 or 58.
    return _subtitle.isEmpty() ? 44 : 62;
}

QSize JournalEntryCard::sizeHint() const
{
    // Two lines under a header with a subtitle give 62 + 2 * 30 + 10 = 132.
    return {400, _headerHeight() + int(_lines.size()) * lineHeight + 10};
}

QSize JournalEntryCard::minimumSizeHint() const
{
    return {260, sizeHint().height()};
}

void JournalEntryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors &colors = QuibelTheme::current().colors;
    const Qt::LayoutDirection direction = layoutDirection();
    // Rectangles are computed as for left-to-right and mirrored here, so one set of sums serves
    // both directions. The alignments below are mirrored in the same way.
    const auto visual = [&](const QRect &logical) { return QStyle::visualRect(direction, rect(), logical); };
    const Qt::Alignment start = QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter);
    const Qt::Alignment end = QStyle::visualAlignment(direction, Qt::AlignRight | Qt::AlignVCenter);

    QPainterPath card;
    // Half a pixel of inset puts the one-pixel border on pixel centres, so it stays sharp and
    // inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ThemeShapes::cardRadius, ThemeShapes::cardRadius);
    painter.fillPath(card, colors.surface);
    painter.setPen(colors.border);
    painter.drawPath(card);

    const int inner = width() - 2 * pad;
    painter.setPen(colors.text);
    painter.setFont(Fonts::body(titleSize, 700));
    painter.drawText(visual({pad, 10, inner, 24}), start, ltr(_title));
    if (!_subtitle.isEmpty()) {
        painter.setPen(colors.muted);
        painter.setFont(Fonts::body(textSize));
        painter.drawText(visual({pad, 34, inner, 20}),
                         start, painter.fontMetrics().elidedText(_subtitle, Qt::ElideRight, inner));
    }
    int y = _headerHeight();
    painter.fillRect(QRect(0, y - 4, width(), 1), colors.border);
    // The 24 is two gaps of 12, before the debit and before the credit. At width 400, inner is 368
    // and the account gets 124: it ends at 140 and the debit starts at 152. At the minimum width
    // of 260 the sum is -16, hence the floor of 0.
    const int accountWidth = std::max(0, inner - 2 * amountWidth - 24);
    for (const Line &line : _lines) {
        painter.setPen(colors.text);
        painter.setFont(Fonts::body(textSize));
        painter.drawText(visual({pad, y, accountWidth, lineHeight}), start,
                         painter.fontMetrics().elidedText(line.account, Qt::ElideRight, accountWidth));
        painter.setFont(Fonts::body(textSize, 500));
        const int debitAt = pad + inner - 2 * amountWidth - 12;
        painter.drawText(visual({debitAt, y, amountWidth, lineHeight}), end, ltr(line.debit));
        painter.drawText(visual({pad + inner - amountWidth, y, amountWidth, lineHeight}), end, ltr(line.credit));
        y += lineHeight;
    }
}

QWidget *journalBody(const Json &reply)
{
    const QList<Json> entries = objectsUnder(reply, "entries");
    if (entries.isEmpty())
        return new EmptyState(QStringLiteral("menu_book"), Tr::tr("No entries in this period"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (json::member(reply, "truncated") == Json(true)) {
        auto *notice = new ThemedLabel(Tr::tr("Only the first 2,000 entries are shown; narrow the period."),
                                       {.color = &ThemeColors::error, .weight = 600});
        notice->setObjectName(QStringLiteral("truncated"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    for (const Json &entry : entries)
        column->addWidget(new JournalEntryCard(entry));
    // The lambda owns a copy of the reply, so it can still be called after this function has
    // returned.
    const auto cells = [reply] {
        return QList<TotalCell>{{totalLabel(), 4},
                                totalAmount(json::member(reply, "total_debit"), 2),
                                totalAmount(json::member(reply, "total_credit"), 2)};
    };
    auto *total = new TotalRow(cells, cells);
    column->addWidget(total);
    column->addStretch();
    return body;
}
