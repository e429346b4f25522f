/*
 * Gathers what a converter holds after a conversion into one value, then makes the page, the PNG
 * picture and the terminal text from that value alone. KeepResult must run before the converter
 * takes its next picture; the later functions never go back to the converter.
 */
#include "ui/kept_result.h"

#include <QBuffer>
#include <QImage>

#include "engine/bmp_writer.h"
#include "library/art_cells.h"
#include "library/board_text.h"
#include "library/terminal_art.h"

namespace glyphoria {

std::string BmpFileBytes(int width, int height, const PixelRaster& raster, int rowPixels) {
    return BmpFileImage(width, height, raster, rowPixels).Bytes();
}

std::string TargetText(const CConverter& converter, const ConversionSettings& settings) {
    const BoardTarget* board = FindBoardTarget(settings.board);
    // With no board found for the name, the text stays GBK, the same as gbkBytes.
    if (board == nullptr) return converter.AnsiText();
    if (board->encoding == BoardEncoding::Utf8)
        return AnsiForTerminal(converter.AnsiText(), AmbiguousWidth::Narrow, settings.brightForm);
    return BoardTextOf(converter, settings);
}

KeptResult KeepResult(const CConverter& converter, const ConversionSettings& settings) {
    const PixelRaster& art = converter.DrawnArt();
    // The values follow the order of KeptResult's fields, so a new field needs its value at the
    // same place here. The last one, textRefusal, starts empty.
    return {TargetText(converter, settings),
            BmpFileBytes(converter.m_artWidth, converter.m_artHeight, art, art.Width()),
            converter.AnsiText(),
            settings.board,
            ArtGridOf(converter),
            PaletteOf(settings),
            {}};
}

std::string HtmlBytes(const KeptResult& kept, const std::string& title) {
    return ArtHtml(kept.cells, kept.palette, VisibleText(std::string_view(title)));
}

std::string TerminalText(const KeptResult& kept) {
    return AnsiForTerminal(kept.gbkBytes, AmbiguousWidth::Narrow, BrightForm::Colors);
}

// Gets the picture by decoding bmpBytes again; bytes that do not load as BMP give an empty string.
std::string PngBytes(const KeptResult& kept) {
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(kept.bmpBytes.data()),
                              qsizetype(kept.bmpBytes.size()), "BMP"))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace glyphoria
