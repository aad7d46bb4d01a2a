#pragma once

// The settings page's view of synchronisation: whether the service is
// reachable, when the last sync was, what waits to be sent, the last error,
// "Sync now", and every change the service refused, each with its details,
// "Edit and resend" where this client has an editor for it, and a delete
// button; "Copy details" puts all of them on the clipboard for support.

#include "failed_change.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFrame>
#include <QStringList>

#include <optional>

class AppState;
class IconView;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class Spinner;
class ThemedLabel;

// The lines under the card's title: the last sync ("never" when none), the
// changes waiting, the last error.
QStringList syncStatusLines(const std::optional<QDateTime> &lastSync, int pending,
                            const std::optional<QString> &lastError);

class SyncCard : public QFrame {
    Q_OBJECT

public:
    explicit SyncCard(AppState &state, QWidget *parent = nullptr);

    QString statusText() const;
    QList<FailedChange> failedChanges() const { return _failed; }

    QCoro::Task<> showDetails(int index);
    QCoro::Task<> resend(int index);
    void discard(int index);
    void copyDetails();

private:
    void _show();
    void _showFailed();
    QWidget *_failedRow(int index);
    QCoro::Task<> _resend(FailedChange change);

    AppState &_state;
    QHBoxLayout *_header;
    IconView *_sign = nullptr;
    ThemedLabel *_status;
    QPushButton *_syncNow;
    Spinner *_spinner;
    QWidget *_failedArea;
    QVBoxLayout *_failedList;
    QList<FailedChange> _failed;
    QStringList _failedShown;  // uuid and error of each row, to rebuild only on a change
};
