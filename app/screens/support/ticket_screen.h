#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class AppPage;
class BusyGroup;
class Loader;
class MessageInput;
class QPushButton;
class QScrollArea;

// One support ticket: its messages as a conversation (the support team's at
// the end side, the person's at the start side), a reply box at the bottom
// and "Close ticket" while the ticket is open. After a reply or closing, the
// ticket is loaded again; the reply box keeps its text when a reply fails.
class TicketScreen : public QWidget {
    Q_OBJECT

public:
    TicketScreen(AppState &state, qint64 id, QWidget *parent = nullptr);

    Loader *loader() const { return _loader; }
    MessageInput *input() const { return _input; }

    QCoro::Task<> reply();
    QCoro::Task<> close();

private:
    QWidget *_build(const Json &ticket);

    AppState &_state;
    qint64 _id;
    BusyGroup *_busy;
    AppPage *_page;
    QPushButton *_close;
    Loader *_loader;
    QScrollArea *_scroll;
    MessageInput *_input;
};
