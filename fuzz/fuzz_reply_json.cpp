// The client's reading of reply bodies: JSON with its nesting bound (the
// bound of Api::maxReplyDepth; api.h is left out, it brings the network
// layer). A reply is a value or malformed, and a value can be written again.

#include "json.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json value = json::parse(std::string_view(reinterpret_cast<const char *>(data), size), 512);
    if (!value.is_discarded())
        (void)value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return 0;
}
