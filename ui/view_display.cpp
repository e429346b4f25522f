// The picture area of the main form and the three radio buttons that choose its picture.
#include <QPainter>
#include <algorithm>

#include "engine/band_converter.h"
#include "res/ui/ui_texts.h"
#include "ui/desktop_conversion.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/picture_zoom.h"
#include "ui/platform/printing.h"

namespace glyphoria {

void CGlyphoriaView::OnDraw(QPainter& painter) {
    // During a conversion the converter's pictures belong to its thread; the display buffer
    // keeps what was built from them before it started.
    if (!IsConverting()) RebuildDisplay();
    // At 1:1 with one picture the area is the fixed 800 x 600 block, drawn as it is.
    if (m_zoom != zoom::kActualSize || m_sideBySide || PreviewInView() || PictureBeyondDisplay() ||
        CellsInView())
        return DrawZoomed(painter);
    if (m_displayShowsPicture) painter.drawImage(display::kOrigin, DisplayImage());
}

void CGlyphoriaView::RebuildDisplay() {
    m_displayShowsPicture = BuildDisplay(m_viewMode, m_converter, palette().color(QPalette::Base));
    m_displayPictureSize = ShownPictureSize(m_viewMode, m_converter);
}

void CGlyphoriaView::OnShowLoaded() {
    if (PreviewInView()) ShowArtSize(false);
    m_viewMode = display::kLoaded;
    UpdateArtStates();
    RefreshPicture();
}

bool CGlyphoriaView::PictureBeyondDisplay() const {
    return m_displayPictureSize.width() > kRasterWidth ||
           m_displayPictureSize.height() > kRasterHeight;
}

void CGlyphoriaView::OnShowGrid() {
    UpdateData(true);
    const ConversionSettings settings = FormSettings();
    m_viewMode = display::kGrid;
    UpdateArtStates();
    if (ScaleForGrid(m_converter, settings)) {
        // The larger art's scaled picture goes beyond the display buffer: drawn whole here.
        const bool beyond =
            m_converter.m_scaledWidth > kRasterWidth || m_converter.m_scaledHeight > kRasterHeight;
        m_largeGrid = beyond ? GridImage(m_converter) : QImage();
        RefreshPicture();
    }
    ShowArtSize();
}

void CGlyphoriaView::ShowArtSize(bool shown) {
    if (!g_app || !g_app->MainFrame()) return;
    // The art's size as the conversion cuts the scaled picture: whole full-width cells (two
    // columns each) and whole bands; a size of 0 or less makes no characters.
    const bool cells = m_showsCells && m_viewMode == display::kAscii;
    const int columns =
        cells ? m_keptResult.cells.Columns() : HalfCellsPerBand(m_converter.m_scaledWidth);
    const int rows = cells ? static_cast<int>(m_keptResult.cells.rows.size())
                           : BandCount(m_converter.m_scaledHeight);
    const QString text = QString::fromUtf8(texts::kArtSize).arg(columns).arg(rows);
    g_app->MainFrame()->SetArtSizeText(shown ? text : QString());
}

void CGlyphoriaView::OnShowAscii() {
    m_viewMode = display::kAscii;
    UpdateArtStates();
    if (PreviewInView()) ShowPreviewSize();
    RefreshPicture();
}

void CGlyphoriaView::OnFilePrint() {
    QImage picture;
    const QSize size = ShownPictureSize(m_viewMode, m_converter);
    if (CellsInView()) {
        picture = m_goArt.art;  // drawn from the cells, not the converter's
    } else if (PictureBeyondDisplay() && !ShownPictures().empty()) {
        picture = ShownPictures().front();  // the larger art, whole
    } else if (!size.isEmpty() && BuildDisplay(m_viewMode, m_converter, Qt::white)) {
        picture = DisplayImage().copy(QRect(QPoint(0, 0), size));
    }
    PrintPicture(window(), picture);
}

}  // namespace glyphoria
