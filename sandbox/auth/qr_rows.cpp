/*
 * Encodes text with libqrencode and turns the resulting square of modules into strings of "0" and
 * "1".
 */
#include "auth/qr_rows.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace qr {

QStringList rows(const QByteArray &text)
{
    // Level M: the usual choice for authenticator addresses, which are short.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        throw std::runtime_error("the text does not fit a QR code");
    QStringList lines;
    // The modules lie row by row in one array of width × width bytes. Only the lowest bit tells
    // dark from light; the other bits are masked off.
    for (int row = 0; row < code->width; ++row) {
        QString line(code->width, u'0');
        for (int column = 0; column < code->width; ++column)
            if (code->data[row * code->width + column] & 1)
                line[column] = u'1';
        lines.append(line);
    }
    return lines;
}

} // namespace qr
