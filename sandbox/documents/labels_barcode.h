#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The barcode of one printed label, drawn by Zint.
enum class LabelSymbology {
    Ean13,    // a retail barcode: thirteen digits whose check digit is right
    Code128,  // any other code, as its UTF-8 bytes
};

// EAN-13 when Zint accepts the code as one, check digit included; Code 128
// otherwise, so a mistyped retail barcode still prints as what was typed.
LabelSymbology labelSymbology(const QString &code);

// Zint's SVG document of the code's barcode, quiet zones included, sized to
// fill `widthMm` × `heightMm` at the browser's 96 pixels to the inch, so the
// bars come out at the label's size on paper. Nothing when Zint cannot draw
// the code (empty, or too long for Code 128).
std::optional<QByteArray> labelBarcodeSvg(const QString &code, double widthMm, double heightMm);
