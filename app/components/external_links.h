#pragma once

#include <QString>

#include <optional>

class QWidget;

// Why an address may not be handed to the system; nothing when it may. Only
// web ("http", "https"), "mailto:" and "tel:" addresses are opened: they come
// from the server, and any other scheme ("file:", a custom handler) could run
// or reveal something on this computer.
std::optional<QString> externalLinkRefusal(const QString &address);

// Opens a web, e-mail or telephone address in the system's default
// application. Anything else is refused, and a refusal or a failure to open
// is shown over `context`'s window. True when the address was handed over.
bool openExternal(const QWidget *context, const QString &address);
