/*
 * Builds a whole HTML page from one template. Only the title is escaped here; body and extraStyle
 * go in as they are, so callers must pass their own texts through escaped() first.
 */
#include "http/html.h"

namespace html {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString page(Lang lang, const QString &title, const QString &body, const QString &extraStyle)
{
    static const QString style = QStringLiteral(
        "body{font-family:'IBM Plex Sans Arabic','Segoe UI',Tahoma,sans-serif;color:#012148;margin:32px;}"
        "h1{font-size:22px;margin:0 0 16px}"
        "table{border-collapse:collapse;width:100%;margin:12px 0}"
        "th,td{border-bottom:1px solid #D6DCE8;padding:6px 8px;text-align:start;vertical-align:top}"
        "th{background:#F1F4F9}"
        "button{background:#0062F0;color:#fff;border:0;border-radius:10px;padding:10px 18px;font-size:16px}"
        ".muted{color:#4D5B79;font-size:13px}"
        ".ltr{direction:ltr;unicode-bidi:isolate}"
        "@media print{.no-print{display:none}}");
    // One arg() call fills all five places at once, so a "%1" inside the title or body stays as
    // written; chained calls would replace it with a later value.
    return QStringLiteral("<!DOCTYPE html><html lang=\"%1\" dir=\"%2\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%3</title><style>%4</style></head><body>%5</body></html>")
        .arg(langCode(lang), lang == Lang::Ar ? QStringLiteral("rtl") : QStringLiteral("ltr"), escaped(title), style + extraStyle, body);
}

} // namespace html
