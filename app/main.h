#pragma once

#include <functional>

class QWidget;

// How the desktop program puts the application's window on the screen: where,
// and when it becomes visible. It answers false when the window cannot be made.
using ShowWindow = std::function<bool(QWidget &window)>;

// The application's entry: builds the application object, loads fonts,
// language and theme from the preferences, hands the root window to the host
// to show and runs the event loop until it closes. Arguments other than Qt's
// own options are accepted and not used.
int quibelarMain(int argc, char *argv[], const ShowWindow &showWindow);
