/*
 * Carries a stop request from the operating system to a callback on the event loop. On Windows a
 * console handler queues a call; elsewhere a signal handler writes to a socket pair whose other
 * end a notifier watches. Both handlers reach their target through variables of this file, which
 * serve one StopSignals at a time.
 */
#include "http/stop_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

std::function<void()> *stopHandler = nullptr;

// Runs on a thread of its own, so the stop is queued to the event loop.
BOOL WINAPI onConsoleEvent(DWORD)
{
    // The pointer is tested when the queued call runs, as the StopSignals may be gone by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (stopHandler)
            (*stopHandler)();
    }, Qt::QueuedConnection);
    return TRUE;
}

#else

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe that the event loop watches.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

#endif

} // namespace

StopSignals::StopSignals(std::function<void()> onStop, QObject *parent) : QObject(parent), _onStop(std::move(onStop))
{
#ifdef Q_OS_WIN
    stopHandler = &_onStop;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    _notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Takes one byte per activation; without the read the notifier would keep firing for the
        // same signal.
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        _onStop();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

StopSignals::~StopSignals()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    stopHandler = nullptr;
#else
    // Default handling returns first, so no later signal writes to a closed descriptor, and the
    // notifier goes before the descriptor it watches.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    delete _notifier;
    _notifier = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
#endif
}
