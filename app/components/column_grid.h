#pragma once

// Equal columns whose number follows the available width: the headline cards
// of a screen (StatGrid) and the fields of a form (FormGrid).

#include <QLayout>
#include <QList>
#include <QWidget>

#include <functional>

// The number of columns for `count` headline cards at least `minCardWidth`
// wide in `width`: as many as fit (1..6, never more than the cards), but a
// divisor of the count when one fills more than half of those columns, so
// that rows come out even (six cards that fit four per row go three and
// three; five stay four and one).
int statGridColumns(int width, int minCardWidth, int count);

// Form fields at least `minFieldWidth` wide: as many as fit, 1..3.
int formGridColumns(int width, int minFieldWidth);

// The width of each of `columns` equal columns `gap` apart.
double columnWidth(int width, int columns, int gap);

class ColumnGridLayout : public QLayout {
public:
    using ColumnRule = std::function<int(int width, int count)>;

    ColumnGridLayout(ColumnRule rule, int horizontalGap, int verticalGap, QWidget *parent = nullptr);
    ~ColumnGridLayout() override;

    int columnsFor(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem *itemAt(int index) const override { return _items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> _visibleItems() const;
    int _arrange(const QRect &rect, bool apply) const;

    ColumnRule _rule;
    int _horizontalGap;
    int _verticalGap;
    QList<QLayoutItem *> _items;
};

// Headline cards (StatCard) in equal columns 14 apart.
class StatGrid : public QWidget {
    Q_OBJECT

public:
    explicit StatGrid(QList<QWidget *> cards = {}, int minCardWidth = 220, QWidget *parent = nullptr);

    void addCard(QWidget *card);
    int columns() const;

private:
    ColumnGridLayout *_layout;
};

// Form fields in up to three equal columns, 16 apart across and 4 down.
class FormGrid : public QWidget {
    Q_OBJECT

public:
    explicit FormGrid(QList<QWidget *> fields = {}, int minFieldWidth = 280, QWidget *parent = nullptr);

    void addField(QWidget *field);
    int columns() const;

private:
    ColumnGridLayout *_layout;
};
