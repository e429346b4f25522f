// The picture area beyond its fixed 800 x 600 block: zoomed (nearest pixel, so cells stay crisp)
// and side by side. The form fills the window and the area reaches to the window's right and
// bottom edges; pictures larger than that scroll inside the area with scroll bars of its own,
// so the form's controls stay where they are however far the art is zoomed.
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/picture_zoom.h"

namespace glyphoria {

namespace {

constexpr int kPaneGap = 4;  // between the pictures side by side, in screen pixels

}  // namespace

bool CGlyphoriaView::PreviewInView() const {
    return m_previewShown && m_viewMode == display::kAscii;
}

bool CGlyphoriaView::CellsInView() const {
    return m_showsCells && m_viewMode == display::kAscii && !PreviewInView();
}

std::vector<QImage> CGlyphoriaView::ShownPictures() const {
    if (m_sideBySide) {
        const ShownArt& art =
            PreviewInView() ? ShownArt{m_previewResult.picture, m_previewResult.art} : m_goArt;
        // The picture as far as the art covers it: the cells the conversion cut from it.
        if (!art.art.isNull() && art.picture.isNull()) return {art.art};  // cells alone
        if (!art.art.isNull()) return {art.picture.copy(art.art.rect()), art.art};
        if (!m_loadedImage.isNull()) return {m_loadedImage};
        return {};
    }
    if (PreviewInView()) return {m_previewResult.art};
    if (CellsInView()) return {m_goArt.art};
    if (!m_displayShowsPicture || m_displayPictureSize.isEmpty()) return {};
    if (PictureBeyondDisplay()) {
        if (m_viewMode == display::kAscii) return {m_goArt.art};
        if (m_viewMode == display::kGrid) return {m_largeGrid};
    }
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

QSize CGlyphoriaView::WholeSize() const {
    const QSize area = ShownContentSize().expandedTo(QSize(kRasterWidth, kRasterHeight));
    return m_formSize.expandedTo(
        QSize(display::kOrigin.x() + area.width(), display::kOrigin.y() + area.height()));
}

QRect CGlyphoriaView::AreaViewport() const {
    const QSize room = (size() - QSize(display::kOrigin.x(), display::kOrigin.y()))
                           .expandedTo(QSize(kRasterWidth, kRasterHeight));
    QSize shown = room;
    if (m_areaHScroll->isVisible()) shown.rheight() -= m_areaHScroll->sizeHint().height();
    if (m_areaVScroll->isVisible()) shown.rwidth() -= m_areaVScroll->sizeHint().width();
    return {display::kOrigin, shown};
}

QPoint CGlyphoriaView::AreaScroll() const {
    return {m_areaHScroll->value(), m_areaVScroll->value()};
}

void CGlyphoriaView::LayOutArea() {
    const QSize content = ShownContentSize();
    const QSize room = (size() - QSize(display::kOrigin.x(), display::kOrigin.y()))
                           .expandedTo(QSize(kRasterWidth, kRasterHeight));
    const int barHeight = m_areaHScroll->sizeHint().height();
    const int barWidth = m_areaVScroll->sizeHint().width();
    bool wide = content.width() > room.width();
    const bool tall = content.height() > room.height() - (wide ? barHeight : 0);
    wide = content.width() > room.width() - (tall ? barWidth : 0);
    const QSize shown(room.width() - (tall ? barWidth : 0), room.height() - (wide ? barHeight : 0));
    m_areaHScroll->setVisible(wide);
    m_areaVScroll->setVisible(tall);
    m_areaHScroll->setGeometry(display::kOrigin.x(), display::kOrigin.y() + shown.height(),
                               shown.width(), barHeight);
    m_areaVScroll->setGeometry(display::kOrigin.x() + shown.width(), display::kOrigin.y(), barWidth,
                               shown.height());
    m_areaHScroll->setRange(0, std::max(0, content.width() - shown.width()));
    m_areaHScroll->setPageStep(shown.width());
    m_areaVScroll->setRange(0, std::max(0, content.height() - shown.height()));
    m_areaVScroll->setPageStep(shown.height());
}

void CGlyphoriaView::DrawZoomed(QPainter& painter) {
    const std::vector<QImage> pictures = ShownPictures();
    if (pictures.empty() && !m_displayShowsPicture) return;
    const QRect viewport = AreaViewport();
    painter.save();
    painter.setClipRect(viewport);
    painter.translate(-AreaScroll());
    // The window colour under the pictures alone: a zoomed or fitted picture smaller than the
    // 800 x 600 block leaves no strip of it beside or below.
    painter.fillRect(QRect(display::kOrigin, ShownContentSize()), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // nearest pixel
    int x = display::kOrigin.x();
    for (const QImage& picture : pictures) {
        const QRect target(QPoint(x, display::kOrigin.y()), Zoomed(picture.size(), m_zoom));
        painter.drawImage(target, picture);
        x = target.right() + 1 + kPaneGap;
    }
    DrawSelection(painter);
    painter.restore();
}

void CGlyphoriaView::RefreshPicture() {
    // The sizes of the converter's pictures belong to a running conversion; the area keeps its
    // layout until the end.
    if (!IsConverting()) {
        RebuildDisplay();
        LayOutArea();
    }
    ShowZoomLevel();
    update();
}

void CGlyphoriaView::ShowZoomLevel() {
    if (g_app == nullptr || g_app->MainFrame() == nullptr) return;
    const bool shown = m_viewMode != display::kNone || !m_loadedImage.isNull();
    const QString percent = QString::number(m_zoom * 100, 'g', 3);
    g_app->MainFrame()->SetZoomText(shown ? QString::fromUtf8(texts::kZoomLevel).arg(percent)
                                          : QString());
}

void CGlyphoriaView::SetZoom(double factor) {
    const QRect viewport = AreaViewport();
    SetZoomAround(factor, viewport.center());
}

void CGlyphoriaView::SetZoomAround(double factor, QPoint anchor) {
    // The picture point under `anchor` stays under it, as far as the scroll range allows.
    const QPointF offset = anchor - display::kOrigin;
    const QPointF picturePoint = (offset + QPointF(AreaScroll())) / m_zoom;
    m_zoom = std::clamp(factor, zoom::kSmallest, zoom::kLargest);
    RefreshPicture();
    const QPointF scroll = picturePoint * m_zoom - offset;
    m_areaHScroll->setValue(static_cast<int>(std::lround(scroll.x())));
    m_areaVScroll->setValue(static_cast<int>(std::lround(scroll.y())));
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
    // The room is the area as far as the window shows it: from its corner to the window's edges.
    const QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    const QSize room = window->size() - QSize(display::kOrigin.x(), display::kOrigin.y());
    const double previous = m_zoom;
    m_zoom = zoom::kActualSize;
    if (!IsConverting()) RebuildDisplay();
    const QSize content = ShownContentSize();
    m_zoom = previous;
    m_zoom = FitZoom(content, room);
    RefreshPicture();
    m_areaHScroll->setValue(0);
    m_areaVScroll->setValue(0);
}

void CGlyphoriaView::SetSideBySide(bool on) {
    m_sideBySide = on;
    RefreshPicture();
}

void CGlyphoriaView::resizeEvent(QResizeEvent* e) {
    CFormView::resizeEvent(e);
    LayOutArea();
}

void CGlyphoriaView::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return e->ignore();
    if (e->modifiers() & Qt::ControlModifier) {
        const QPoint pointer = e->position().toPoint();
        const QPoint anchor = AreaViewport().contains(pointer) ? pointer : AreaViewport().center();
        SetZoomAround(delta > 0 ? ZoomedIn(m_zoom) : ZoomedOut(m_zoom), anchor);
        return e->accept();
    }
    // A plain wheel scrolls art taller than the area; otherwise the window's scrolling has it.
    if (!m_areaVScroll->isVisible()) return e->ignore();
    QApplication::sendEvent(m_areaVScroll, e);
}

}  // namespace glyphoria
