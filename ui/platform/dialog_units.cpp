/*
 * Measures a font once in the constructor and scales dialog-template coordinates to pixels with
 * the two base sizes found there.
 */
#include "ui/platform/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

namespace glyphoria {

QFont FormFont() {
    QFont font;
    font.setFamilies({"AR PL UMing CN", "AR PL UMing TW", "AR PL SungtiL GB"});
    font.setPointSize(9);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A width of 390 gives 15 for each letter pair, and (15 + 1) / 2 makes 8, so 7.5 rounds up.
    m_baseX = (alphabetWidth / 26 + 1) / 2;  // average of 52 letters, rounded
    m_baseY = metrics.height();
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    // Multiplying first keeps precision: 7 units at a base of 7 give 49 / 4 = 12, where dividing
    // first would give 7.
    return {x * m_baseX / 4, y * m_baseY / 8, width * m_baseX / 4, height * m_baseY / 8};
}

QSize DialogUnits::ToPixels(int width, int height) const {
    return {width * m_baseX / 4, height * m_baseY / 8};
}

}  // namespace glyphoria
