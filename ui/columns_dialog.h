// "按列数…": asks for the art's width in columns and, optionally, its height in rows. The rates
// follow as the command-line converter's --width and --size make them: one rate for both
// directions, the largest art within the request.
#pragma once

#include <QDialog>

#include "library/art_size.h"

class QSpinBox;

namespace glyphoria {

// The most the desktop program's art can have: its scaled picture is at most 800 x 600 pixels.
inline constexpr int kDesktopMaxColumns = 800 / 7 / 2 * 2;  // columns come in pairs
inline constexpr int kDesktopMaxRows = 600 / 14;

class CColumnsDialog : public QDialog {
  public:
    // Starts with the art size of the present rates (columns, rows).
    CColumnsDialog(QWidget* parent, int columns, int rows);

    // What the user asked for: even columns 2..kDesktopMaxColumns, rows 0 (not given) or more.
    ArtSizeRequest Request() const;
    QSpinBox* ColumnsBox() const { return m_columns; }
    QSpinBox* RowsBox() const { return m_rows; }

  private:
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
};

}  // namespace glyphoria
