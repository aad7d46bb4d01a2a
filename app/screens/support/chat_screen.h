#pragma once

#include "components/renewal.h"
#include "conversation.h"
#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class AppState;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class WindowWidthWatcher;

// The team chat of the open company: the general channel and one thread per
// colleague, with unread counts, asked for again every 15 seconds while the
// screen is shown. On a wide window the chosen conversation stands beside
// the list; on a narrow one it opens as a page of its own.
class ChatScreen : public QWidget, public Renewable {
    Q_OBJECT

public:
    explicit ChatScreen(AppState &state, QWidget *parent = nullptr);

    QWidget *renewed() override;

    static std::chrono::milliseconds refreshInterval();
    // For tests, which cannot wait fifteen seconds.
    static void setRefreshInterval(std::chrono::milliseconds interval);

    // The threads of the last list received.
    const Json &threads() const { return _threads; }
    // The conversation open beside the list (wide windows only).
    Conversation *openConversation() const { return _open; }

    QCoro::Task<> refresh();
    QCoro::Task<> choose(qint64 peer);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _arrange(bool wide);
    void _drawThreads();
    void _clearThreads();
    void _showFailure(const QString &reason);
    QString _titleOf(const Json &thread) const;
    QWidget *_threadRow(const Json &thread);

    AppState &_state;
    QTimer *_timer;
    WindowWidthWatcher *_watcher;
    bool _wide = false;
    Json _threads = Json::array();
    bool _loaded = false;
    std::optional<qint64> _chosen;
    QPointer<Conversation> _open;
    QWidget *_threadList;
    QVBoxLayout *_threadLayout;
    QWidget *_side;
    QStackedLayout *_sideLayout;
    QWidget *_pick;
    QWidget *_frame;
};
