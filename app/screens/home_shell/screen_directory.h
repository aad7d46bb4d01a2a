#pragma once

#include "nav_menu.h"

class AppState;

// How the directory serves a menu target.
enum class Served {
    Dedicated,     // a screen of its own
    Description,   // the generic list of a record description
    StillToBuild,  // on the list of screens still to build: "coming soon"
    Unknown,       // none of these: a mistake in the menu, caught by its test
};

Served servedBy(const NavTarget &target);

// Builds the screen each menu entry opens; screens still to build, and
// anything unknown, open a "coming soon" page with the entry's title.
NavScreenFactory screenDirectory(AppState &state);
