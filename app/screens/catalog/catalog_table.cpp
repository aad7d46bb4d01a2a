#include "catalog_table.h"

#include "components/data_card.h"
#include "components/initials.h"
#include "components/keyboard.h"
#include "components/status.h"
#include "components/ui.h"
#include "components/window_width.h"
#include "core/format.h"
#include "theme/fonts.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtMath>

namespace {

struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Catalog)
};

constexpr QMargins rowPadding{16, 10, 16, 10};
constexpr int columnGap = 12;
constexpr int markSize = 32;
constexpr int markGap = 10;
constexpr int lineGap = 2;
constexpr int badgePadX = 10;
constexpr int badgePadY = 3;
constexpr int badgeGap = 6;

enum class Piece { Name, Badges, Figure, End };

struct Column {
    Piece piece;
    int share;
    const char *label;
};

const QList<Column> &columnsOf(Catalog catalog)
{
    static const QList<Column> items{{Piece::Name, 5, QT_TRANSLATE_NOOP("Catalog", "Name")},
                                     {Piece::Badges, 2, QT_TRANSLATE_NOOP("Catalog", "Type")},
                                     {Piece::Figure, 2, QT_TRANSLATE_NOOP("Catalog", "On hand")},
                                     {Piece::End, 2, QT_TRANSLATE_NOOP("Catalog", "Sale price")}};
    static const QList<Column> contacts{{Piece::Name, 5, QT_TRANSLATE_NOOP("Catalog", "Name")},
                                        {Piece::Badges, 3, QT_TRANSLATE_NOOP("Catalog", "Category")},
                                        {Piece::End, 3, QT_TRANSLATE_NOOP("Catalog", "Phone")}};
    return catalog == Catalog::Items ? items : contacts;
}

// The columns across `content` by their shares, in left-to-right coordinates.
QList<QRect> columnAreas(Catalog catalog, const QRect &content)
{
    const QList<Column> &columns = columnsOf(catalog);
    int shares = 0;
    for (const Column &column : columns)
        shares += column.share;
    const int room = std::max(0, content.width() - columnGap * int(columns.size() - 1));
    QList<QRect> areas;
    int left = content.left();
    int taken = 0;
    for (const Column &column : columns) {
        taken += column.share;
        // Edges from the running share, so rounding never leaves a gap at the end.
        const int right = content.left() + room * taken / shares + columnGap * int(areas.size());
        areas.append(QRect(left, content.top(), right - left, content.height()));
        left = right + columnGap;
    }
    return areas;
}

Qt::Alignment edgeOf(Piece piece)
{
    return piece == Piece::End ? Qt::AlignTrailing : Qt::AlignLeading;
}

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

const QFont &noteFont()
{
    static const QFont f = Fonts::body(12);
    return f;
}

const QFont &badgeFont()
{
    static const QFont f = Fonts::body(12, 600);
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

int badgeWidth(const QString &text)
{
    return qCeil(QFontMetricsF(badgeFont()).horizontalAdvance(text)) + 2 * badgePadX;
}

int badgesWidth(const QList<CatalogRowContent::Badge> &badges)
{
    int width = 0;
    for (const CatalogRowContent::Badge &badge : badges)
        width += badgeWidth(badge.text) + (width > 0 ? badgeGap : 0);
    return width;
}

// `height` high, centred on `area` vertically, same span horizontally.
QRect middle(const QRect &area, int height)
{
    return {area.left(), area.top() + (area.height() - height) / 2, area.width(), height};
}

// The labels of the columns on the soft strip above the rows.
class ColumnLabels : public QWidget {
public:
    ColumnLabels(Catalog catalog, QWidget *parent) : QWidget(parent), _catalog(catalog)
    {
        setObjectName(QStringLiteral("columnLabels"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {720, lineHeight(_font()) + 20}; }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &colors = QuibelTheme::current().colors;
        QPainter painter(this);
        painter.fillRect(rect(), colors.soft);
        painter.setFont(_font());
        painter.setPen(colors.muted);
        const QFontMetrics metrics(painter.font());
        const QList<Column> &columns = columnsOf(_catalog);
        const QList<QRect> areas = columnAreas(_catalog, rect().marginsRemoved(rowPadding));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            QTextOption option(QStyle::visualAlignment(layoutDirection(), edgeOf(columns[i].piece) | Qt::AlignVCenter));
            option.setWrapMode(QTextOption::NoWrap);
            const QRect area = QStyle::visualRect(layoutDirection(), rect(), areas[i].adjusted(0, -10, 0, 10));
            const QString label = Tr::tr(columns[i].label);
            painter.drawText(QRectF(area), metrics.elidedText(label, Qt::ElideRight, area.width()), option);
        }
    }

private:
    static QFont _font() { return Fonts::body(13, 700); }

    Catalog _catalog;
};

CatalogRowContent::Badge statusBadge(const QString &status)
{
    return {documentStatusLabel(status), documentStatusColor(status)};
}

} // namespace

