#pragma once

// The one JSON type of the application. Members keep the order in which they
// were received or inserted: the service relies on it for request bodies, and
// pull replies and template lists are shown in the order they arrive.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace nlohmann {

// Lets a QString be written into and read out of a Json value directly:
// Json{{"name", someQString}} and value.get<QString>().
template <>
struct adl_serializer<QString> {
    template <typename BasicJson>
    static void to_json(BasicJson &json, const QString &text)
    {
        json = text.toStdString();
    }

    template <typename BasicJson>
    static void from_json(const BasicJson &json, QString &text)
    {
        text = QString::fromStdString(json.template get<std::string>());
    }
};

} // namespace nlohmann

namespace json {

// The text form of a value as the service's documents use it: a text as it is,
// nothing as the empty text, any other value in its JSON spelling (2000, 2.5,
// true).
QString text(const Json &value);

// A member of an object, or nothing when the value is not an object or lacks it.
const Json &member(const Json &value, std::string_view key);

// The value of JSON text, or a discarded value (is_discarded()) when the text is
// not JSON or nests arrays and objects deeper than `maxDepth`. Parsing, copying
// and writing a value recurse once per level, so a reply of a few hundred
// kilobytes nested a hundred thousand deep would otherwise exhaust the stack.
Json parse(std::string_view text, int maxDepth);

// Compact UTF-8 encoding, as sent on the wire and stored on disk.
QByteArray encode(const Json &value);

} // namespace json
