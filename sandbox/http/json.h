#pragma once

// The sandbox's one JSON type. Members keep their order, as the client expects
// of the service (template lists, pulled rows), so the same alias as the
// client's is used; the sandbox keeps its own copy to stay independent of app/.

#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace nlohmann {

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
