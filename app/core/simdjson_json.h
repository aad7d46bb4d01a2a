#pragma once

// The bridge from simdjson's parsed values to the application's Json, for
// the readers of stored text inside the core (the local store, the invoice
// index). Internal to app_core: only it links simdjson.

#include "json.h"

#include <simdjson.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Builds the application's Json from simdjson's tape: the same values that
// nlohmann::json::parse gives (repeated members keep the last value in the
// first place; non-negative integers are unsigned), about twice as fast.
// `spare`: room for members the caller adds to an object ("_key").
inline Json toJson(simdjson::dom::element element, size_t spare = 0)
{
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        Json object = Json::object();
        const simdjson::dom::object members = element.get_object().value_unsafe();
        auto &items = object.get_ref<Json::object_t &>();
        items.reserve(members.size() + spare);
        for (const auto [name, value] : members)
            items[std::string(name)] = toJson(value);
        return object;
    }
    case simdjson::dom::element_type::ARRAY: {
        Json array = Json::array();
        const simdjson::dom::array elements = element.get_array().value_unsafe();
        auto &items = array.get_ref<Json::array_t &>();
        items.reserve(elements.size());
        for (const simdjson::dom::element item : elements)
            items.push_back(toJson(item));
        return array;
    }
    case simdjson::dom::element_type::STRING:
        return std::string(element.get_string().value_unsafe());
    case simdjson::dom::element_type::INT64: {
        const int64_t number = element.get_int64().value_unsafe();
        return number < 0 ? Json(number) : Json(uint64_t(number));
    }
    case simdjson::dom::element_type::UINT64:
        return element.get_uint64().value_unsafe();
    case simdjson::dom::element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case simdjson::dom::element_type::BOOL:
        return element.get_bool().value_unsafe();
    case simdjson::dom::element_type::NULL_VALUE:
        return nullptr;
    }
    return nullptr;
}

// The members `names` of a stored row, read without building the rest of it.
// Text simdjson declines (integers beyond 64 bits, nesting deeper than
// `maxDepth` allows) is left to the general reader.
inline Json membersOf(std::string_view raw, std::initializer_list<std::string_view> names, int maxDepth)
{
    static thread_local simdjson::dom::parser parser;
    simdjson::dom::object object;
    Json members = Json::object();
    if (parser.parse(raw.data(), raw.size()).get(object) != simdjson::SUCCESS) {
        const Json row = json::parse(raw, maxDepth);
        if (row.is_object())
            for (const std::string_view name : names)
                if (const auto found = row.find(std::string(name)); found != row.end())
                    members[std::string(name)] = *found;
        return members;
    }
    for (const simdjson::dom::key_value_pair field : object)
        for (const std::string_view name : names)
            if (field.key == name) {
                members[std::string(name)] = toJson(field.value);
                break;
            }
    return members;
}
