// The picture area of the main form and the three radio buttons that choose its picture.
#include <QPainter>
#include <algorithm>

#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/platform/printing.h"

void CGlyphoriaView::OnDraw(QPainter& painter) {
    // During a conversion the converter's pictures belong to its thread; the display buffer
    // keeps what was built from them before it started.
    if (!IsConverting()) RebuildDisplay();
    if (m_displayShowsPicture) painter.drawImage(display::kOrigin, DisplayImage());
}

void CGlyphoriaView::RebuildDisplay() {
    m_displayShowsPicture = BuildDisplay(m_viewMode, m_converter, palette().color(QPalette::Base));
}

void CGlyphoriaView::OnShowLoaded() {
    m_viewMode = display::kLoaded;
    update();
}

void CGlyphoriaView::OnShowGrid() {
    UpdateData(true);
    ApplySettingsToConverter();
    m_viewMode = display::kGrid;
    if (m_converter.Scale()) update();
    ShowArtSize();
}

void CGlyphoriaView::ShowArtSize(bool shown) {
    if (!g_app || !g_app->MainFrame()) return;
    // A band's characters are its half-cells; a size of 0 or less makes no characters.
    const int columns = std::max(0, m_converter.m_scaledWidth / kHalfCellWidth);
    const int rows = std::max(0, m_converter.m_scaledHeight / kCellHeight);
    const QString text = QString::fromUtf8(texts::kArtSize).arg(columns).arg(rows);
    g_app->MainFrame()->SetArtSizeText(shown ? text : QString());
}

void CGlyphoriaView::OnShowAscii() {
    m_viewMode = display::kAscii;
    update();
}

void CGlyphoriaView::OnFilePrint() {
    QImage picture;
    const QSize size = ShownPictureSize(m_viewMode, m_converter);
    if (!size.isEmpty() && BuildDisplay(m_viewMode, m_converter, Qt::white))
        picture = DisplayImage().copy(QRect(QPoint(0, 0), size));
    PrintPicture(window(), picture);
}
