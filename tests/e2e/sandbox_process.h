#pragma once

// quibelar-sandbox started as a process for one suite: started on a free port,
// its standard output read line by line (the sandbox prints there the codes it
// would send by e-mail), and stopped with SIGTERM.

#include <QProcess>
#include <QRegularExpressionMatch>
#include <QStringList>

#include <chrono>
#include <optional>

class SandboxProcess {
public:
    struct Timeouts {
        std::chrono::milliseconds start{30'000};  // seeding included
        std::chrono::milliseconds line{10'000};
        std::chrono::milliseconds stop{10'000};
    };

    explicit SandboxProcess(Timeouts timeouts);
    SandboxProcess() : SandboxProcess(Timeouts{}) {}
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess &) = delete;
    SandboxProcess &operator=(const SandboxProcess &) = delete;

    // Runs the sandbox with "--port 0" and `arguments`, and waits for its first
    // line. False, with the reason in error(), when it does not come.
    bool start(const QStringList &arguments = {});
    // "http://127.0.0.1:PORT" from the first line.
    QString baseUrl() const { return _baseUrl; }
    QString error() const { return _error; }

    // The number of lines read so far: a mark for waitForLine.
    qsizetype lineCount();
    QStringList lines() const { return _lines; }
    // The first line after `from` that matches, waiting for it to be printed.
    std::optional<QRegularExpressionMatch> waitForLine(const QRegularExpression &pattern, qsizetype from);

    // Sends SIGTERM and waits. The exit code of a process that ended normally
    // in time; nothing otherwise (the process is then killed).
    std::optional<int> stop();

private:
    void _readLines();

    Timeouts _timeouts;
    QProcess _process;
    QByteArray _pending;
    QStringList _lines;
    QString _baseUrl;
    QString _error;
};
