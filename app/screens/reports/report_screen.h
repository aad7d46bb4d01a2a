#pragma once
// A built-in report: the header's controls (print, branch, dates, comparison,
// refresh, CSV), and the report's body drawn from the server's reply. Every
// change of a control asks the server again; nothing is kept locally.

#include "core/json.h"
#include "report_kind.h"

#include <QCoroTask>
#include <QWidget>

class AppState;
class BranchChooser;
class Loader;
class PrintMenu;
class QPushButton;
class ReportDateButton;

class ReportScreen : public QWidget {
    Q_OBJECT

public:
    ReportScreen(AppState &state, ReportKind kind, QWidget *parent = nullptr);

    ReportKind kind() const { return _kind; }
    const ReportQuery &query() const { return _query; }
    // How often the report was asked for again since the screen opened.
    int reloads() const { return _reloads; }

    Loader *loader() const { return _loader; }
    PrintMenu *printMenu() const { return _print; }
    BranchChooser *branchChooser() const { return _branches; }
    // The "From" and "To" buttons of a period, or the one "Date" button.
    QList<ReportDateButton *> dateButtons() const { return _dates; }
    QPushButton *comparisonToggle() const { return _comparison; }
    QPushButton *refreshButton() const { return _refresh; }
    QPushButton *exportButton() const { return _export; }

    // Saves what is shown as CSV, asking where.
    QCoro::Task<bool> exportCsv();

private:
    void _reload();
    QWidget *_body(const Json &reply);
    QString _branchName() const;

    AppState &_state;
    ReportKind _kind;
    ReportQuery _query = ReportQuery::defaults();
    QList<Json> _branchList;
    int _reloads = 0;
    Json _shown;  // the reply on screen
    Loader *_loader;
    PrintMenu *_print;
    BranchChooser *_branches = nullptr;
    QList<ReportDateButton *> _dates;
    QPushButton *_comparison = nullptr;
    QPushButton *_refresh;
    QPushButton *_export;
};
