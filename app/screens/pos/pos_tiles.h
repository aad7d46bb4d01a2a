#pragma once

// The counter's item tiles: a virtual grid (a list view in icon mode whose
// delegate draws each tile), so a catalogue of 50,000 items scrolls and
// filters without a widget per item.

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QListView>
#include <QStyledItemDelegate>

class AppState;
class PosCatalogue;

class PosTileModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PosTileModel(const PosCatalogue &catalogue, QObject *parent = nullptr);

    void setShown(QList<int> items);
    const QList<int> &shown() const { return _shown; }
    // The catalogue index of a model row.
    int itemAt(int row) const { return _shown.value(row, -1); }
    const PosCatalogue &catalogue() const { return _catalogue; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const PosCatalogue &_catalogue;
    QList<int> _shown;
};

class PosTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where a tile draws its unit button, for a tile at `rect`.
    static QRect unitButtonRect(const QRect &rect, Qt::LayoutDirection direction);
};

class PosTileView : public QListView {
    Q_OBJECT

public:
    static constexpr int maxTileWidth = 170;
    static constexpr int spacing = 8;
    static constexpr double aspect = 1.15;  // width to height

    explicit PosTileView(PosTileModel *model, QWidget *parent = nullptr);

    PosTileModel *tiles() const { return _model; }
    QSize tileSize() const { return _tile; }

Q_SIGNALS:
    // A tile was tapped, or Enter pressed on it: one of the base unit.
    void addRequested(int item);
    // A long press, the unit button, or Alt+Enter: choose a unit.
    void unitRequested(int item);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _layoutTiles();

    PosTileModel *_model;
    QSize _tile{maxTileWidth, int(maxTileWidth / aspect)};
    QPersistentModelIndex _pressed;
    QElapsedTimer _pressTime;
    bool _pressOnUnit = false;
};
