// Undo and redo for the character set's presets and 清空: each of them replaces the whole box,
// so the text it replaced is kept, and a custom set typed in the box is never lost to one click.
// Typing in the box keeps the box's own undo (Ctrl+Z there); these commands answer the keys
// wherever no edit box takes them.
#include <QAction>
#include <QPlainTextEdit>

#include "res/ui/menu_table.h"
#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace glyphoria {

void CGlyphoriaView::ReplaceCharsetText(const std::string& text) {
    m_charsetText = text;
    static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset))
        ->setPlainText(QString::fromStdString(text));
    UpdateCharsetUndoCommands();
}

void CGlyphoriaView::OnUndoCharset() {
    if (m_charsetUndo.empty()) return;
    const std::string text = std::move(m_charsetUndo.back());
    m_charsetUndo.pop_back();
    m_charsetRedo.push_back(
        static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset))->toPlainText().toStdString());
    ReplaceCharsetText(text);
}

void CGlyphoriaView::OnRedoCharset() {
    if (m_charsetRedo.empty()) return;
    const std::string text = std::move(m_charsetRedo.back());
    m_charsetRedo.pop_back();
    m_charsetUndo.push_back(
        static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset))->toPlainText().toStdString());
    ReplaceCharsetText(text);
}

void CGlyphoriaView::UpdateCharsetUndoCommands() {
    if (g_app == nullptr || g_app->MainFrame() == nullptr) return;
    // While editing the art, the keys and the items undo and redo its edits, and say so.
    const auto label = [this](int id, const char* editing) {
        for (const MenuSpec& menu : MainMenu())
            for (const MenuItemSpec& item : menu.items)
                if (item.id == id) return QString::fromUtf8(m_editing ? editing : item.text);
        return QString();
    };
    if (QAction* undo = g_app->MainFrame()->Action(cmd::kViewUndoCharset)) {
        undo->setEnabled(CanUndo());
        undo->setText(label(cmd::kViewUndoCharset, texts::kUndoArtEdit));
    }
    if (QAction* redo = g_app->MainFrame()->Action(cmd::kViewRedoCharset)) {
        redo->setEnabled(CanRedo());
        redo->setText(label(cmd::kViewRedoCharset, texts::kRedoArtEdit));
    }
}

}  // namespace glyphoria
