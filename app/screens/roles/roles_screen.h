#pragma once
// The custom roles of the open company: what each grants per module and how
// many members hold it. A role opens in its editor; a new one starts empty.
// The modules are the service's list, in its order.

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyGroup;
class DataCard;
class QPushButton;
class Spinner;

class RolesScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit RolesScreen(AppState &state, QWidget *parent = nullptr);

    DataCard *list() const { return _list; }
    bool loading() const { return _loading; }

    QCoro::Task<> reload();
    QWidget *renewed() override;

private:
    QWidget *_permissionBadges(const Json &role) const;
    QWidget *_deleteButton(const Json &role);
    QCoro::Task<> _open(Json role);
    QCoro::Task<> _delete(Json role);
    void _setLoading(bool loading);

    AppState &_state;
    QStringList _modules;
    BusyGroup *_busy;
    QPushButton *_create;
    Spinner *_spinner;
    DataCard *_list;
    bool _loading = false;
};
