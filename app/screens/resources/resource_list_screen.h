#pragma once
// Every record of a described kind, a page at a time: the service pages and
// searches (so a kind with thousands of records lists and finds them all),
// and the screen leads to creation, to each record's detail and to the
// collection's own actions. A server that answers with a plain list has no
// paging: its rows are paged and searched here.

#include "components/data_card.h"
#include "records/resource_spec.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <QWidget>

class AppState;
class BusyGroup;
class DataCard;
class Loader;
class Pager;

// The rows a page shows out of all rows of a plain list.
struct ListPage {
    QList<Json> rows;
    int matching = 0;
    int page = 0;   // clamped
    int pages = 0;
};

ListPage listPage(const AppState &state, const ResourceSpec &spec, const QList<Json> &rows, const QString &query,
                  int page);

class ResourceListScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int pageSize = 25;
    // How long typing rests before the search goes to the server; tests shorten it.
    static inline std::chrono::milliseconds searchDelay{300};

    ResourceListScreen(AppState &state, const ResourceSpec &spec, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    DataCard *card() const { return _card; }
    void reload();

private:
    Json _query() const;
    QCoro::Task<> _fetch();
    // Shows the rows of a reply, a page of the server's or a plain list.
    void _apply(const Json &reply);
    QWidget *_build(const Json &reply);
    QList<QWidget *> _headerButtons();
    QList<Col> _columns() const;
    QWidget *_titleCell(const Json &row) const;
    QWidget *_compactRow(const Json &row) const;
    QCoro::Task<> _create();
    QCoro::Task<> _open(Json row);
    QCoro::Task<> _runListAction(ActionSpec action);

    AppState &_state;
    const ResourceSpec &_spec;
    BusyGroup *_busy;  // the collection's actions and "Create"
    Loader *_loader;
    QPointer<DataCard> _card;
    QPointer<Pager> _pager;
    QTimer *_searchPause;
    QString _search;
    int _page = 0;
    quint64 _fetches = 0;  // a reply of an older fetch is dropped
};
