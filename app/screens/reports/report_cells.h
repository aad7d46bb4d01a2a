#pragma once
// The pieces the report bodies share: amounts, the total band under a table,
// and reading lists out of a reply.

#include "core/json.h"

#include <QWidget>

class QHBoxLayout;
class WindowWidthWatcher;

// An amount with two decimals, left to right: weight 700 when bold, else 500.
QWidget *numCell(const Json &value, bool bold = false);
struct TotalCell;
// A bold amount of a total band, under its column.
TotalCell totalAmount(const Json &value, int flex);

// The objects of the list under `key`; anything else in it is skipped.
QList<Json> objectsUnder(const Json &reply, std::string_view key);

// A cell of a total band and its share of the width.
struct TotalCell {
    QWidget *widget;
    int flex = 1;
    bool end = false;  // an amount, kept to the end edge under its column
};

// The band under a report table, tinted with the primary colour, with a line
// on top. Its cells take their shares of the width; amounts, and the last of
// more than two cells, keep to the end edge, every other to the start. Windows of 760
// and more show the wide cells, narrower ones the narrow cells.
class TotalRow : public QWidget {
    Q_OBJECT

public:
    TotalRow(std::function<QList<TotalCell>()> wide, std::function<QList<TotalCell>()> narrow, QWidget *parent = nullptr);

    bool showsWide() const { return _wide; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _arrange(bool wide);

    std::function<QList<TotalCell>()> _wideCells;
    std::function<QList<TotalCell>()> _narrowCells;
    QHBoxLayout *_line;
    bool _wide = true;
    bool _built = false;
    WindowWidthWatcher *_watcher;
};

// The line over a list the service cut short (its "truncated" flag): only
// part of the rows came, the totals cover them all. Nothing otherwise.
QWidget *truncationNotice(const Json &reply);

// A bold "Total" label, as total bands start.
QWidget *totalLabel();
