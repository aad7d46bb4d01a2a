#pragma once

// The application's entry: builds the application object, loads fonts,
// language and theme from the preferences, shows the root window and runs the
// event loop until it closes.
int quibelarMain(int argc, char *argv[]);
