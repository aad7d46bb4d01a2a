#pragma once
// One bank statement against the books of its cash box: the four figures,
// the statement's lines with their matches, and the book lines of the period
// the bank has not shown. Every step (matching by hand or automatically,
// unmatching, booking an entry for a line, closing) goes through one runner
// and the service's answer replaces the page whole; a failed step leaves the
// page as it was. The page closes with true once the statement is deleted.

#include "components/busy.h"
#include "components/renewal.h"
#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// Whether "Close reconciliation" may be pressed: the statement is open, no
// step runs, the difference is at most 0.004 either way and every line of
// the statement is matched.
bool closeAllowed(const Json &page, bool busy);

class StatementPage : public QWidget, public Renewable {
    Q_OBJECT

public:
    StatementPage(AppState &state, Json statementId, QWidget *parent = nullptr);

    // The page data as the service last gave it (null until it came).
    const Json &data() const { return _data; }
    bool busy() const { return _busy->busy(); }
    QWidget *renewed() override;

private:
    using Request = std::function<QCoro::Task<Json>()>;

    StatementPage(AppState &state, Json statementId, Json data, QWidget *parent);

    QCoro::Task<> _load();
    // Runs one step: busy while it runs, its answer as the new page data.
    QCoro::Task<> _run(Request request, QString done = {});
    QCoro::Task<> _pickMatch(Json line);
    QCoro::Task<> _createEntry(Json line);
    QCoro::Task<> _delete();

    void _show();
    // The progress line and the close button follow the steps running.
    void _followBusy(bool busy);
    bool _open() const;
    QString _currency() const;
    QList<QWidget *> _headerActions();
    QWidget *_figures();
    QWidget *_linesPanel();
    QWidget *_outstandingPanel();
    QWidget *_matchCell(const Json &line);

    AppState &_state;
    Json _statementId;
    Json _data;
    BusyGroup *_busy;
    QVBoxLayout *_column;
    QPointer<QWidget> _content;
    QProgressBar *_progress = nullptr;
    QPointer<QPushButton> _close;
};
