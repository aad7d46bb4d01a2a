/*
 * Paints catalogue items as a grid of tiles and turns taps and keys into two requests: add one, or
 * choose a unit. The model holds the catalogue indexes to show, one per row, and the delegate
 * looks the item up through it while painting. The view works out the tile size when it is
 * resized, the delegate reads that size back for its hint, and both use the same rectangle for the
 * unit button, so what is drawn is what is hit. The signals carry catalogue indexes, not rows, so
 * filtering does not change their meaning.
 */
#include "pos_tiles.h"

#include "core/format.h"
#include "records/pos_cart.h"
#include "records/pos_catalogue.h"
#include "theme/fonts.h"
#include "theme/icons.h"
#include "theme/quibel_theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

// Gives the free functions and the view one translation context, "Pos"; a bare tr() inside a
// Q_OBJECT class would look in that class's own context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Pos)
};

constexpr int padding = 10;
constexpr int unitButtonSize = 28;
// Compared on release, not by a timer: a tile held for 499 ms adds one, at 500 ms it asks for a
// unit, and nothing happens while it is still held.
constexpr int longPressMs = 500;

bool hasUnits(const Json &item)
{
    const Json &units = json::member(item, "units");
    return units.is_array() && !units.empty();
}

// Empty for kinds other than stock; paint() then moves the price down into the free line and
// data() leaves the part out.
QString onHandLine(const Json &item)
{
    if (json::text(json::member(item, "kind")) != u"stock")
        return {};
    return Tr::tr("On hand") + QStringLiteral(": ") + ltr(qty(json::member(item, "qty_on_hand")));
}

// Up to `maxLines` lines of `text` wrapped in `width`, the last one elided.
QStringList wrapped(const QString &text, const QFont &font, int width, int maxLines, Qt::LayoutDirection direction)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it must be set before textLength() is
        // read and before the next createLine().
        line.setLineWidth(width);
        // The last allowed line gets all the remaining text, not just its own share, so eliding
        // can show that something was cut. simplified() keeps that rest on one line.
        if (lines.size() == maxLines - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Keeps a reference to the catalogue, not a copy, so the catalogue must outlive the model.
PosTileModel::PosTileModel(const PosCatalogue &catalogue, QObject *parent)
    : QAbstractListModel(parent), _catalogue(catalogue)
{
}

// A full reset: views drop their current tile, and persistent indexes such as the view's _pressed
// become invalid.
void PosTileModel::setShown(QList<int> items)
{
    beginResetModel();
    _shown = std::move(items);
    endResetModel();
}

int PosTileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant PosTileModel::data(const QModelIndex &index, int role) const
{
    // itemAt() gives -1 for a row outside the shown list, including the row -1 of an invalid
    // index.
    const int item = itemAt(index.row());
    if (item < 0)
        return {};
    if (role == Qt::DisplayRole)
        return _catalogue.name(item);
    // The tile is painted by hand, so a screen reader gets the name, price and stock from here.
    if (role == Qt::AccessibleTextRole) {
        const Json &record = _catalogue.item(item);
        QStringList parts{_catalogue.name(item), money(unitPrice(record, {}))};
        if (const QString onHand = onHandLine(record); !onHand.isEmpty())
            parts << onHand;
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

// Takes the full grid cell, not the inset card. For a cell of 170 by 147 at 0,0 the card ends at
// 165,142, so the button starts at 131,108; right to left it starts at 10,108.
QRect PosTileDelegate::unitButtonRect(const QRect &rect, Qt::LayoutDirection direction)
{
    const QRect tile = rect.adjusted(PosTileView::spacing / 2, PosTileView::spacing / 2, -PosTileView::spacing / 2,
                                     -PosTileView::spacing / 2);
    const int x = direction == Qt::RightToLeft ? tile.left() + 6 : tile.right() - 6 - unitButtonSize;
    return QRect(x, tile.bottom() - 6 - unitButtonSize, unitButtonSize, unitButtonSize);
}

// The size comes from the view, which must have set it before it lays out; without a PosTileView
// the hint is 170 by 147.
QSize PosTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    if (const auto *view = qobject_cast<const PosTileView *>(option.widget))
        return view->tileSize();
    return {PosTileView::maxTileWidth, int(PosTileView::maxTileWidth / PosTileView::aspect)};
}

void PosTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PosTileModel *>(index.model());
    const int item = model ? model->itemAt(index.row()) : -1;
    if (item < 0)
        return;
    const Json &record = model->catalogue().item(item);
    const ThemeColors &colors = QuibelTheme::current().colors;
    const Qt::LayoutDirection direction = option.direction;
    const QRect tile = option.rect.adjusted(PosTileView::spacing / 2, PosTileView::spacing / 2,
                                            -PosTileView::spacing / 2, -PosTileView::spacing / 2);
    const bool current = option.state & QStyle::State_HasFocus;
    const bool hovered = option.state & QStyle::State_MouseOver;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half pixel inset puts the one pixel border on pixel centres, so antialiasing does not
    // blur it over two.
    card.addRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), ThemeShapes::cardRadius, ThemeShapes::cardRadius);
    painter->fillPath(card, hovered ? colors.primarySoft : colors.surface);
    painter->setPen(QPen(current ? colors.primary : colors.border, current ? 2 : 1));
    painter->drawPath(card);

    const QRect inner = tile.adjusted(padding, padding, -padding, -padding);
    // The side is already resolved from the direction here; AlignAbsolute stops Qt from mirroring
    // it a second time.
    const Qt::Alignment start = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const QFont nameFont = Fonts::body(ThemeFonts::bodySize, 700);
    const int lineHeight = QFontMetrics(nameFont).height();
    painter->setFont(nameFont);
    painter->setPen(colors.text);
    int y = inner.top();
    for (const QString &line : wrapped(model->catalogue().name(item), nameFont, inner.width(), 3, direction)) {
        painter->drawText(QRect(inner.left(), y, inner.width(), lineHeight), start | Qt::AlignVCenter, line);
        y += lineHeight;
    }

    const QFont priceFont = Fonts::body(ThemeFonts::bodySize + 1, 700);
    const QFont noteFont = Fonts::body(12, 400);
    const QString onHand = onHandLine(record);
    // The name fills down from the top while stock and price stack up from the bottom, so the
    // price sits just above the stock line, or at the bottom without one.
    int bottom = inner.bottom();
    if (!onHand.isEmpty()) {
        const int height = QFontMetrics(noteFont).height();
        painter->setFont(noteFont);
        painter->setPen(colors.muted);
        painter->drawText(QRect(inner.left(), bottom - height, inner.width(), height), start | Qt::AlignVCenter, onHand);
        bottom -= height + 2;
    }
    const int priceHeight = QFontMetrics(priceFont).height();
    painter->setFont(priceFont);
    painter->setPen(colors.primary);
    painter->drawText(QRect(inner.left(), bottom - priceHeight, inner.width(), priceHeight), start | Qt::AlignVCenter,
                      ltr(money(unitPrice(record, {}))));

    // Items tracked by serial show no unit button even when they have units.
    if (hasUnits(record) && !tracksSerials(record)) {
        const QRect button = unitButtonRect(option.rect, direction);
        QPainterPath circle;
        circle.addEllipse(QRectF(button));
        painter->fillPath(circle, colors.primarySoft);
        Icons::paint(*painter, QRectF(button).adjusted(6, 6, -6, -6), QStringLiteral("inventory_2"), colors.primary,
                     direction);
    }
    painter->restore();
}

