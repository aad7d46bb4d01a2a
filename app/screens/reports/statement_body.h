#pragma once
// The sectioned statements (income statement, balance sheet, cash flow) and
// the comparative income statement: summary cards over one panel per section.

#include "core/json.h"
#include "report_kind.h"
#include "theme/accents.h"

#include <QWidget>

// One section of a statement: its rows are {"name", "balance", "is_group",
// "depth"}.
struct StatementSection {
    QString title;
    QList<Json> rows;
    Json total;
    Tone tone = Tone::Blue;
    QString icon;
};

struct StatementResult {
    QString title;
    Json amount;
};

// How a reply of the income statement, balance sheet or cash flow reads as
// sections and a result line.
QList<StatementSection> statementSections(ReportKind kind, const Json &reply);
StatementResult statementResult(ReportKind kind, const Json &reply);
// The result card's tone: teal for 0 and more, rose below.
Tone resultTone(const Json &amount);

QWidget *statementBody(ReportKind kind, const Json &reply);
QWidget *comparativeBody(const Json &reply);

// "12.5%", or "—" without a change (nothing to compare with).
QString changeText(const Json &change);

// A line of a statement section: the name indented by its depth, the amount
// at the end; a group is bold on a shaded band. All lines but the first
// have a thin line above.
class StatementLine : public QWidget {
    Q_OBJECT

public:
    StatementLine(const Json &row, bool first, QWidget *parent = nullptr);

    bool isGroup() const { return _group; }
    int indent() const { return _indent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _group;
    bool _first;
    int _indent;
};
