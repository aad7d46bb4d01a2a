#pragma once

#include "http/messages.h"

#include <QString>

// Small pages that a browser opens: escaped text in a page whose direction
// follows the language.
namespace html {

QString escaped(const QString &text);
// `extraStyle` follows the common style, e.g. the paper size of a printable page.
QString page(Lang lang, const QString &title, const QString &body, const QString &extraStyle = {});

} // namespace html
