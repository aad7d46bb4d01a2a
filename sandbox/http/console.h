#pragma once

#include <QString>

// One line on standard output, flushed at once: the first line is read by
// whoever started the sandbox, and codes printed in place of e-mails must
// reach a reader while the process keeps running.
void say(const QString &line);
// One line on standard error, for faults of the sandbox itself.
void complain(const QString &line);
