#pragma once
// Detail sections that the service's reports fill: a budget against what was
// spent or earned on each of its lines, and a fixed asset's maintenance
// history. Each asks once, when the record's detail is built.

#include "core/json.h"

class AppState;
class QWidget;

// Each line of the budget with how much of it was used, and the totals; a
// progress indicator until the report has come (and when it cannot come).
QWidget *budgetReportSection(AppState &state, const Json &row);

// The asset's maintenance records, one dense line each; nothing while there
// are none to show.
QWidget *assetMaintenanceSection(AppState &state, const Json &row);
