#pragma once

#include <QString>

// Names of the keys in the preferences store (organisation and application
// "Quibelar").
namespace Preferences {
inline const QString locale = QStringLiteral("locale");
inline const QString theme = QStringLiteral("theme");
} // namespace Preferences
