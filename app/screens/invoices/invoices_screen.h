#pragma once

// The documents of one family, sales (invoices and returns) or purchases
// (bills and returns), read from the local store: they are listed without a
// connection, and documents written on this device show at once as waiting
// to be sent. Filters, search and paging work on the store's invoice index,
// so a keystroke reads nothing from the store.

#include "components/renewal.h"
#include "invoice_list.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppPage;
class AppState;
class InvoiceTable;
class Pager;
class QLineEdit;
class QPushButton;
class SegmentedChoice;
class StatCard;
class StatGrid;

class InvoicesScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    InvoicesScreen(AppState &state, bool sales, QWidget *parent = nullptr);

    bool sales() const { return _sales; }
    // Shows the other family; the search, the filter and the page stay.
    void setSales(bool sales);
    // Reads the local store again, as after the editor closed.
    void reload();

    QWidget *renewed() override;

    InvoiceTable *card() const { return _card; }
    Pager *pager() const { return _pager; }
    StatGrid *figures() const { return _figures; }
    QLineEdit *searchField() const { return _searchField; }
    SegmentedChoice *filterChoice() const { return _filterChoice; }
    const InvoiceListView &view() const { return _view; }

Q_SIGNALS:
    // A document sent and pulled back was chosen: its server id.
    void openInvoice(qint64 id);
    // "New invoice" with the family's default kind.
    void newInvoice(const QString &kind);

private:
    // What the rows were worked out from; when it changes they are worked out
    // again. Revisions are never handed out twice, so equal sources mean
    // equal rows, also for another screen of the same application state.
    struct Source {
        quint64 invoices;
        quint64 contacts;
        QString lang;
        QString today;
        bool sales;
        bool operator==(const Source &) const = default;
    };
    using Rows = std::shared_ptr<const std::vector<InvoiceListRow>>;
    // The rows of the source, worked out by `make` unless a screen did already.
    static Rows _rowsOf(const Source &source, const std::function<std::vector<InvoiceListRow>()> &make);

    // What the page on screen shows; the same again is not drawn again (the
    // engine announces changes far more often than the invoices change).
    struct Shown {
        Source source;
        InvoiceFilter filter;
        QString search;
        int page;
        QString currency;
        bool operator==(const Shown &) const = default;
    };

    void _show(bool again = false);
    void _showFigures();
    void _exportCsv();

    AppState &_state;
    bool _sales;
    InvoiceFilter _filter = InvoiceFilter::All;
    QString _search;
    int _page = 0;

    std::optional<Source> _source;
    std::optional<Shown> _shown;
    Rows _rows;   // shared with the next screen of the family
    InvoiceListView _view;

    AppPage *_frame = nullptr;
    StatGrid *_figures = nullptr;
    StatCard *_countFigure = nullptr;
    StatCard *_totalFigure = nullptr;
    StatCard *_balanceFigure = nullptr;
    StatCard *_overdueFigure = nullptr;
    QLineEdit *_searchField = nullptr;
    SegmentedChoice *_filterChoice = nullptr;
    InvoiceTable *_card = nullptr;
    Pager *_pager = nullptr;
};