QString itemKindLabel(const QString &kind)
{
    if (kind == u"service")
        return Tr::tr("Service");
    if (kind == u"bundle")
        return Tr::tr("Bundle");
    return Tr::tr("Stock item");
}

CatalogRowContent catalogRowContent(Catalog catalog, const CatalogListRow &row)
{
    const Json &members = row.entry->members;
    const auto text = [&members](std::string_view name) { return json::text(json::member(members, name)); };
    CatalogRowContent content{.name = row.name, .opens = row.entry->serverId};
    if (catalog == Catalog::Items) {
        const QString kind = text("kind");
        const bool service = kind == u"service";
        content.icon = service ? QStringLiteral("build") : QStringLiteral("inventory_2");
        content.note = text("sku");
        content.badges.append({itemKindLabel(kind), service               ? ColorRef(Tone::Amber)
                                                    : kind == u"bundle" ? ColorRef(Tone::Emerald)
                                                                        : ColorRef(&ThemeColors::muted)});
        content.figure = service ? QStringLiteral("—") : qty(json::member(members, "qty_on_hand"));
        content.end = money(json::member(members, "sale_price"));
    } else {
        const QString email = text("email");
        content.note = email.isEmpty() ? text("tax_number") : email;
        if (storedFlag(json::member(members, "is_customer")))
            content.badges.append({Tr::tr("Customer"), Tone::Blue});
        if (storedFlag(json::member(members, "is_supplier")))
            content.badges.append({Tr::tr("Supplier"), Tone::Rose});
        const QString phone = text("phone");
        content.end = phone.isEmpty() ? QStringLiteral("—") : phone;
    }
    if (const QString status = text("_status"); !status.isEmpty() && !row.entry->serverId)
        content.badges.append(statusBadge(status));
    return content;
}

