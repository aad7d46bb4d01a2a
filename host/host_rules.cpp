/*
 * Works out values for the Windows layer without calling the system or keeping state. One path
 * scales a logical rectangle to a monitor's DPI, one turns the theme setting into a title bar
 * choice, and one rebuilds UTF-16 arguments as UTF-8 by joining surrogate pairs into code points
 * and then encoding them.
 */
#include "host_rules.h"

namespace host {

namespace {

constexpr unsigned logicalDpi = 96;

// The product is formed in 64 bits before the division, so it cannot overflow int and keeps its
// precision: 10 at 120 DPI is 1200 / 96, giving 12.
int scaled(int value, unsigned dpi)
{
    return static_cast<int>(static_cast<long long>(value) * dpi / logicalDpi);
}

// Expects a whole code point, with surrogates already joined by the caller. U+0645 takes the
// two-byte branch and gives D9 85.
void appendUtf8(std::string &out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

Rect scaledToDpi(const Rect &logical, unsigned dpi)
{
    return {scaled(logical.x, dpi), scaled(logical.y, dpi), scaled(logical.width, dpi), scaled(logical.height, dpi)};
}

TitleBar titleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return TitleBar::Unchanged;
    return *appsUseLightTheme == 0 ? TitleBar::Dark : TitleBar::Light;
}

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (isHighSurrogate(unit)) {
            // A broken pair discards the text converted so far as well.
            if (at + 1 == text.size() || !isLowSurrogate(text[at + 1]))
                return {};
            const char16_t low = text[++at];
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
        } else if (isLowSurrogate(unit)) {
            return {};
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::vector<std::string> utf8Arguments(const std::vector<std::u16string> &arguments)
{
    std::vector<std::string> out;
    out.reserve(arguments.size());
    // A malformed argument stays as an empty element, so later ones keep their positions.
    for (const std::u16string &argument : arguments)
        out.push_back(utf8FromUtf16(argument));
    return out;
}

} // namespace host
