// Board art as cells in the window: 打开, a dropped file and the command line's picture read an
// .ans or .txt file through the library's art reader, and the Ascii图 view shows its cells. The
// art then has no picture behind it: GO, 原图 and 格线图 wait for the next picture. COPY, Fterm
// COPY, ANSI and the Saves hand over the cells written for the chosen target (GBK without one),
// and a change of target writes them anew.
#include <QString>
#include <utility>

#include "glyphoria/glyphoria.hpp"
#include "res/ui/ui_texts.h"
#include "ui/cells_art.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

bool CGlyphoriaView::OpenArtFile(const std::string& path, const LoadedHandler& loaded) {
    Converter reader;
    const bool read = reader.ReadArtFile(path, ArtFileEncoding::Detect);
    if (!read) {
        // Nothing else changes, as for a picture that cannot be loaded.
        AfxMessageBox(QString::fromUtf8(texts::kArtReadFailed)
                          .arg(QString::fromUtf8(reader.Error().c_str())));
    } else {
        m_path = path;
        if (const auto time = LastWriteTime(path)) m_fileTime = *time;
        // No picture is behind the art: the preview has nothing to convert.
        m_previewSource.reset();
        m_loadedImage = QImage();
        HidePreview();
        ForgetCellEdits();
        ShowCells(reader.Cells());
    }
    if (loaded) loaded(read);
    return true;
}

void CGlyphoriaView::ShowCells(const ArtGrid& grid) {
    CellsArt art = CellsArtOf(grid, CurrentForm().settings);
    m_keptResult = std::move(art.kept);
    m_goArt.art = std::move(art.picture);
    if (m_loadedImage.isNull()) m_goArt.picture = QImage();
    m_showsCells = true;
    CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowAscii);
    m_viewMode = display::kAscii;
    for (int id : kStagedControls) {
        const bool needsPicture = id == ctl::kGo || id == ctl::kShowLoaded || id == ctl::kShowGrid;
        SetStagedEnabled(id, !needsPicture || !m_loadedImage.isNull());
    }
    ShowArtSize();
    RefreshPicture();
}

void CGlyphoriaView::RewriteCells() {
    if (!m_showsCells) return;
    // Quietly: a box being typed into keeps its last value.
    CellsArt art = CellsArtOf(m_keptResult.cells, CurrentForm().settings);
    m_keptResult = std::move(art.kept);
    m_goArt.art = std::move(art.picture);
    RefreshPicture();
    // Another target has another budget.
    if (m_editing && m_budgetRow) ShowLineBudget(*m_budgetRow);
}

bool CGlyphoriaView::TextAvailable(const KeptResult& shown) {
    if (shown.textRefusal.empty()) return true;
    AfxMessageBox(QString::fromUtf8(texts::kArtTextRefused)
                      .arg(QString::fromUtf8(shown.textRefusal.c_str())));
    return false;
}

void CGlyphoriaView::ShowLineBudget(std::size_t row) {
    if (!m_showsCells || g_app == nullptr || row >= m_keptResult.cells.rows.size()) return;
    m_budgetRow = row;
    const LineBytes line = LineBytesOf(m_keptResult.cells, row, CurrentForm().settings);
    const QString number = QString::number(row + 1);
    QString text;
    if (!line.written) {
        text = QString::fromUtf8(texts::kLineNotWritten).arg(number);
    } else if (line.budget > 0) {
        text = QString::fromUtf8(texts::kLineBudget).arg(number).arg(line.bytes).arg(line.budget);
    } else {
        text = QString::fromUtf8(texts::kLineBytes).arg(number).arg(line.bytes);
    }
    g_app->ShowStatus(text.toUtf8().constData());
}

}  // namespace glyphoria
