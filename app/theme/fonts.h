#pragma once

// Registers the product's font families from the library's resources. Call it
// once after the application object exists and before any window is built.
#include <QFont>

namespace Fonts {
void load();

// The body family at a pixel size and weight, for text a painter draws
// (painted rows, tiles, report lines) where no style sheet reaches.
QFont body(int pixelSize, int weight = 400);
} // namespace Fonts
