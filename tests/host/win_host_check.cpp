// The Windows layer's checks, built with the MinGW cross compiler and run under
// Wine by run_windows_layer.sh (or on Windows itself). Plain C++: a failed check
// prints what it expected and the program exits non-zero.

#include "host_rules.h"
#include "windows/win_host.h"

#include <cstdio>
#include <string>

namespace {

// Every failed check adds one; main() turns the total into the exit code.
int failures = 0;

// A failed check is only counted and the run goes on, so a condition that indexes into a list has
// to test the size itself.
void check(bool holds, const char *what)
{
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    if (!holds)
        ++failures;
}

const wchar_t *const personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Writes the current user's own setting. themeFromTheRegistry() removes the value after its last
// write.
void setAppsUseLightTheme(DWORD value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value));
}

void removeAppsUseLightTheme()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme");
}

void scaleRule()
{
    check(host::scaledToDpi(host::initialWindow, 96) == host::Rect{10, 10, 1280, 720}, "DPI 96 keeps the logical rectangle");
    check(host::scaledToDpi(host::initialWindow, 120) == host::Rect{12, 12, 1600, 900}, "DPI 120 scales by 1.25");
    check(host::scaledToDpi(host::initialWindow, 144) == host::Rect{15, 15, 1920, 1080}, "DPI 144 scales by 1.5");
    check(host::scaledToDpi(host::initialWindow, 192) == host::Rect{20, 20, 2560, 1440}, "DPI 192 scales by 2");
}

// The order matters: the missing case comes last because it needs the value written by the earlier
// steps to be gone.
void themeFromTheRegistry()
{
    setAppsUseLightTheme(0);
    // An empty optional never equals 0u, so a value that could not be read does not pass as a 0.
    check(host::win::appsUseLightTheme() == 0u, "AppsUseLightTheme 0 is read back");
    check(host::titleBarFor(host::win::appsUseLightTheme()) == host::TitleBar::Dark, "0 asks for the dark title bar");
    setAppsUseLightTheme(1);
    check(host::titleBarFor(host::win::appsUseLightTheme()) == host::TitleBar::Light, "1 asks for the light title bar");
    removeAppsUseLightTheme();
    check(!host::win::appsUseLightTheme().has_value(), "a missing value reads as missing");
    check(host::titleBarFor(host::win::appsUseLightTheme()) == host::TitleBar::Unchanged,
          "a missing value leaves the title bar alone");
}

// The runner starts this program with the arguments "--ignored" and an Arabic word.
void argumentsFromTheCommandLine()
{
    const std::vector<std::string> arguments = host::utf8Arguments(host::win::commandLine());
    check(arguments.size() == 3, "the command line splits into the program and two arguments");
    // The size is tested again because check() does not stop the function; && then keeps the index
    // from being evaluated on a short list.
    check(arguments.size() == 3 && arguments[1] == "--ignored", "a plain argument arrives as typed");
    // Spelling the expected text as bytes keeps the compiler's source character set out of the
    // comparison.
    check(arguments.size() == 3 && arguments[2] == "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7",
          "an Arabic argument arrives as UTF-8");
    check(host::utf8FromUtf16(u"a\xD800" u"b").empty(), "an unpaired surrogate becomes the empty text");
}

void singleThreadedApartment()
{
    // Must still be alive at the next call, which asks for the same mode again. S_FALSE is COM's
    // answer when the thread is already initialised that way; a thread in the other mode would get
    // an error.
    host::win::ComApartment apartment;
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    check(again == S_FALSE, "COM is already a single-threaded apartment on this thread");
    // S_FALSE counts as success too, and each successful CoInitializeEx needs its own
    // CoUninitialize.
    if (SUCCEEDED(again))
        CoUninitialize();
}

} // namespace

int main()
{
    scaleRule();
    themeFromTheRegistry();
    argumentsFromTheCommandLine();
    singleThreadedApartment();
    // With no failures the chosen format has no placeholder, and printf ignores the spare
    // argument.
    std::printf(failures ? "windows layer: %d checks failed\n" : "windows layer: every check holds\n", failures);
    return failures ? 1 : 0;
}
