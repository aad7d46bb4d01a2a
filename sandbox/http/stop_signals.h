#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGINT and SIGTERM (Ctrl+C, Ctrl+Break and console close on Windows)
// into a call on the event loop, so the sandbox stops between requests with its
// data closed properly rather than in the middle of one.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void()> onStop, QObject *parent = nullptr);
    ~StopSignals() override;

private:
    std::function<void()> _onStop;
    QSocketNotifier *_notifier = nullptr;
};
