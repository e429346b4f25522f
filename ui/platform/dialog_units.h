// Dialog units: the layout measure of dialog templates. One horizontal unit is a quarter of the
// form font's average character width, one vertical unit an eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

namespace glyphoria {

// The form font: the 9-point Song face.
QFont FormFont();

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);
    QRect ToPixels(int x, int y, int width, int height) const;
    QSize ToPixels(int width, int height) const;

  private:
    int m_baseX;  // average character width in pixels
    int m_baseY;  // character height in pixels
};

}  // namespace glyphoria
