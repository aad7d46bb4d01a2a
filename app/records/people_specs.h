#pragma once
// The people and fixed assets section of the catalogue: fixed assets, their
// maintenance, employees and payroll runs.

#include "resource_spec.h"

#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> peopleCatalog();

const ResourceSpec &assetsSpec();
const ResourceSpec &assetMaintenancesSpec();
const ResourceSpec &employeesSpec();
const ResourceSpec &payrollsSpec();

// The employee of one line of a payroll run: the embedded employee's name in
// the interface language, else "#" and the employee's id.
QString payrollEmployeeName(const AppState &state, const Json &line);
