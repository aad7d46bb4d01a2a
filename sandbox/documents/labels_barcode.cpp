#include "documents/labels_barcode.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zint.h>

#include <cstring>
#include <memory>

namespace {

constexpr double cssPixelsPerMm = 96.0 / 25.4;

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

Symbol symbolFor(LabelSymbology symbology)
{
    Symbol symbol(ZBarcode_Create());
    // EANX_CHK: Zint checks the thirteenth digit instead of computing one.
    symbol->symbology = symbology == LabelSymbology::Ean13 ? BARCODE_EANX_CHK : BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->output_options = BARCODE_QUIET_ZONES;
    // The code is printed as text under the bars by the label itself, in the
    // page's font, where it can be read on every label size.
    symbol->show_hrt = 0;
    return symbol;
}

bool encode(zint_symbol *symbol, const QByteArray &data)
{
    return ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
           < ZINT_ERROR;
}

// The width of the drawn symbol, quiet zones included, at scale 1.
std::optional<double> naturalWidth(LabelSymbology symbology, const QByteArray &data)
{
    Symbol symbol = symbolFor(symbology);
    if (!encode(symbol.get(), data) || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    return symbol->vector->width;
}

} // namespace

LabelSymbology labelSymbology(const QString &code)
{
    static const QRegularExpression thirteenDigits(QStringLiteral("^[0-9]{13}$"));
    if (thirteenDigits.match(code).hasMatch()) {
        Symbol symbol = symbolFor(LabelSymbology::Ean13);
        if (encode(symbol.get(), code.toLatin1()))
            return LabelSymbology::Ean13;
    }
    return LabelSymbology::Code128;
}

std::optional<QByteArray> labelBarcodeSvg(const QString &code, double widthMm, double heightMm)
{
    const QByteArray data = code.toUtf8();
    if (data.isEmpty())
        return std::nullopt;
    const LabelSymbology symbology = labelSymbology(code);
    const std::optional<double> natural = naturalWidth(symbology, data);
    if (!natural || *natural <= 0)
        return std::nullopt;

    // Zint's SVG carries its size in pixels and no viewBox, so a browser
    // cannot stretch it: the scale and the bar height make it the size asked.
    Symbol symbol = symbolFor(symbology);
    symbol->scale = float(widthMm * cssPixelsPerMm / *natural);
    // Heights are in modules, two pixels each at scale 1.
    symbol->height = float(heightMm * cssPixelsPerMm / (2 * symbol->scale));
    // Zint 2.11 writes SVG only to a file.
    const QTemporaryDir folder;
    const QByteArray file = folder.filePath(QStringLiteral("label.svg")).toLocal8Bit();
    if (!folder.isValid() || file.size() >= qsizetype(sizeof symbol->outfile))
        return std::nullopt;
    std::memcpy(symbol->outfile, file.constData(), size_t(file.size()) + 1);
    if (!encode(symbol.get(), data) || ZBarcode_Print(symbol.get(), 0) >= ZINT_ERROR)
        return std::nullopt;
    QFile drawn(QString::fromLocal8Bit(file));
    if (!drawn.open(QIODevice::ReadOnly))
        return std::nullopt;
    return drawn.readAll();
}
