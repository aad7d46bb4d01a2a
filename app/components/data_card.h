#pragma once

#include "core/json.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class QVBoxLayout;
class WindowWidthWatcher;

// A column of a DataCard table.
struct Col {
    QString label{};
    std::function<QWidget *(const Json &row)> cell{};
    int flex = 1;      // share of the row's width
    bool end = false;  // aligned to the end edge: figures
    std::optional<int> width{};  // a fixed width instead of a share
};

// Table rows from 760 pixels of window width, or whenever no compact row is
// given; compact rows below that.
bool dataCardUsesTable(int windowWidth, bool hasCompactRow);

struct DataCardOptions {
    QList<Json> rows{};
    QList<Col> columns{};
    QWidget *header = nullptr;
    std::function<void(const Json &row)> onRowTap{};
    std::function<QWidget *(const Json &row)> compactRow{};
    QWidget *empty = nullptr;  // shown when there are no rows
    QWidget *footer = nullptr;  // typically a Pager
};

// The standard list card: a header, then the rows as a table (a strip of
// column labels, one line per row) or, in narrow windows, as compact rows
// drawn by the screen; the empty state when there are none; a footer.
// Tapping a row (mouse, Enter or Space) calls onRowTap with it. The rows are
// one stop for Tab; Up and Down move between them (RowKeys).
class DataCard : public QFrame {
    Q_OBJECT

public:
    explicit DataCard(DataCardOptions options, QWidget *parent = nullptr);

    void setRows(QList<Json> rows);
    const QList<Json> &rows() const { return _options.rows; }
    bool tableMode() const { return _tableMode; }
    // The widgets standing for the rows, in order (tests and keyboard paths).
    QList<QWidget *> rowWidgets() const;

private:
    void _rebuild();
    void _orderTabs();
    QWidget *_tableHeader();
    QWidget *_rowWidget(const Json &row);
    QWidget *_tableLine(const Json &row);
    QWidget *_cellBox(const Col &column, QWidget *content);

    DataCardOptions _options;
    bool _tableMode = true;
    QVBoxLayout *_body;
    QWidget *_rowsArea = nullptr;
    QList<QWidget *> _rowWidgets;
    WindowWidthWatcher *_watcher;
};
