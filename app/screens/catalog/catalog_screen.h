#pragma once

// The catalogue of the company's items (tab 0) or of its customers and
// suppliers (tab 1), read from the local store, so it is kept offline:
// records written on this device show at once as waiting to be sent. Type
// filter, search and paging work on the store's catalogue index, so a
// keystroke reads nothing from the store and translates no name.

#include "catalog_list.h"
#include "components/renewal.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class CatalogTable;
class Pager;
class PrintMenu;
class QLineEdit;
class QPushButton;
class SegmentedChoice;

class CatalogScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    CatalogScreen(AppState &state, int tab, QWidget *parent = nullptr);

    Catalog catalog() const { return _catalog; }
    // Reads the local store again, as after a form or the import closed.
    void reload();

    QWidget *renewed() override;

    CatalogTable *card() const { return _card; }
    QLineEdit *searchField() const { return _searchField; }
    SegmentedChoice *filterChoice() const { return _filterChoice; }
    const CatalogListView &view() const { return _view; }
    // The print menu shown for the current filter, when the role may print.
    PrintMenu *printMenu() const;

private:
    // What the rows were worked out from; revisions are never handed out
    // twice, so equal sources mean equal rows, also for another screen.
    struct Source {
        quint64 revision;
        QString lang;
        bool operator==(const Source &) const = default;
    };
    using Rows = std::shared_ptr<const std::vector<CatalogListRow>>;
    static Rows _rowsOf(Catalog catalog, const Source &source, const std::function<std::vector<CatalogListRow>()> &make);

    // What the page on screen shows; the same again is not drawn again (the
    // engine announces changes far more often than the catalogue changes).
    struct Shown {
        Source source;
        QString filter;
        QString search;
        int page;
        bool operator==(const Shown &) const = default;
    };

    QList<QWidget *> _headerActions();
    void _setFilter(const QString &filter);
    void _show(bool again = false);
    void _open(const QString &key);
    void _newRecord();
    void _import();
    void _exportCsv();
    bool _mayCreate() const;

    AppState &_state;
    Catalog _catalog;
    QString _filter = QStringLiteral("all");
    QString _search;
    int _page = 0;

    std::optional<Shown> _shown;
    Rows _rows;
    CatalogListView _view;

    QList<std::pair<QString, PrintMenu *>> _printMenus;   // by the filter whose parameters each carries
    QLineEdit *_searchField = nullptr;
    SegmentedChoice *_filterChoice = nullptr;
    CatalogTable *_card = nullptr;
    Pager *_pager = nullptr;
};