CatalogRow::CatalogRow(Catalog catalog, QWidget *parent) : PaintedRow(parent), _catalog(catalog)
{
    setObjectName(QStringLiteral("catalogRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CatalogRow::setContent(CatalogRowContent content)
{
    _content = std::move(content);
    QStringList spoken{_content.name};
    if (!_content.note.isEmpty())
        spoken << _content.note;
    for (const CatalogRowContent::Badge &badge : std::as_const(_content.badges))
        spoken << badge.text;
    if (!_content.figure.isEmpty())
        spoken << _content.figure;
    spoken << _content.end;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    update();
}

QSize CatalogRow::sizeHint() const
{
    // The same height whatever the record and form, so a new page lays out nothing again.
    const int content = std::max({markSize, lineHeight(boldFont()) + lineGap + lineHeight(noteFont()), badgeHeight()});
    return {tableForm() ? 720 : 360, content + rowPadding.top() + rowPadding.bottom()};
}

void CatalogRow::paintEvent(QPaintEvent *event)
{
    Tappable::paintEvent(event);   // hover and focus marks
    QPainter painter(this);
    paintDivider(painter);
    const ThemeColors &colors = QuibelTheme::current().colors;
    const QRect content = rect().marginsRemoved(rowPadding);

    if (!tableForm()) {
        // The name, and at the end what tells records apart at a glance.
        const bool badgesAtEnd = _catalog == Catalog::Contacts;
        const int natural = badgesAtEnd ? badgesWidth(_content.badges)
                                        : qCeil(QFontMetricsF(boldFont()).horizontalAdvance(_content.end));
        const int endWidth = std::min(content.width() / 2, natural);
        const QRect end(content.right() + 1 - endWidth, content.top(), endWidth, content.height());
        _paintName(painter, content.adjusted(0, 0, -(endWidth + (endWidth > 0 ? columnGap : 0)), 0));
        if (badgesAtEnd)
            _paintBadges(painter, end, Qt::AlignTrailing);
        else
            _paintText(painter, end, _content.end, boldFont(), colors.text, Qt::AlignTrailing, true);
        return;
    }

    const QList<Column> &columns = columnsOf(_catalog);
    const QList<QRect> areas = columnAreas(_catalog, content);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        switch (columns[i].piece) {
        case Piece::Name:
            _paintName(painter, areas[i]);
            break;
        case Piece::Badges:
            _paintBadges(painter, areas[i], Qt::AlignLeading);
            break;
        case Piece::Figure:
            _paintText(painter, areas[i], _content.figure, bodyFont(), colors.text, Qt::AlignLeading, true);
            break;
        case Piece::End:
            _paintText(painter, areas[i], _content.end, _catalog == Catalog::Items ? boldFont() : bodyFont(),
                       colors.text, Qt::AlignTrailing, true);
            break;
        }
    }
}

void CatalogRow::_paintText(QPainter &painter, const QRect &area, const QString &text, const QFont &textFont,
                            const QColor &color, Qt::Alignment edge, bool figures) const
{
    if (area.width() <= 0 || text.isEmpty())
        return;
    painter.setFont(textFont);
    painter.setPen(color);
    QTextOption option(QStyle::visualAlignment(layoutDirection(), edge | Qt::AlignVCenter));
    option.setWrapMode(QTextOption::NoWrap);
    // Names keep their own script's direction at the interface's start edge;
    // figures, codes and phones always read left to right.
    option.setTextDirection(figures ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
    painter.drawText(QRectF(visual(area)), QFontMetrics(textFont).elidedText(text, Qt::ElideRight, area.width()),
                     option);
}

void CatalogRow::_paintName(QPainter &painter, const QRect &area) const
{
    const ThemeColors &colors = QuibelTheme::current().colors;
    const QRect mark = middle(QRect(area.left(), area.top(), markSize, area.height()), markSize);
    painter.setPen(Qt::NoPen);
    if (_content.icon.isEmpty()) {
        const QColor accent = ColorRef(allTones[initialsColorIndex(_content.name)]).resolve();
        painter.setBrush(tint(accent, 0.12));
        painter.drawEllipse(QRectF(visual(mark)));
        QFont initialsFont = boldFont();
        initialsFont.setPixelSize(qRound(markSize * 0.38));
        painter.setFont(initialsFont);
        painter.setPen(accent);
        painter.drawText(visual(mark), Qt::AlignCenter, initialsOf(_content.name));
    } else {
        painter.setBrush(tint(colors.primary, 0.10));
        painter.drawRoundedRect(QRectF(visual(mark)), 8, 8);
        Icons::paint(painter, QRectF(visual(mark.marginsRemoved({7, 7, 7, 7}))), _content.icon, colors.primary,
                     layoutDirection());
    }

    const QRect texts = area.adjusted(markSize + markGap, 0, 0, 0);
    const int nameHeight = lineHeight(boldFont());
    if (_content.note.isEmpty()) {
        _paintText(painter, middle(texts, nameHeight), _content.name, boldFont(), colors.text, Qt::AlignLeading, false);
        return;
    }
    const int noteHeight = lineHeight(noteFont());
    const QRect block = middle(texts, nameHeight + lineGap + noteHeight);
    _paintText(painter, QRect(block.left(), block.top(), block.width(), nameHeight), _content.name, boldFont(),
               colors.text, Qt::AlignLeading, false);
    // Codes, e-mails and tax numbers read left to right.
    _paintText(painter, QRect(block.left(), block.bottom() + 1 - noteHeight, block.width(), noteHeight),
               _content.note, noteFont(), colors.muted, Qt::AlignLeading, true);
}

void CatalogRow::_paintBadges(QPainter &painter, const QRect &area, Qt::Alignment edge) const
{
    // Badges run from the given edge; one that does not fit whole is cut
    // short with an ellipsis (the row's accessible name and the card keep
    // the whole text), and one with no room left for a word is left out.
    const bool fromEnd = edge == Qt::AlignTrailing;
    const QFontMetrics metrics(badgeFont());
    const int smallest = 2 * badgePadX + metrics.horizontalAdvance(QStringLiteral("Mm…"));
    int used = 0;
    for (const CatalogRowContent::Badge &badge : _content.badges) {
        const int width = std::min(badgeWidth(badge.text), area.width() - used);
        if (width < std::min(smallest, badgeWidth(badge.text)))
            break;
        const int left = fromEnd ? area.right() + 1 - used - width : area.left() + used;
        const QRect chip = middle(QRect(left, area.top(), width, area.height()), badgeHeight());
        const QColor color = badge.color.resolve();
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint(color, 0.12));
        const QRectF box = QRectF(visual(chip)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setFont(badgeFont());
        painter.setPen(color);
        painter.drawText(visual(chip), Qt::AlignCenter,
                         metrics.elidedText(badge.text, Qt::ElideRight, width - 2 * badgePadX));
        used += width + badgeGap;
    }
}

CatalogTable::CatalogTable(Catalog catalog, QWidget *header, QWidget *empty, QWidget *footer, QWidget *parent)
    : QFrame(parent), _catalog(catalog), _columns(new ColumnLabels(catalog, this)), _empty(empty)
{
    setProperty("card", true);
    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(0);
    body->addWidget(header);
    body->addWidget(_columns);
    auto *keys = new RowKeys(this);
    QList<QWidget *> keyed;
    for (int i = 0; i < CatalogListView::pageSize; ++i) {
        auto *row = new CatalogRow(catalog, this);
        row->hide();
        connect(row, &QAbstractButton::clicked, this, [this, i, row] {
            // A record written on this device opens once the server gave it an id.
            if (i < _shown && row->content().opens)
                Q_EMIT chosen(_keys[i], *row->content().opens);
        });
        body->addWidget(row);
        _rows.append(row);
        keyed.append(row);
    }
    keys->setRows(keyed);
    body->addWidget(empty);
    // A card taller than its rows keeps them under the header.
    body->addStretch(1);
    body->addWidget(footer);
    _orderTabs(header, footer);

    _watcher = new WindowWidthWatcher(this, [this](int width) { _setTableMode(dataCardUsesTable(width, true)); });
    _setTableMode(dataCardUsesTable(_watcher->width(), true));
    setRows({});
}

void CatalogTable::setRows(std::span<const CatalogListRow *const> rows)
{
    _shown = int(std::min<std::size_t>(rows.size(), _rows.size()));
    _keys.clear();
    for (int i = 0; i < _shown; ++i) {
        _rows[i]->setContent(catalogRowContent(_catalog, *rows[i]));
        _keys.append(rows[i]->entry->key);
    }
    // Rows that stay shown are only repainted; the layout changes only when
    // their number does.
    for (int i = 0; i < _rows.size(); ++i)
        _rows[i]->setVisible(i < _shown);
    _columns->setVisible(_tableMode && _shown > 0);
    _empty->setVisible(_shown == 0);
}

QList<CatalogRow *> CatalogTable::rowWidgets() const
{
    return _rows.mid(0, _shown);
}

void CatalogTable::setTappable(bool tappable)
{
    for (CatalogRow *row : std::as_const(_rows))
        row->setInteractive(tappable);
}

void CatalogTable::_setTableMode(bool table)
{
    _tableMode = table;
    for (CatalogRow *row : std::as_const(_rows))
        row->setTableForm(table);
    _columns->setVisible(_tableMode && _shown > 0);
}

void CatalogTable::_orderTabs(QWidget *header, QWidget *footer)
{
    tabOrderBetween(header, QList<QWidget *>(_rows.cbegin(), _rows.cend()), footer);
}
