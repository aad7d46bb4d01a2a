#pragma once
// The accounting section of the catalogue: journal entries, cost centers,
// branches, opening balances, fiscal periods, taxes, budgets and goals.

#include "resource_spec.h"

#include <QDate>
#include <QList>

// Every description of the section, in menu order.
QList<const ResourceSpec *> accountingCatalog();

const ResourceSpec &journalsSpec();
const ResourceSpec &costCentersSpec();
const ResourceSpec &branchesSpec();
const ResourceSpec &openingBalancesSpec();
const ResourceSpec &periodsSpec();
const ResourceSpec &taxesSpec();
const ResourceSpec &budgetsSpec();
const ResourceSpec &goalsSpec();

// A fixed day ("yyyy-MM-dd") of the year `yearsBack` years before `date`'s:
// the first and last days of fiscal years proposed in forms and prompts.
QString dayOfYear(const QDate &date, int yearsBack, int month, int day);
