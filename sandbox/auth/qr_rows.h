#pragma once

#include <QByteArray>
#include <QStringList>

namespace qr {

// The modules of a QR code for `text`, one text per row, "1" for a dark module
// and "0" for a light one; the quiet zone around it is left to whoever draws it.
// Throws std::runtime_error when the text does not fit a QR code.
QStringList rows(const QByteArray &text);

} // namespace qr
