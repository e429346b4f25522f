// The panel of 编辑字符图, docked beside the form: the tool the pointer uses on the Ascii图 art
// (pick a cell or drag a rectangle, paint with the brush), the character (typed, or chosen from
// the form's character set) and the colours it puts, and the button that fills the selection.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "ui/cell_editing.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace glyphoria {

enum class EditTool { Pick, Brush };

class CArtEditorPanel : public QWidget {
  public:
    explicit CArtEditorPanel(QWidget* parent = nullptr);

    EditTool Tool() const;
    void SetTool(EditTool tool);
    // The character and colours the brush and 填充 put; a box left empty puts a space.
    CellPaint Paint() const;
    // Shows a picked cell's character and colours, to change and put back.
    void SetPaint(const CellPaint& paint);
    // The characters offered besides typing: the form's character set (UTF-8), each once.
    void SetCharacterChoices(const std::string& charsetUtf8);
    // The colours the colour boxes show, entries 0 to 7 of the palette.
    void SetPalette(const PaletteColors& palette);
    // The picked cell or rectangle, as the panel names it; empty: nothing picked.
    void SetSelectionText(const QString& text);
    // Called when 填充所选 is pressed.
    void OnFill(std::function<void()> fill) { m_fill = std::move(fill); }

  private:
    QButtonGroup* m_tools = nullptr;
    QLineEdit* m_character = nullptr;
    QComboBox* m_choices = nullptr;
    QComboBox* m_foreground = nullptr;
    QComboBox* m_background = nullptr;
    QCheckBox* m_bright = nullptr;
    QLabel* m_selection = nullptr;
    QPushButton* m_fillButton = nullptr;
    std::function<void()> m_fill;
};

}  // namespace glyphoria
