#include "ui/platform/swatch_check_box.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

namespace glyphoria {

namespace {

constexpr int kColorRing = 1;  // pixels of the swatch colour around the check square

bool IsDark(const QColor& color) {
    return color.lightness() < 128;
}

// A swatch this light would vanish into the form's light background: it gets an outline.
bool IsNearWhite(const QColor& color) {
    return color.lightness() >= 224;
}

}  // namespace

QRect CSwatchCheckBox::IndicatorRect() const {
    const int styleSize = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int size = std::max(1, std::min(styleSize, height() - 2 * kColorRing));
    return {kColorRing, (height() - size) / 2, size, size};
}

void CSwatchCheckBox::paintEvent(QPaintEvent* e) {
    if (!autoFillBackground()) return QCheckBox::paintEvent(e);
    // The background is already filled with the swatch colour; the square gets the application's
    // own colours so that its frame, face and tick read as a check box on any colour.
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = QApplication::palette(this);
    option.rect = IndicatorRect();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    if (IsNearWhite(palette().color(QPalette::Window)) && !hasFocus()) {
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        const QColor swatch = palette().color(QPalette::Window);
        painter.setPen(QPen(IsDark(swatch) ? Qt::white : Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool CSwatchCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);  // the whole swatch answers a click, as the square does
}

}  // namespace glyphoria
