/*
 * Small helpers for reading, parsing and encoding Json values; failed lookups and failed parses
 * come back as values, so callers can pass member() straight to text().
 */
#include "json.h"

namespace json {

QString text(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(value.dump());
}

const Json &member(const Json &value, std::string_view key)
{
    // One static null serves every failed lookup, so the returned reference stays valid. A found
    // member lives inside `value` and must not outlive it.
    static const Json nothing;
    if (!value.is_object())
        return nothing;
    const auto found = value.find(key);
    return found == value.end() ? nothing : *found;
}

namespace {

// Counts brackets in a single loop without recursion; those inside strings are ignored, so
// {"a":"[["} has depth 1.
bool nestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parse(std::string_view text, int maxDepth)
{
    // Must run before the parser; both failures yield the same discarded value.
    if (nestsDeeperThan(text, maxDepth))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

QByteArray encode(const Json &value)
{
    // Invalid UTF-8 inside a text is replaced rather than thrown on: a body
    // must always be encodable.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace json
