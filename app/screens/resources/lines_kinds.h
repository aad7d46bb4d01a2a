#pragma once
// What each kind of lines holds, in one description per kind: the inputs of
// a line as the editor draws them, what its picker offers, which lines the
// body carries and how, the running total, and how the detail view sums up a
// line. The editor, the form's body and the detail's table read only this.

#include "records/resource_spec.h"

#include <QList>

// One input of a line, stored in the line under `key`.
struct LineInput {
    enum class Kind { pick, number, text };
    const char *key;
    const char *label;
    Kind kind;
    int stretch = 1;
};

struct LinesTotal {
    QString text;                    // empty: the kind shows no total
    std::optional<bool> balanced{};  // journals: debit equals credit
};

// A line in the detail view's table.
struct LineSummary {
    QString title{};
    QString second{};
    QString amount{};
};

// The label of a row of a local table by its id ("#id" when it is not there).
using LocalLabel = std::function<QString(const QString &table, const Json &id)>;

struct LinesKind {
    // Rows of inputs, top to bottom; the first row ends with the remove button.
    QList<QList<LineInput>> rows;
    RefSpec pick;  // what the line's picker offers
    // The line as the body carries it; nothing for a line left out (empty or
    // incomplete). Its numbers are read by readNumber: a bad one throws
    // NumberFormatError naming the line and the input.
    std::function<std::optional<Json>(const Json &line, int number)> body;
    std::function<LinesTotal(const Json &lines)> total;
    std::function<LineSummary(const AppState &state, const Json &line, const LocalLabel &label)> summary;

    // Every line's body, in order.
    Json bodyOf(const Json &lines) const;
};

const LinesKind &linesKind(F kind);
