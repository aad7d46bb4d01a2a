#pragma once

// The card holding a page of the invoice list: a header (the search and the
// filter), the column labels in the wide form, one row per invoice of the
// page, or the empty state, and a footer (the pager). Its rows are made once
// and given the next page's invoices, so paging, filtering and every
// keystroke repaint rows instead of building them.

#include "invoice_list.h"

#include <QFrame>

#include <span>

class InvoiceRow;
class QVBoxLayout;
class WindowWidthWatcher;

class InvoiceTable : public QFrame {
    Q_OBJECT

public:
    InvoiceTable(QWidget *header, QWidget *empty, QWidget *footer, QWidget *parent = nullptr);

    void setRows(std::span<const InvoiceListRow *const> rows);
    bool tableMode() const { return _tableMode; }
    // The rows standing for the page's invoices, in order.
    QList<QWidget *> rowWidgets() const;

Q_SIGNALS:
    // A row of a document the server knows was chosen: its server id.
    void openInvoice(qint64 id);

private:
    void _setTableMode(bool table);
    void _orderTabs(QWidget *header, QWidget *footer);

    QWidget *_columns;
    QWidget *_empty;
    QList<InvoiceRow *> _rows;
    int _shown = 0;
    bool _tableMode = true;
    WindowWidthWatcher *_watcher;
};
