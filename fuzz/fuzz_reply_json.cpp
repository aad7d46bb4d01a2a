// The client's reading of reply bodies: the charset its Content-Type names,
// the text, and JSON with its nesting bound. The input's first line is the
// Content-Type, the rest the body. A body is a value, nothing, or refused as
// not valid in its charset; a value can be written again.

#include "reply_body.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray("application/json") : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
    try {
        const Json value = replyValue(body, contentType);
        (void)value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const ReplyDecodingError &) {
        // Refusing bytes that are invalid in their charset is the intended answer.
    }
    return 0;
}
