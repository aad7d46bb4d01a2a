/*
 * Paints one invoice as a table row or a card, without child widgets. setRow copies what is shown
 * out of the list row and schedules a repaint, so painting does not go back to the invoice entry.
 * sizeHint and paintEvent choose the form by the same tableForm() test and share the height
 * helpers, so a change to what is stacked in one must be made in the other. Areas are handed
 * between the paint methods unmapped and go through visual() just before drawing.
 */
#include "invoice_row.h"

#include "components/initials.h"
#include "components/status.h"
#include "components/ui.h"
#include "core/format.h"
#include "invoice_list.h"
#include "records/invoice_kinds.h"
#include "theme/accents.h"
#include "theme/fonts.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <array>
#include <numeric>

namespace {

// Supplies tr() in the "Invoices" context, also used by the other invoice list code.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Invoices)
};

// Row padding, and the further padding of the card form.
constexpr QMargins rowPadding{16, 10, 16, 10};
// Added to rowPadding, so a card's content starts 16 + 12 = 28 pixels in and 10 + 10 = 20 down.
constexpr QMargins cardPadding{12, 10, 12, 10};
constexpr int columnGap = 12;
// Relative widths of number, contact, date, due date, total and status, 15 shares in all.
// _paintTable picks the columns by index, so the order and count must match it.
constexpr std::array<int, 6> columnShares{2, 4, 2, 2, 3, 2};
constexpr int initialsSize = 32;
constexpr int initialsGap = 10;
constexpr int lineGap = 2;
constexpr int dateIconSize = 14;
constexpr int dateIconGap = 6;
constexpr int badgePadX = 10;
constexpr int badgePadY = 3;
constexpr int cardLineGap = 6;

// Built on the first call and kept, as painting asks for it many times. Being local to the
// function also delays it until a row needs it, rather than building a font before the application
// object exists.
const QFont &bodyFont()
{
    static const QFont f = Fonts::body(ThemeFonts::bodySize);
    return f;
}

const QFont &boldFont()
{
    static const QFont f = Fonts::body(ThemeFonts::bodySize, 700);
    return f;
}

const QFont &badgeFont()
{
    static const QFont f = Fonts::body(12, 600);
    return f;
}

const QFont &noteFont()
{
    static const QFont f = Fonts::body(11);
    return f;
}

int lineHeight(const QFont &f)
{
    return QFontMetrics(f).height();
}

int badgeHeight()
{
    return lineHeight(badgeFont()) + 2 * badgePadY;
}

// Rounded up so that a label fits its own badge: an advance of 41.3 gives 42 + 20 = 62.
int badgeWidth(const QString &text)
{
    return qCeil(QFontMetricsF(badgeFont()).horizontalAdvance(text)) + 2 * badgePadX;
}

// `height` high, centred on `area` vertically, same span horizontally.
QRect middle(const QRect &area, int height)
{
    // In an area 52 high, a height of 32 starts 10 below the top. A height larger than the area
    // sticks out on both sides.
    return {area.left(), area.top() + (area.height() - height) / 2, area.width(), height};
}

} // namespace

// Splits the width by share after taking off the five gaps. A content 810 wide leaves 750, or 50 a
// share: the first column spans 0 to 100, the second 112 to 312, and the last ends at 810 exactly.
QList<QRect> InvoiceRowGeometry::columns(const QRect &content)
{
    const int shares = std::accumulate(columnShares.begin(), columnShares.end(), 0);
    // A width smaller than the gaps gives columns of zero width, which _paintText skips.
    const int room = std::max(0, content.width() - columnGap * int(columnShares.size() - 1));
    QList<QRect> result;
    int left = content.left();
    int taken = 0;
    for (const int share : columnShares) {
        taken += share;
        // Edges from the running share, so rounding never leaves a gap at the end.
        const int right = content.left() + room * taken / shares + columnGap * int(result.size());
        result.append(QRect(left, content.top(), right - left, content.height()));
        left = right + columnGap;
    }
    return result;
}

