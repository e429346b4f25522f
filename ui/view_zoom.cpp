// The picture area beyond its fixed 800 x 600 block: zoomed (nearest pixel, so cells stay crisp)
// and side by side. The area grows with its pictures and the form with it; the frame's scroll
// area scrolls when the form is larger than the window.
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/picture_zoom.h"

namespace glyphoria {

namespace {

constexpr int kPaneGap = 10;     // between the pictures side by side, in screen pixels
constexpr int kAreaMargin = 10;  // right of and below the area, as left of it

}  // namespace

std::vector<QImage> CGlyphoriaView::ShownPictures() const {
    if (m_sideBySide) {
        const ShownArt& art =
            m_previewShown ? ShownArt{m_previewResult.picture, m_previewResult.art} : m_goArt;
        if (!art.art.isNull()) return {art.picture, art.art};
        if (!m_loadedImage.isNull()) return {m_loadedImage};
        return {};
    }
    if (m_previewShown) return {m_previewResult.art};
    if (!m_displayShowsPicture || m_displayPictureSize.isEmpty()) return {};
    return {DisplayImage().copy(QRect(QPoint(0, 0), m_displayPictureSize))};
}

QSize CGlyphoriaView::ShownContentSize() const {
    QSize content(0, 0);
    for (const QImage& picture : ShownPictures()) {
        const QSize zoomed = Zoomed(picture.size(), m_zoom);
        content.setWidth(content.width() + (content.width() > 0 ? kPaneGap : 0) + zoomed.width());
        content.setHeight(std::max(content.height(), zoomed.height()));
    }
    return content;
}

void CGlyphoriaView::DrawZoomed(QPainter& painter) {
    const std::vector<QImage> pictures = ShownPictures();
    if (pictures.empty() && !m_displayShowsPicture) return;
    const QSize area = ShownContentSize().expandedTo(QSize(kRasterWidth, kRasterHeight));
    painter.fillRect(QRect(display::kOrigin, area), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // nearest pixel
    int x = display::kOrigin.x();
    for (const QImage& picture : pictures) {
        const QRect target(QPoint(x, display::kOrigin.y()), Zoomed(picture.size(), m_zoom));
        painter.drawImage(target, picture);
        x = target.right() + 1 + kPaneGap;
    }
}

void CGlyphoriaView::RefreshPicture() {
    // The sizes of the converter's pictures belong to a running conversion; the form keeps its
    // size until the end.
    if (!IsConverting()) {
        RebuildDisplay();
        const QSize area = ShownContentSize().expandedTo(QSize(kRasterWidth, kRasterHeight));
        const QSize needed(display::kOrigin.x() + area.width() + kAreaMargin,
                           display::kOrigin.y() + area.height() + kAreaMargin);
        setFixedSize(m_formSize.expandedTo(needed));
    }
    update();
}

void CGlyphoriaView::SetZoom(double factor) {
    m_zoom = std::clamp(factor, zoom::kSmallest, zoom::kLargest);
    RefreshPicture();
}

void CGlyphoriaView::OnZoomIn() {
    SetZoom(ZoomedIn(m_zoom));
}

void CGlyphoriaView::OnZoomOut() {
    SetZoom(ZoomedOut(m_zoom));
}

void CGlyphoriaView::OnActualSize() {
    SetZoom(zoom::kActualSize);
}

void CGlyphoriaView::OnFitWindow() {
    // The room is the window's part right of and below the area's corner.
    const QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    const QSize room = window->size() - QSize(display::kOrigin.x() + kAreaMargin,
                                              display::kOrigin.y() + kAreaMargin);
    const double previous = m_zoom;
    m_zoom = zoom::kActualSize;
    if (!IsConverting()) RebuildDisplay();
    const QSize content = ShownContentSize();
    m_zoom = previous;
    SetZoom(FitZoom(content, room));
}

void CGlyphoriaView::SetSideBySide(bool on) {
    m_sideBySide = on;
    RefreshPicture();
}

void CGlyphoriaView::wheelEvent(QWheelEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier) || e->angleDelta().y() == 0) return e->ignore();
    e->angleDelta().y() > 0 ? OnZoomIn() : OnZoomOut();
    e->accept();
}

}  // namespace glyphoria
