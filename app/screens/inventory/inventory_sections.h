#pragma once
// The lines under a saved stock count and a saved opening balance in their
// detail views, read from the record itself.

#include "core/json.h"

class AppState;
class QWidget;

// Each counted item with its book and counted quantity and the difference;
// for a posted count the surplus and shortage values the service booked.
QWidget *stockCountLinesSection(AppState &state, const Json &row);

// Each contact balance (its side and opening document) or item (quantity,
// cost and value) with the batch's total.
QWidget *openingBalanceLinesSection(AppState &state, const Json &row);