InvoiceRow::InvoiceRow(QWidget *parent) : PaintedRow(parent)
{
    setObjectName(QStringLiteral("invoiceRow"));
    // The height is held to sizeHint, while the width may follow the list.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Copies the texts already formatted, so the entry behind `row` is needed only during this call.
void InvoiceRow::setRow(const InvoiceListRow &row)
{
    const InvoiceEntry &entry = *row.entry;
    _shown = {.number = entry.number,
              .contact = row.contact,
              .kind = kindLabel(entry.kind),
              .date = dateCellText(entry.date),
              .dueDate = dateCellText(entry.dueDate),
              .overdue = row.overdue,
              .total = money(entry.total, {.currency = entry.currency}),
              .status = entry.effectiveStatus,
              .error = entry.error};
    // A local entry leaves _opens empty; the others carry their serverId.
    _opens = entry.local ? std::nullopt : std::optional(entry.serverId);

    // A painted row has no labels for a screen reader to find, so its content is joined into one
    // name, in the order of the table. The refusal is spoken along with the kind, although the
    // painting shows it in the kind's place.
    QStringList spoken{_shown.number.isEmpty() ? QStringLiteral("—") : _shown.number, _shown.contact, _shown.kind,
                       _shown.date, _shown.dueDate};
    if (_shown.overdue)
        spoken << Tr::tr("Overdue");
    spoken << _shown.total << documentStatusLabel(_shown.status);
    if (!_shown.error.isEmpty())
        spoken << _shown.error;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    // The refusal may be longer than its line.
    setToolTip(_shown.error);
    // A repaint is enough, since sizeHint does not depend on the invoice.
    update();
}

// The initials circle or the name above the kind, whichever is taller: text lines of 18 and 17
// give 18 + 2 + 17 = 37, more than the circle's 32.
int InvoiceRow::_contactHeight() const
{
    return std::max(initialsSize, lineHeight(boldFont()) + lineGap + lineHeight(bodyFont()));
}

// An overdue date has a note line below it.
int InvoiceRow::_dateHeight(bool overdue) const
{
    return std::max(dateIconSize, lineHeight(bodyFont())) + (overdue ? lineHeight(noteFont()) : 0);
}

QSize InvoiceRow::sizeHint() const
{
    // The same height whatever the invoice, so a new page lays out nothing again.
    if (tableForm()) {
        // Room for the overdue note is counted even when the date is not overdue.
        const int content = std::max({_contactHeight(), _dateHeight(true), badgeHeight()});
        return {720, content + rowPadding.top() + rowPadding.bottom()};
    }
    // Follows the two stacks of _paintCard: contact above number and date, and total above status.
    // The taller one sets the height. The card's date is drawn without the overdue note, hence
    // false.
    const int start = _contactHeight() + cardLineGap + std::max(badgeHeight(), _dateHeight(false));
    const int end = lineHeight(boldFont()) + cardLineGap + badgeHeight();
    return {360, std::max(start, end) + rowPadding.top() + rowPadding.bottom() + cardPadding.top()
                     + cardPadding.bottom()};
}

void InvoiceRow::paintEvent(QPaintEvent *event)
{
    // Runs before the painter below exists, because a widget can have only one active painter at a
    // time, and so that the texts are drawn over the marks.
    Tappable::paintEvent(event);   // hover and focus marks
    QPainter painter(this);
    paintDivider(painter);
    if (tableForm())
        _paintTable(painter);
    else
        _paintCard(painter);
}

void InvoiceRow::_paintTable(QPainter &painter) const
{
    const QList<QRect> columns = InvoiceRowGeometry::columns(rect().marginsRemoved(rowPadding));
    _paintNumber(painter, columns[0]);
    _paintContact(painter, columns[1]);
    _paintDate(painter, columns[2], _shown.date, false);
    _paintDate(painter, columns[3], _shown.dueDate, _shown.overdue);
    _paintText(painter, columns[4], ltr(_shown.total), boldFont(), QuibelTheme::current().colors.text,
               Qt::AlignLeading, true);
    _paintChip(painter, columns[5]);
}

void InvoiceRow::_paintCard(QPainter &painter) const
{
    const QRect content = rect().marginsRemoved(rowPadding).marginsRemoved(cardPadding);
    const int totalWidth = qCeil(QFontMetricsF(boldFont()).horizontalAdvance(_shown.total));
    // The end column is as wide as the total or the status badge needs, up to half the card. With
    // 304 pixels of content, a total of 90 and a badge of 70, it takes 90 and the start column
    // gets 304 - 90 - 10 = 204.
    const int endWidth = std::min(content.width() / 2,
                                  std::max(totalWidth, badgeWidth(documentStatusLabel(_shown.status))));
    // QRect::right() is the last pixel inside, hence the + 1: content from 28 with width 304 ends
    // at 331, and a width of 90 starts at 242.
    const QRect end(content.right() - endWidth + 1, content.top(), endWidth, content.height());
    const QRect start(content.left(), content.top(), content.width() - endWidth - initialsGap, content.height());

    const int referenceHeight = std::max(badgeHeight(), _dateHeight(false));
    // The stack is centred as a whole, then the contact gets its upper part and the number with
    // the date its lower part.
    const QRect startColumn = middle(start, _contactHeight() + cardLineGap + referenceHeight);
    _paintContact(painter, startColumn.adjusted(0, 0, 0, -(cardLineGap + referenceHeight)));
    QRect reference(startColumn.left(), startColumn.bottom() + 1 - referenceHeight, startColumn.width(),
                    referenceHeight);
    // The number is painted here, and its width tells where the date may begin. setLeft keeps the
    // right edge, so the date's area shrinks by the same amount.
    reference.setLeft(reference.left() + _paintNumber(painter, reference) + initialsGap);
    _paintDate(painter, reference, _shown.date, false);

    const int totalHeight = lineHeight(boldFont());
    const QRect endColumn = middle(end, totalHeight + cardLineGap + badgeHeight());
    _paintText(painter, endColumn.adjusted(0, 0, 0, -(cardLineGap + badgeHeight())), ltr(_shown.total), boldFont(),
               QuibelTheme::current().colors.text, Qt::AlignTrailing, true);
    _paintChip(painter, endColumn.adjusted(0, totalHeight + cardLineGap, 0, 0));
}

// Draws one line of text, centred vertically and shortened with an ellipsis if it is too wide. An
// area without width draws nothing.
void InvoiceRow::_paintText(QPainter &painter, const QRect &area, const QString &text, const QFont &textFont,
                            const QColor &color, Qt::Alignment alignment, bool figures) const
{
    if (area.width() <= 0)
        return;
    painter.setFont(textFont);
    painter.setPen(color);
    // Leading and trailing are settled by the widget's direction and become absolute, so a name in
    // a script of the other direction stays at the same edge.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment));
    option.setWrapMode(QTextOption::NoWrap);
    // Names keep their own script's direction at the interface's start edge;
    // figures always read left to right.
    option.setTextDirection(figures ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
    const QRectF box(visual(area));
    // Laid out once: measuring it first and drawing it after would shape it
    // twice, and shaping is most of what a page of rows costs to paint.
    QTextLayout layout(text, textFont, painter.device());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    // Text too wide for the box is shortened and drawn by the painter instead, which shapes it
    // again; this costs extra for long texts only. drawText needs AlignVCenter, as the manual
    // centring below does not apply to it.
    if (line.naturalTextWidth() > box.width()) {
        option.setAlignment(option.alignment() | Qt::AlignVCenter);
        painter.drawText(box, QFontMetrics(textFont).elidedText(text, Qt::ElideRight, area.width()), option);
        return;
    }
    line.setPosition(QPointF(0, (box.height() - line.height()) / 2));
    layout.draw(&painter, box.topLeft());
}

void InvoiceRow::_paintContact(QPainter &painter, const QRect &area) const
{
    const QRect badge = middle(QRect(area.left(), area.top(), initialsSize, area.height()), initialsSize);
    // Chosen from the contact's name, so rows of the same contact share a colour.
    const QColor accent = ColorRef(allTones[initialsColorIndex(_shown.contact)]).resolve();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(accent, 0.12));
    painter.drawEllipse(QRectF(visual(badge)));
    // A copy, so the shared bold font keeps its size. 32 * 0.38 is 12.16, rounded to 12 pixels.
    QFont initialsFont = boldFont();
    initialsFont.setPixelSize(qRound(initialsSize * 0.38));
    painter.setFont(initialsFont);
    painter.setPen(accent);
    painter.drawText(visual(badge), Qt::AlignCenter, initialsOf(_shown.contact));

    const int nameHeight = lineHeight(boldFont());
    const int kindHeight = lineHeight(bodyFont());
    const QRect texts = middle(area.adjusted(initialsSize + initialsGap, 0, 0, 0), nameHeight + lineGap + kindHeight);
    const ThemeColors &colors = QuibelTheme::current().colors;
    _paintText(painter, QRect(texts.left(), texts.top(), texts.width(), nameHeight), _shown.contact, boldFont(),
               colors.text, Qt::AlignLeading, false);
    // A refusal takes the kind's line and its font, so the row keeps its height. The tooltip holds
    // the full text if it is cut here.
    const bool refused = !_shown.error.isEmpty();
    _paintText(painter, QRect(texts.left(), texts.bottom() + 1 - kindHeight, texts.width(), kindHeight),
               refused ? _shown.error : _shown.kind, bodyFont(), refused ? colors.error : colors.muted,
               Qt::AlignLeading, false);
}

// Returns the width taken, from which the card places the date. An empty number is drawn as a
// muted dash without a tag.
int InvoiceRow::_paintNumber(QPainter &painter, const QRect &area) const
{
    const ThemeColors &colors = QuibelTheme::current().colors;
    if (_shown.number.isEmpty()) {
        const int width = QFontMetrics(bodyFont()).horizontalAdvance(QStringLiteral("—"));
        _paintText(painter, area, QStringLiteral("—"), bodyFont(), colors.muted, Qt::AlignLeading, false);
        return width;
    }
    // A number wider than the area gets a tag cut to the area, and its text is then shortened
    // inside the padding.
    const QRect tag = middle(QRect(area.left(), area.top(), std::min(area.width(), badgeWidth(_shown.number)),
                                   area.height()),
                             badgeHeight());
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(colors.primary, 0.10));
    painter.drawRoundedRect(QRectF(visual(tag)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    _paintText(painter, tag.adjusted(badgePadX, 0, -badgePadX, 0), _shown.number, badgeFont(), colors.primary,
               Qt::AlignHCenter, true);
    return tag.width();
}

int InvoiceRow::_paintDate(QPainter &painter, const QRect &area, const QString &date, bool overdue) const
{
    const ThemeColors &colors = QuibelTheme::current().colors;
    // Icon and date share this first line; the icon is centred on it, and the overdue note starts
    // right below. The block's height comes from _dateHeight, which must count the same lines.
    const int dateLine = std::max(dateIconSize, lineHeight(bodyFont()));
    const QRect block = middle(area, _dateHeight(overdue));
    const QRect icon(block.left(), block.top() + (dateLine - dateIconSize) / 2, dateIconSize, dateIconSize);
    Icons::paint(painter, QRectF(visual(icon)), QStringLiteral("calendar_today"), overdue ? colors.error : colors.muted,
                 layoutDirection());
    // In a block from 0 to 99 the icon ends at 13, so the text starts at 20 and is 99 - 13 - 6 =
    // 80 wide, ending at 99 as well.
    const QRect text(icon.right() + 1 + dateIconGap, block.top(), block.right() - icon.right() - dateIconGap, dateLine);
    _paintText(painter, text, ltr(date), bodyFont(), overdue ? colors.error : colors.text, Qt::AlignLeading, true);
    if (overdue)
        _paintText(painter, QRect(block.left(), block.top() + dateLine, block.width(), lineHeight(noteFont())),
                   Tr::tr("Overdue"), noteFont(), colors.error, Qt::AlignLeading, false);
    return dateIconSize + dateIconGap + QFontMetrics(bodyFont()).horizontalAdvance(date);
}

// Sets the status at the end edge of the area: a chip 62 wide in an area from 0 to 99 starts at
// 38. A label too long for the area has its chip limited to that width and its text shortened.
void InvoiceRow::_paintChip(QPainter &painter, const QRect &area) const
{
    const QString label = documentStatusLabel(_shown.status);
    const QColor color = documentStatusColor(_shown.status);
    const int width = std::min(area.width(), badgeWidth(label));
    const QRect row(area.right() + 1 - width, area.top(), width, area.height());
    const QRect chip = middle(row, badgeHeight());
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint(color, 0.12));
    const QRectF box = QRectF(visual(chip)).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes the ends full half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // Takes off the padding that badgeWidth added, leaving the label its measured width.
    _paintText(painter, chip.adjusted(badgePadX, 0, -badgePadX, 0), label, badgeFont(), color, Qt::AlignHCenter,
               false);
}
