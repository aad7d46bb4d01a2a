#pragma once

// How amounts, quantities and dates are written everywhere: English digits and
// separators whatever the interface language, so figures read the same in
// Arabic, English and Turkish screens.

#include "common/decimal.h"
#include "json.h"

#include <QString>

struct MoneyFormat {
    QString currency;  // appended after one space when not empty
    int decimals = 2;
};

// 1234.5 -> "1,234.50"; rounded half away from zero in decimal, so 1.005 gives
// "1.01" as a person would expect. Values that are not numbers are read with
// toNum.
QString money(const Json &value, const MoneyFormat &format = {});
QString money(double value, const MoneyFormat &format = {});

// An exact amount written as money: rounded to the format's decimals first,
// so 1.005 gives "1.01" and 0.1 + 0.2 gives "0.30".
QString money(const Decimal &value, const MoneyFormat &format = {});

// A quantity without a needless fraction: 3.0 -> "3", 2.5 -> "2.5".
QString qty(const Json &value);

// A number unchanged; a text holding an integer or decimal number (spaces
// around allowed) as that number; anything else 0. "1,200" is not a number.
double toNum(const Json &value);

// toNum as an exact decimal: a number as the decimal it was written from, a
// text read the same way as toNum, anything else 0.
Decimal toDecimal(const Json &value);

// Today's local date, "yyyy-MM-dd".
QString today();

// Text that stays left to right inside right-to-left screens (figures, dates,
// codes, addresses): wrapped in the isolate marks U+2066 ... U+2069. An empty
// text stays empty, so a missing part of a composed text is still missing.
QString ltr(const QString &text);

// A text that arrives whole (from the service) with figures, dates and codes
// inside, each run of them isolated as ltr() would: "2027-01-08" after
// Arabic words would otherwise read 08-01-2027.
QString isolateFigures(const QString &text);