PosTileView::PosTileView(PosTileModel *model, QWidget *parent) : QListView(parent), _model(model)
{
    setObjectName(QStringLiteral("tiles"));
    setAccessibleName(Tr::tr("Items"));
    setModel(model);
    // The view does not take ownership of a delegate, so the parent is what deletes it.
    setItemDelegate(new PosTileDelegate(this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; Static keeps the tiles in the grid.
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setToolTip(Tr::tr("Enter adds one; Alt+Enter chooses a unit"));
}

void PosTileView::_layoutTiles()
{
    const int width = viewport()->width();
    // Rounds the column count up, so tiles shrink to fill the row rather than pass the maximum
    // width. A width of 500 gives 669 / 170 = 3 columns of 166, each 144 high. Below 80 pixels the
    // tile stops shrinking.
    const int columns = std::max(1, (width + maxTileWidth - 1) / maxTileWidth);
    const int tileWidth = std::min(maxTileWidth, width / columns);
    // Set before the layout runs, because the delegate's sizeHint() reads it.
    _tile = QSize(std::max(80, tileWidth), int(std::max(80, tileWidth) / aspect));
    setGridSize(_tile);
    doItemsLayout();
}

void PosTileView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    _layoutTiles();
}

void PosTileView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int item = _model->itemAt(currentIndex().row());
    // Enter without a current tile falls through to the list view's own handling.
    if (enter && item >= 0) {
        if (event->modifiers() & Qt::AltModifier)
            Q_EMIT unitRequested(item);
        else
            Q_EMIT addRequested(item);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void PosTileView::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    // A persistent index, so if the tiles are filtered between press and release it turns invalid
    // and the release adds nothing.
    _pressed = indexAt(event->position().toPoint());
    _pressTime.start();
    _pressOnUnit = _pressed.isValid()
                   && PosTileDelegate::unitButtonRect(visualRect(_pressed), layoutDirection()).contains(event->position().toPoint());
}

void PosTileView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // Sliding off to another tile before letting go cancels the tap.
    if (event->button() != Qt::LeftButton || !_pressed.isValid() || released != _pressed)
        return;
    const int item = _model->itemAt(released.row());
    // Cleared before the signal, so a slot that changes the tiles or opens a sheet finds no press
    // pending.
    _pressed = QPersistentModelIndex();
    // What counts for the button is where the press began, not where it ended.
    if (_pressOnUnit || _pressTime.elapsed() >= longPressMs)
        Q_EMIT unitRequested(item);
    else
        Q_EMIT addRequested(item);
}
