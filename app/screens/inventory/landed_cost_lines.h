#pragma once
// How the service spread a saved landed cost: one table line per goods line
// of its bills with the quantity, the share of the amount, and what of it
// went into stock and what to cost of sales. Nothing when the record has no
// allocation lines.

#include "core/json.h"

class AppState;
class QWidget;

QWidget *landedCostLinesSection(AppState &state, const Json &row);
