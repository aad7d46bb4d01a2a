#pragma once

#include "core/api.h"
#include "support/await.h"

#include <optional>

// Runs a request to its end and hands back the ApiException it raised, if any.
inline std::optional<ApiException> failureOf(QCoro::Task<Json> task)
{
    try {
        await(std::move(task));
    } catch (const ApiException &error) {
        return error;
    }
    return std::nullopt;
}
