// The view menu's commands on the form: the rates for a width in columns, all or the default
// colours.
#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>
#include <climits>

#include "library/art_size.h"
#include "res/ui/ui_texts.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_view.h"
#include "ui/platform/message_box.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

void SetBoxText(QWidget* box, const std::string& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(QString::fromStdString(text));
}

int OffsetSize(int size, int offset) {
    return static_cast<int>(std::clamp<long long>(0LL + size + offset, 0, INT_MAX));
}

}  // namespace

void CGlyphoriaView::OnAllColors() {
    for (int k = 0; k < 16; ++k)
        static_cast<QAbstractButton*>(GetDlgItem(ctl::kFirstColor + k))->setChecked(true);
}

void CGlyphoriaView::OnDefaultColors() {
    for (int k = 0; k < 16; ++k)
        static_cast<QAbstractButton*>(GetDlgItem(ctl::kFirstColor + k))
            ->setChecked(kDefaultColorChoice[k] != 0);
}

void CGlyphoriaView::OnColumns() {
    // A conversion leaves the loaded picture as it is: its size may be read meanwhile.
    const int width = m_converter.m_srcWidth;
    const int height = m_converter.m_srcHeight;
    if (m_path.empty() || width <= 0 || height <= 0)
        return (void)AfxMessageBox(QString::fromUtf8(texts::kNoPictureForColumns));
    const ConversionSettings form = CurrentForm().settings;
    const int pictureWidth = OffsetSize(width, form.dx);
    const int pictureHeight = OffsetSize(height, form.dy);
    CColumnsDialog dialog(window(), int(pictureWidth * form.xRate) / kHalfCellWidth,
                          int(pictureHeight * form.yRate) / kCellHeight);
    if (dialog.exec() != QDialog::Accepted) return;
    const ScaleRates rates = RatesForArtSize(pictureWidth, pictureHeight, dialog.Request());
    SetBoxText(GetDlgItem(ctl::kXRate), FormatRealNumber(rates.x));
    SetBoxText(GetDlgItem(ctl::kYRate), FormatRealNumber(rates.y));
}

}  // namespace glyphoria
