// 编辑字符图: the Ascii图 art's cells edited in place. With the item checked, the panel docks
// beside the form; in the Ascii图 view a click picks a cell (its character and colours go to the
// panel), a drag selects a rectangle, 填充所选 puts the panel's character and colours over the
// selection, and the brush puts them on every cell the pointer is dragged over. Every edit is
// one step of the art's undo history; while editing, Ctrl+Z and Ctrl+Y undo and redo those
// steps (the character set's presets keep their own history, which the keys reach otherwise).
// GO's art becomes cells at the first edit; the status line shows the edited line's bytes
// against the target's budget.
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "res/ui/menu_table.h"
#include "res/ui/ui_texts.h"
#include "ui/art_editor_panel.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/picture_zoom.h"

namespace glyphoria {

namespace {

constexpr int kColumnPixels = 7;  // DrawArt's cell: 7 x 14 pixels a column
constexpr int kRowPixels = 14;

CellRect RectBetween(QPoint a, QPoint b) {
    return {std::min(a.y(), b.y()), std::min(a.x(), b.x()), std::max(a.y(), b.y()),
            std::max(a.x(), b.x())};
}

}  // namespace

void CGlyphoriaView::SetEditing(bool on) {
    m_editing = on;
    if (g_app != nullptr && g_app->MainFrame() != nullptr)
        if (QAction* item = g_app->MainFrame()->Action(cmd::kViewEditArt)) item->setChecked(on);
    if (on && m_editorDock == nullptr) {
        auto* frame = qobject_cast<QMainWindow*>(window());
        if (frame == nullptr) return;
        m_editorDock = new QDockWidget(QString::fromUtf8(texts::kEditPanelTitle), frame);
        m_editorDock->setFeatures(QDockWidget::DockWidgetMovable |
                                  QDockWidget::DockWidgetFloatable);
        m_editorPanel = new CArtEditorPanel(m_editorDock);
        m_editorPanel->OnFill([this] { OnFillSelection(); });
        m_editorDock->setWidget(m_editorPanel);
        frame->addDockWidget(Qt::RightDockWidgetArea, m_editorDock);
    }
    if (m_editorDock != nullptr) m_editorDock->setVisible(on);
    if (on) {
        UpdateEditorChoices();
    } else {
        m_selection.reset();
        m_pointerEdit = PointerEdit::None;
    }
    MakeRoomForEditor(on);
    UpdateCharsetUndoCommands();
    update();
}

void CGlyphoriaView::MakeRoomForEditor(bool on) {
    // The window grows by the panel's width while it shows, within the screen, unless it
    // already fills the screen; the form keeps its room.
    QWidget* frame = window();
    if (frame->isMaximized() || frame->isFullScreen()) return;
    int grow = 0;
    if (on && m_editorDock != nullptr) {
        grow = m_editorDock->sizeHint().width();
        if (const QScreen* screen = frame->screen())
            grow = std::min(grow, screen->availableGeometry().width() - 16 - frame->width());
        grow = std::max(grow, 0);
    } else {
        grow = -std::exchange(m_editorRoom, 0);
    }
    if (on) m_editorRoom = grow;
    frame->resize(frame->width() + grow, frame->height());
}

bool CGlyphoriaView::CellsEditable() {
    if (!m_editing || IsConverting() || IsLoading() || m_viewMode != display::kAscii ||
        PreviewInView())
        return false;
    if (!m_showsCells) {
        if (m_goArt.art.isNull()) return false;
        ShowCells(m_keptResult.cells);  // GO's art, as cells from now on
    }
    return true;
}

void CGlyphoriaView::UpdateEditorChoices() {
    if (m_editorPanel == nullptr) return;
    m_editorPanel->SetCharacterChoices(
        static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset))->toPlainText().toStdString());
    m_editorPanel->SetPalette(PaletteOf(CurrentForm().settings));
}

void CGlyphoriaView::ForgetCellEdits() {
    m_cellsUndo.clear();
    m_cellsRedo.clear();
    m_selection.reset();
    m_budgetRow.reset();
    m_pointerEdit = PointerEdit::None;
    UpdateCharsetUndoCommands();
}

QPoint CGlyphoriaView::ArtOrigin() const {
    QPoint origin = display::kOrigin - AreaScroll();
    const std::vector<QImage> pictures = ShownPictures();
    // Side by side, the art is the right-hand picture.
    if (pictures.size() > 1) origin.rx() += Zoomed(pictures.front().size(), m_zoom).width() + 4;
    return origin;
}

std::optional<QPoint> CGlyphoriaView::CellUnder(QPoint at) const {
    const QPointF inArt = QPointF(at - ArtOrigin()) / m_zoom;
    if (inArt.x() < 0 || inArt.y() < 0) return std::nullopt;
    const int column = static_cast<int>(inArt.x()) / kColumnPixels;
    const int row = static_cast<int>(inArt.y()) / kRowPixels;
    const ArtGrid& grid = m_keptResult.cells;
    if (static_cast<std::size_t>(row) >= grid.rows.size() || column >= grid.Columns())
        return std::nullopt;
    return QPoint(column, row);
}

