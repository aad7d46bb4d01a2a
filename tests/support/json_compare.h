#pragma once

// QCOMPARE cannot take Json values (their conversions confuse QtTest's
// overloads), so values are compared by their compact encoding, which also
// gives a readable message when they differ.

#include "core/json.h"

#include <QTest>

#define QCOMPARE_JSON(actual, expected) QCOMPARE(json::encode(Json(actual)), json::encode(Json(expected)))
