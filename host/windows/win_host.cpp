/*
 * Makes the Win32 calls for process start and for the window. At start it connects the output
 * streams to a console, holds COM for a scope and fetches the wide command line. For the window,
 * it reads system values, lets the pure rules decide, and applies the result; observed messages
 * run the theme step again or move the window when its DPI changes.
 */
#include "win_host.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <shellscalingapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace host::win {

namespace {

// Older SDKs name neither attribute; the values are the system's.
constexpr DWORD immersiveDarkModeAttribute = 20;
constexpr DWORD cloakAttribute = 13;

void reopenOnConsole(FILE *stream, int descriptor)
{
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 || !reopened)
        _dup2(_fileno(stdout), descriptor);
}

unsigned monitorDpi(HMONITOR monitor)
{
    UINT dpiX = 96;
    UINT dpiY = 96;
    // Falling back to 96 makes the scaling factor 1, so logical sizes are used as they are.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return 96;
    return dpiX;
}

bool isThemeChange(UINT message, LPARAM lParam)
{
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    const auto *area = reinterpret_cast<const wchar_t *>(lParam);
    // The message is tested first because lParam is a text pointer only for some messages; the
    // null test covers a setting change that names no area.
    return message == WM_SETTINGCHANGE && area && lstrcmpW(area, L"ImmersiveColorSet") == 0;
}

} // namespace

void attachParentConsole()
{
    // A new console is created only under a debugger; otherwise, with no parent console, the
    // streams stay as they were.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole()))
        return;
    // stdout goes first, since the fallback for stderr copies stdout's descriptor.
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

ComApartment::ComApartment()
    : _initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    // Only a successful initialisation, which includes COM being already initialised in the same
    // mode on this thread, may be balanced by this call.
    if (_initialised)
        CoUninitialize();
}

std::vector<std::u16string> commandLine()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::u16string> out;
    out.reserve(static_cast<std::size_t>(count));
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
    for (int index = 0; index < count; ++index)
        out.emplace_back(reinterpret_cast<const char16_t *>(arguments[index]));
    // The array and its strings are one block owned by this function, so it is released only after
    // the copies are made.
    LocalFree(arguments);
    return out;
}

std::optional<std::uint32_t> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type flag makes a value that is not a DWORD fail like a missing one, and both give
    // nullopt.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void applyTitleBarTheme(HWND window)
{
    const TitleBar bar = titleBarFor(appsUseLightTheme());
    if (bar == TitleBar::Unchanged)
        return;
    // FALSE is written too, so a change from dark back to light takes effect.
    const BOOL dark = bar == TitleBar::Dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}

void placeOnNearestMonitor(HWND window, const Rect &logical)
{
    const HMONITOR monitor = MonitorFromPoint(POINT{logical.x, logical.y}, MONITOR_DEFAULTTONEAREST);
    // At 144 DPI, 10, 10, 1280 x 720 becomes 15, 15, 1920 x 1080.
    const Rect physical = scaledToDpi(logical, monitorDpi(monitor));
    SetWindowPos(window, nullptr, physical.x, physical.y, physical.width, physical.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void setCloaked(HWND window, bool cloaked)
{
    const BOOL value = cloaked ? TRUE : FALSE;
    DwmSetWindowAttribute(window, cloakAttribute, &value, sizeof(value));
}

void observeMessage(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (isThemeChange(message, lParam)) {
        applyTitleBarTheme(window);
    } else if (message == WM_DPICHANGED) {
        // For this message lParam points to the rectangle the system proposes for the new DPI,
        // already in physical pixels, so it is not scaled again.
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace host::win
