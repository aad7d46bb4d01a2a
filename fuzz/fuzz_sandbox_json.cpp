// The sandbox's handling of JSON request bodies: the body reader and the field
// readers every route uses, down to nested lines. Only HttpError may come out.

#include "http/fields.h"
#include "http/http.h"

#include <cstdint>

namespace {

void readAll(Fields &fields)
{
    for (const char *key : {"name", "kind", "date", "qty", "price", "item_id", "lines", "id"}) {
        fields.text(key);
        fields.number(key);
        fields.integer(key);
        fields.boolean(key);
        fields.date(key);
        fields.translated(key);
        fields.list(key);
        fields.choice(key, {QStringLiteral("a"), QStringLiteral("b")});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Request request;
    request.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Json body = request.json();
        Fields fields(body);
        readAll(fields);
        if (const std::optional<Json> lines = fields.objects("lines"))
            for (const Json &line : *lines) {
                Fields nested(line, QStringLiteral("lines.0."));
                readAll(nested);
                toNumber(line.value("qty", Json()));
                toId(line.value("item_id", Json()));
                fields.adopt(nested);
            }
        fields.check();
    } catch (const HttpError &) {
    }
    return 0;
}
