#pragma once
// Creates or changes one custom role: its name and, for every module the
// service lists, whether the role has no access, reads only, or has full
// access. Saving sends the whole permission record; the page closes with
// true once the service took it and stays, with what was chosen, when it
// refused.

#include "components/page_stack.h"
#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class AppState;
class BusyGroup;
class SegmentedChoice;
class TextField;

// The label of a module key; a key the client does not know is shown as it is.
QString moduleLabel(const QString &key);

class RoleEditor : public QWidget, public LeaveGuard, public Renewable {
    Q_OBJECT

public:
    // `role` is a record of the list, or null for a new role.
    RoleEditor(AppState &state, QStringList modules, Json role, QWidget *parent = nullptr);

    // The body a save would send now.
    Json body() const;
    bool busy() const;
    SegmentedChoice *levelChoice(const QString &module) const;

    QCoro::Task<> save();
    // "Discard changes?" when a name or level differs from what the editor opened with.
    QCoro::Task<bool> confirmLeave() override;
    QWidget *renewed() override;

private:
    QWidget *_permissions();

    AppState &_state;
    const QStringList _modules;
    const Json _role;
    Json _levels;  // module → "none" | "read" | "write", one entry per module
    Json _startBody;
    BusyGroup *_busy;
    TextField *_name;
};
