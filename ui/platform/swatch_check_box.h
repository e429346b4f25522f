// A check box that can show as a colour swatch: given a background colour (a palette with a
// Window brush and auto-filled background, as the form's control colours give it), its whole
// area shows that colour and the check square sits on it as an ordinary check square, framed and
// whole, in the application's normal colours. A near-white swatch has a grey outline, so that it
// shows on the form's light background. Without a colour it is a plain check box.
#pragma once

#include <QCheckBox>

namespace glyphoria {

class CSwatchCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

    // The check square's place: at the left, vertically centred, as large as the style draws
    // it but leaving a ring of the colour around it.
    QRect IndicatorRect() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace glyphoria
