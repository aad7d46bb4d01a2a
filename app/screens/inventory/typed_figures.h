#pragma once
// Readings of what a person types into the figures and serial boxes of the
// stock screens.

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The trimmed text as a number; nothing when it is blank or not a number.
std::optional<double> typedNumber(const QString &text);

// The serial numbers in a text: parted by line breaks, commas and
// semicolons, each trimmed, blanks dropped. Repeats stay: a number scanned
// twice is a mistake the person should see in the count, not one to hide.
QStringList serialNumbersIn(const QString &text);

// Whether a flag of the service's records is on: true or 1.
bool flagOn(const Json &value);
