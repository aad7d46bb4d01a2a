#pragma once
// The figures and serial boxes of the stock screens, and readings of what a
// person types into them.


#include <QString>
#include <QStringList>

#include <optional>

class QLineEdit;

// The trimmed text as a number; nothing when it is blank or not a number.
std::optional<double> typedNumber(const QString &text);

// The serial numbers in a text: parted by line breaks, commas and
// semicolons, each trimmed, blanks dropped. Repeats stay: a number scanned
// twice is a mistake the person should see in the count, not one to hide.
QStringList serialNumbersIn(const QString &text);

// A box for a figure of a stock line: centred, left to right in every
// language, `width` wide, named and spoken by `label`.
QLineEdit *figureBox(const QString &name, const QString &label, const QString &text, int width);
