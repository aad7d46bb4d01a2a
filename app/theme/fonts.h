#pragma once

// Registers the product's font families from the library's resources. Call it
// once after the application object exists and before any window is built.
namespace Fonts {
void load();
}
