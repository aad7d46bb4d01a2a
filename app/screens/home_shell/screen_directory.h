#pragma once

#include "nav_menu.h"

class AppState;

// Builds the screen each menu entry opens. Entries whose screens do not exist
// yet open a "coming soon" page with the entry's title.
NavScreenFactory screenDirectory(AppState &state);
