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
    static const Json nothing;
    if (!value.is_object())
        return nothing;
    const auto found = value.find(key);
    return found == value.end() ? nothing : *found;
}

QByteArray encode(const Json &value)
{
    // Invalid UTF-8 inside a text is replaced rather than thrown on: a body
    // must always be encodable.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace json
