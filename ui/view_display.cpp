// The picture area of the main form and the three radio buttons that choose its picture.
#include <QPainter>

#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/printing.h"

void CGlyphoriaView::OnDraw(QPainter& painter) {
    if (!BuildDisplay(m_viewMode, m_converter, palette().color(QPalette::Base))) return;
    painter.drawImage(display::kOrigin, DisplayImage());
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
