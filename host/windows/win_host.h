#pragma once

// The Windows side of the host: plain C++ over the Win32 API, no Qt, so that it
// builds and is tested with the MinGW cross compiler as well as with MSVC. The
// decisions it acts on live in host_rules.h.

#include "host_rules.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::win {

// Output goes to the console the program was started from; with none, only a
// debugger gets a console of its own, and a desktop start shows none.
void attachParentConsole();

// COM in a single-threaded apartment for the life of the object (the file
// dialogs and the shell need it on the UI thread).
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool _initialised = false;
};

// The process's command line split by the system's own splitter, program path
// first; empty when the split fails.
std::vector<std::u16string> commandLine();

// The current user's "AppsUseLightTheme", or nothing when it is missing or not a number.
std::optional<std::uint32_t> appsUseLightTheme();

// Dark or light title bar as the user's app theme asks; untouched without one.
void applyTitleBarTheme(HWND window);

// Places the window at a logical rectangle, scaled for the monitor nearest its origin.
void placeOnNearestMonitor(HWND window, const Rect &logical);

// Keeps a window off the screen while it is drawn for the first time, so it
// never shows an empty frame; false lets the window be seen.
void setCloaked(HWND window, bool cloaked);

// Top-level messages the host acts on beside the toolkit: a colourisation or
// theme change repaints the title bar, a DPI change moves the window to the
// rectangle the system suggests. The toolkit still sees every message.
void observeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace host::win
