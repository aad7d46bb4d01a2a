/*
 * Runs the sandbox program as a child process and turns its standard output into a list of lines.
 * start() comes first, since the base URL is taken from the first line printed. Bytes collect in
 * _pending until a newline completes a line, which then moves to _lines; this happens on the
 * ready-read signal and whenever a method calls _readLines() itself. lineCount() gives a position
 * from which waitForLine() searches, and stop() ends the process and reports its exit code.
 */
#include "sandbox_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SandboxProcess::SandboxProcess(Timeouts timeouts) : _timeouts(timeouts)
{
    _process.setProgram(QStringLiteral(QUIBELAR_SANDBOX_PROGRAM));
    // Warnings of the sandbox belong in the test log.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] { _readLines(); });
}

SandboxProcess::~SandboxProcess()
{
    // The process is ended while _pending and _lines still exist: _process is declared before them
    // and so destroyed after them, and late output could otherwise reach _readLines() without its
    // buffers.
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(int(_timeouts.stop.count()));
    }
}

void SandboxProcess::_readLines()
{
    // A read may end in the middle of a line or of a UTF-8 character, so only complete lines are
    // decoded and the rest waits for more bytes.
    _pending += _process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = _pending.indexOf('\n')) >= 0) {
        _lines.append(QString::fromUtf8(_pending.left(end)).trimmed());
        _pending.remove(0, end + 1);
    }
}

bool SandboxProcess::start(const QStringList &arguments)
{
    _process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    _process.start();
    if (!_process.waitForStarted(int(_timeouts.start.count()))) {
        _error = QStringLiteral("cannot start %1: %2").arg(_process.program(), _process.errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"));
    QDeadlineTimer deadline(_timeouts.start);
    // One wake-up may bring only part of a line, so waiting goes on until a line is complete, the
    // time is up or the process has ended.
    while (_lines.isEmpty() && !deadline.hasExpired() && _process.state() == QProcess::Running)
        _process.waitForReadyRead(int(deadline.remainingTime()));
    _readLines();
    const QRegularExpressionMatch match = _lines.isEmpty() ? QRegularExpressionMatch() : listening.match(_lines.first());
    if (!match.hasMatch()) {
        _error = _lines.isEmpty() ? QStringLiteral("no line on standard output")
                                  : QStringLiteral("first line was: ") + _lines.first();
        return false;
    }
    _baseUrl = match.captured(1);
    return true;
}

qsizetype SandboxProcess::lineCount()
{
    _readLines();
    return _lines.size();
}

std::optional<QRegularExpressionMatch> SandboxProcess::waitForLine(const QRegularExpression &pattern, qsizetype from)
{
    QDeadlineTimer deadline(_timeouts.line);
    qsizetype next = from;
    for (;;) {
        _readLines();
        // `next` keeps its place between rounds, so a line is tested once. Searching comes before
        // the deadline check, so a line that arrived at the last moment still counts.
        for (; next < _lines.size(); ++next)
            if (const QRegularExpressionMatch match = pattern.match(_lines[next]); match.hasMatch())
                return match;
        if (deadline.hasExpired() || _process.state() != QProcess::Running)
            return std::nullopt;
        _process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

std::optional<int> SandboxProcess::stop()
{
    _process.terminate();
    // Also false when the process is already known to have ended, so a second stop() gives
    // nothing.
    if (!_process.waitForFinished(int(_timeouts.stop.count()))) {
        _process.kill();
        _process.waitForFinished(int(_timeouts.stop.count()));
        return std::nullopt;
    }
    // Collects what was printed during shutdown, so that lines() is complete afterwards.
    _readLines();
    if (_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return _process.exitCode();
}
