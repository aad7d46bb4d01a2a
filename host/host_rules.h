#pragma once

// The host's decisions as pure functions: plain C++ with neither Qt nor the
// Win32 API, so the Linux suite and the Windows cross-build test the same code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A rectangle in logical pixels (96 per inch) or in a monitor's physical pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

// Where the window opens, in logical pixels, before it meets a monitor.
inline constexpr Rect initialWindow{10, 10, 1280, 720};

// Logical to physical pixels on a monitor of the given DPI: each value times
// DPI / 96, truncated, as the system itself truncates.
Rect scaledToDpi(const Rect &logical, unsigned dpi);

// What the title bar does for the "AppsUseLightTheme" value: a missing value
// leaves the system's choice alone; 0 asks for the dark bar, anything else the light one.
enum class TitleBar { Unchanged, Dark, Light };
TitleBar titleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

// UTF-16 (as the system hands out command lines) to UTF-8; text with an unpaired
// surrogate becomes the empty text rather than a guess at what was meant.
std::string utf8FromUtf16(std::u16string_view text);

// Every element of a split command line in UTF-8, in order, the program path first.
std::vector<std::string> utf8Arguments(const std::vector<std::u16string> &arguments);

} // namespace host
