#pragma once

#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class Loader;
class QPushButton;

// The notifications the service raised for this person: unread ones in bold
// with a dot, each marked read when tapped; "Mark all read" marks them all.
// The list is loaded again after every successful mark.
class NotificationsScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit NotificationsScreen(AppState &state, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    bool busy() const { return _busy; }
    // The list in the current language, loaded afresh.
    QWidget *renewed() override;

private:
    QWidget *_list(const Json &data);
    QWidget *_row(const Json &notification);
    QCoro::Task<> _markRead(Json body);

    AppState &_state;
    Loader *_loader;
    QPushButton *_markAll;
    bool _busy = false;
};
