// The sandbox's multipart reader: the first line is the Content-Type, the rest
// the body. Every part it finds is a piece of the body.

#include "http/multipart.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.first(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.sliced(newline + 1);
    if (const auto parts = parseMultipart(contentType, body))
        for (const FormPart &part : *parts)
            if (!body.contains(part.data))
                abort();
    return 0;
}
