#pragma once

// The card holding a page of a catalogue list: a header (the search and the
// type filter), the column labels in the wide form, one painted row per
// record of the page, or the empty state, and a footer (the pager). The rows
// are made once and given the next page's records, so paging, filtering and
// every keystroke repaint rows instead of building them.

#include "catalog_list.h"
#include "components/tappable.h"
#include "theme/accents.h"

#include <QFrame>

#include <optional>
#include <span>

class WindowWidthWatcher;

// What a row draws of one record, in the current language.
struct CatalogRowContent {
    struct Badge {
        QString text;
        ColorRef color;
    };

    QString icon;   // a leading icon; empty: the name's initials instead
    QString name;
    QString note;   // under the name, when not empty
    QList<Badge> badges;
    QString figure; // the middle figure (items' stock), when the catalogue has one
    QString end;    // the last column: a price or a phone
    std::optional<qint64> opens;   // the server id a tap opens
};

// The content of a record's row: items show a tool or box, the code, the
// kind's badge, stock and price; contacts their initials, e-mail or tax
// number, category badges and phone. A record of this device adds its status chip.
CatalogRowContent catalogRowContent(Catalog catalog, const CatalogListRow &row);

// The label of an item kind ("stock", "service", "bundle").
QString itemKindLabel(const QString &kind);

// One record of the list as a single painted widget: table form from a window
// width of 760, below it the name with the price (items) or badges (contacts)
// at the end.
class CatalogRow : public PaintedRow {
    Q_OBJECT

public:
    CatalogRow(Catalog catalog, QWidget *parent = nullptr);

    void setContent(CatalogRowContent content);
    const CatalogRowContent &content() const { return _content; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _paintName(QPainter &painter, const QRect &area) const;
    void _paintBadges(QPainter &painter, const QRect &area, Qt::Alignment edge) const;
    void _paintText(QPainter &painter, const QRect &area, const QString &text, const QFont &font,
                    const QColor &color, Qt::Alignment edge, bool figures) const;

    Catalog _catalog;
    CatalogRowContent _content;
};

class CatalogTable : public QFrame {
    Q_OBJECT

public:
    CatalogTable(Catalog catalog, QWidget *header, QWidget *empty, QWidget *footer, QWidget *parent = nullptr);

    void setRows(std::span<const CatalogListRow *const> rows);
    bool tableMode() const { return _tableMode; }
    // The rows standing for the page's records, in order.
    QList<CatalogRow *> rowWidgets() const;
    // Whether rows can be chosen at all (a cashier's cannot).
    void setTappable(bool tappable);

Q_SIGNALS:
    // A row of a record the server knows was chosen: its key in the store
    // and its server id.
    void chosen(const QString &key, qint64 serverId);

private:
    void _setTableMode(bool table);
    void _orderTabs(QWidget *header, QWidget *footer);

    Catalog _catalog;
    QWidget *_columns;
    QWidget *_empty;
    QList<CatalogRow *> _rows;
    QStringList _keys;   // of the rows shown: the entries may go with the next refresh
    int _shown = 0;
    bool _tableMode = true;
    WindowWidthWatcher *_watcher;
};
