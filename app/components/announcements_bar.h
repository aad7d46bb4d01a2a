#pragma once

#include "core/json.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AppState;
class QVBoxLayout;

// The service's messages to everyone, under the home shell's top bar: the
// first three, one tinted strip each, until each is closed. The list is
// asked for once, when the bar is first shown; a failure leaves the bar
// empty. A closed announcement goes at once (the next one moves up) and the
// service is told, whatever it answers; it stays closed for the rest of the
// run, even when a later list still holds it.
class AnnouncementsBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int shownAtOnce = 3;

    explicit AnnouncementsBar(AppState &state, QWidget *parent = nullptr);

    // The announcements not closed yet, in the service's order.
    const QList<Json> &announcements() const { return _announcements; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> _load();
    void _showStrips();
    QWidget *_strip(const Json &announcement);
    void _dismiss(const Json &announcement);

    AppState &_state;
    QList<Json> _announcements;
    QVBoxLayout *_strips;
    bool _asked = false;
};
