#pragma once
// The two questions of the statement page: which book line a statement line
// matches, and how to book a new entry for a line the books lack.

#include "core/json.h"

#include <QCoroTask>

#include <optional>

class AppState;
class QWidget;

// "Choose the matching book entry" over `candidates` ({id, date, number,
// memo, amount}): the one chosen, or nothing when dismissed.
QCoro::Task<std::optional<Json>> chooseBookEntry(QWidget *context, QList<Json> candidates, QString currency);

struct NewEntry {
    Json accountId;
    QString memo;  // as typed
};

// "Create entry" for a statement line: the counter account and the note, or
// nothing when cancelled.
QCoro::Task<std::optional<NewEntry>> askNewEntry(QWidget *context, AppState &state, Json line, QString currency);

// Green for money in (and zero), red for money out; an unreadable amount
// counts as zero.
QWidget *signedAmount(const Json &amount, const QString &currency, int size = 0);