void CGlyphoriaView::PickCell(QPoint cell) {
    const GridRow& row = m_keptResult.cells.rows[static_cast<std::size_t>(cell.y())];
    CellPaint paint;
    if (const std::optional<CellSpot> spot = CellAtColumn(row, cell.x())) {
        paint = {row[spot->index].character, row[spot->index].colors};
        cell.setX(spot->startColumn);
    }
    m_editorPanel->SetPaint(paint);
    m_dragStart = cell;
    SelectCells(RectBetween(cell, cell));
}

void CGlyphoriaView::SelectCells(const CellRect& rect) {
    m_selection = rect;
    const QString text =
        rect.top == rect.bottom && rect.left == rect.right
            ? QString::fromUtf8(texts::kEditPicked).arg(rect.top + 1).arg(rect.left + 1)
            : QString::fromUtf8(texts::kEditPickedRect)
                  .arg(rect.top + 1)
                  .arg(rect.bottom + 1)
                  .arg(rect.left + 1)
                  .arg(rect.right + 1);
    m_editorPanel->SetSelectionText(text);
    ShowLineBudget(static_cast<std::size_t>(rect.top));
    update();
}

bool CGlyphoriaView::EditCells(const std::function<bool(ArtGrid&)>& edit) {
    ArtGrid before = m_keptResult.cells;
    if (!edit(m_keptResult.cells)) return false;
    m_cellsUndo.push_back(std::move(before));
    m_cellsRedo.clear();
    RewriteCells();
    UpdateCharsetUndoCommands();
    return true;
}

void CGlyphoriaView::OnFillSelection() {
    if (!m_selection || !CellsEditable()) return;
    const CellRect rect = *m_selection;
    const CellPaint paint = m_editorPanel->Paint();
    EditCells([&](ArtGrid& grid) { return FillCells(grid, rect, paint); });
    ShowLineBudget(static_cast<std::size_t>(rect.top));
}

void CGlyphoriaView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !CellsEditable()) return CFormView::mousePressEvent(e);
    const std::optional<QPoint> cell = CellUnder(e->position().toPoint());
    if (!cell) return CFormView::mousePressEvent(e);
    if (m_editorPanel->Tool() == EditTool::Pick) {
        m_pointerEdit = PointerEdit::Selecting;
        return PickCell(*cell);
    }
    // A stroke of the brush is one step of the history, however many cells it paints.
    m_pointerEdit = PointerEdit::Painting;
    m_strokeStart = m_keptResult.cells;
    m_strokePainted = false;
    PaintUnder(*cell);
}

void CGlyphoriaView::PaintUnder(QPoint cell) {
    if (!PaintCell(m_keptResult.cells, cell.y(), cell.x(), m_editorPanel->Paint())) return;
    if (!std::exchange(m_strokePainted, true)) {
        m_cellsUndo.push_back(m_strokeStart);
        m_cellsRedo.clear();
        UpdateCharsetUndoCommands();
    }
    RewriteCells();
    ShowLineBudget(static_cast<std::size_t>(cell.y()));
}

void CGlyphoriaView::mouseMoveEvent(QMouseEvent* e) {
    if (m_pointerEdit == PointerEdit::None || !CellsEditable()) return CFormView::mouseMoveEvent(e);
    const std::optional<QPoint> cell = CellUnder(e->position().toPoint());
    if (!cell) return;
    if (m_pointerEdit == PointerEdit::Selecting)
        return SelectCells(RectBetween(m_dragStart, *cell));
    PaintUnder(*cell);
}

void CGlyphoriaView::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pointerEdit == PointerEdit::None) return CFormView::mouseReleaseEvent(e);
    m_pointerEdit = PointerEdit::None;
    m_strokeStart = {};
}

void CGlyphoriaView::DrawSelection(QPainter& painter) const {
    if (!m_editing || !m_selection || !CellsInView()) return;
    // The painter is already scrolled: the art starts at its origin without the scroll.
    const QPoint origin = ArtOrigin() + AreaScroll();
    const CellRect& rect = *m_selection;
    const QRectF cells(origin.x() + rect.left * kColumnPixels * m_zoom,
                       origin.y() + rect.top * kRowPixels * m_zoom,
                       (rect.right - rect.left + 1) * kColumnPixels * m_zoom,
                       (rect.bottom - rect.top + 1) * kRowPixels * m_zoom);
    // Black under white dashes: seen on every colour of the art.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(cells.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(cells.adjusted(0, 0, -1, -1));
}

bool CGlyphoriaView::CanUndo() const {
    return m_editing ? !m_cellsUndo.empty() : CanUndoCharset();
}

bool CGlyphoriaView::CanRedo() const {
    return m_editing ? !m_cellsRedo.empty() : CanRedoCharset();
}

void CGlyphoriaView::OnUndo() {
    if (!m_editing) return OnUndoCharset();
    if (m_cellsUndo.empty() || !CellsEditable()) return;
    m_cellsRedo.push_back(std::move(m_keptResult.cells));
    m_keptResult.cells = std::move(m_cellsUndo.back());
    m_cellsUndo.pop_back();
    RewriteCells();
    UpdateCharsetUndoCommands();
}

void CGlyphoriaView::OnRedo() {
    if (!m_editing) return OnRedoCharset();
    if (m_cellsRedo.empty() || !CellsEditable()) return;
    m_cellsUndo.push_back(std::move(m_keptResult.cells));
    m_keptResult.cells = std::move(m_cellsRedo.back());
    m_cellsRedo.pop_back();
    RewriteCells();
    UpdateCharsetUndoCommands();
}

}  // namespace glyphoria
