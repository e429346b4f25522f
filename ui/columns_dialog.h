// "按列数…": asks for the art's width in columns and, optionally, its height in rows (not given
// at first, so that only the columns decide). The rates follow as the command-line converter's
// --width and --size make them: one rate for both directions, the largest art within the
// request. The boxes take every digit typed; a size beyond the art's limit is refused with a
// message that names the limit, and the dialog stays open.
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
    // Starts with the columns of the present rates and the rows not given; `limit` is the
    // largest art the program makes (columns, rows).
    CColumnsDialog(QWidget* parent, int columns, ArtSizeRequest limit);

    // What the user asked for: even columns 2..the limit, rows 0 (not given) or up to the limit.
    ArtSizeRequest Request() const;
    void accept() override;
    QSpinBox* ColumnsBox() const { return m_columns; }
    QSpinBox* RowsBox() const { return m_rows; }

  private:
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    ArtSizeRequest m_limit;
};

}  // namespace glyphoria
