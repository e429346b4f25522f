// The target menu's choice (the board or terminal the art is made for) and the view menu's
// larger art. Both reach the conversion through the form's settings value: with no target the
// GBK text of "ascii.ans" is made as it always was, and without the larger art the scaled picture
// stays inside the 800 x 600 world.
#include <QAction>

#include "res/ui/menu_table.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace glyphoria {

namespace {

void CheckItem(int id, bool checked) {
    if (g_app == nullptr || g_app->MainFrame() == nullptr) return;
    if (QAction* item = g_app->MainFrame()->Action(id)) item->setChecked(checked);
}

}  // namespace

void CGlyphoriaView::SetBoardTarget(const std::string& name) {
    const std::vector<BoardTarget>& boards = BoardTargets();
    const BoardTarget* board = FindBoardTarget(name);
    if (!name.empty() && board == nullptr) return;
    m_boardName = name;
    int item = 0;  // "none"
    for (std::size_t k = 0; k < boards.size(); ++k)
        if (name == boards[k].name) item = 1 + static_cast<int>(k);
    CheckItem(cmd::kFirstBoardTarget + item, true);
    // The board's readers see its client's colours; another palette can still be chosen.
    if (board != nullptr) SetPalette(board->palette);
    OnSettingsEdited();
}

void CGlyphoriaView::SetLargerArt(bool on) {
    m_largerArt = on;
    CheckItem(cmd::kViewLargerArt, on);
    OnSettingsEdited();
}

ArtSizeRequest CGlyphoriaView::ArtLimit() const {
    if (!m_largerArt) return {kDesktopMaxColumns, kDesktopMaxRows};
    const ScaleLimit limit;
    return {limit.width / kHalfCellWidth / 2 * 2, limit.height / kCellHeight};
}

}  // namespace glyphoria
