/*
 * Runs the converter for the desktop program, either to the two working files or only as far as
 * scaling. Both functions work on the converter as handed in and prepare it with the settings
 * first. A chosen board decides how the text is written and whether a failure's reason is
 * reported.
 */
#include "ui/desktop_conversion.h"

#include "engine/bmp_writer.h"
#include "io/atomic_file.h"
#include "library/board_text.h"
#include "ui/kept_result.h"

namespace glyphoria {

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    AtomicFileWriter file(path);
    if (!file.Open()) return false;
    file.Write(text.data(), text.size());
    return file.Commit().Ok();
}

}  // namespace

bool ConvertToWorkingFiles(CConverter& converter, const ConversionSettings& settings,
                           const std::string& ansPath, const std::string& bmpPath,
                           std::string* refusal) {
    const bool board = !settings.board.empty();
    // Without a board, or with a null refusal, the caller gets only false and its string stays
    // untouched.
    const auto refuse = [&](std::string reason) {
        if (board && refusal != nullptr) *refusal = std::move(reason);
        return false;
    };
    if (std::string reason = PrepareConversion(converter, settings, ""); !reason.empty())
        return refuse(std::move(reason));
    if (!ConvertLoaded(converter, settings)) {
        // Other conversion failures return false without a reason, even for a board.
        if (board && converter.LineBudgetMissed())
            return refuse(LineBudgetReason(converter, settings));
        return false;
    }
    // The picture is written first; if the text then fails, the new picture file is already in
    // place.
    const PixelRaster& art = converter.DrawnArt();
    if (!WriteBmp(bmpPath, converter.m_artWidth, converter.m_artHeight, art, art.Width()))
        return false;
    return board ? WriteText(ansPath, TargetText(converter, settings))
                 : converter.WriteAnsi(ansPath);
}

bool ScaleForGrid(CConverter& converter, const ConversionSettings& settings) {
    // Refused colours leave the converter as it was, with the desktop's scale limit, which the
    // converter has from its start.
    PrepareConversion(converter, settings, "");
    // The result is that of the scaling alone; a reason returned by the preparation is not passed
    // on.
    return ScaleLoaded(converter, settings);
}

}  // namespace glyphoria
