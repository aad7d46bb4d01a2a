#pragma once
// Every record of a described kind: loaded once from the server (the first
// 200), searched and paged on this computer, leading to creation, to each
// record's detail and to the collection's own actions.

#include "components/data_card.h"
#include "records/resource_spec.h"

#include <QPointer>
#include <QWidget>

class AppState;
class BusyGroup;
class DataCard;
class Loader;
class Pager;

// The rows a page shows out of all loaded ones.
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

    ResourceListScreen(AppState &state, const ResourceSpec &spec, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    DataCard *card() const { return _card; }
    void reload();

private:
    QWidget *_build(const Json &reply);
    QList<QWidget *> _headerButtons();
    QList<Col> _columns() const;
    QWidget *_titleCell(const Json &row) const;
    QWidget *_compactRow(const Json &row) const;
    void _show();
    QCoro::Task<> _create();
    QCoro::Task<> _open(Json row);
    QCoro::Task<> _runListAction(ActionSpec action);

    AppState &_state;
    const ResourceSpec &_spec;
    BusyGroup *_busy;  // the collection's actions and "Create"
    Loader *_loader;
    QPointer<DataCard> _card;
    QPointer<Pager> _pager;
    QList<Json> _rows;
    QString _query;
    int _page = 0;
};
