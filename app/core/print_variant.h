#pragma once

#include "json.h"

#include <QString>

// A further printable form of the same document (a payslip of one employee of
// a payroll run), with parameters that add to (and win over) the base ones.
struct PrintVariant {
    QString label{};
    Json parameters = Json::object();
};
