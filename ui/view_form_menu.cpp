// The view menu's commands on the form: the rates for a width in columns, all or the default
// colours.
#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "engine/band_converter.h"
#include "library/art_size.h"
#include "res/ui/ui_texts.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/platform/message_box.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

void SetBoxText(QWidget* box, const std::string& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(QString::fromStdString(text));
}

int OffsetSize(int size, int offset) {
    // The 0LL makes the sum long long, so two large ints cannot overflow before the clamp. A size
    // of 800 with an offset of -900 gives 0, not -100.
    return static_cast<int>(std::clamp<long long>(0LL + size + offset, 0, INT_MAX));
}

// The art's columns and rows that `rate` makes of a picture of width x height.
std::pair<int, int> ArtCells(int width, int height, double rate) {
    return {HalfCellsPerBand(static_cast<int>(width * rate)),
            BandCount(static_cast<int>(height * rate))};
}

// The rate as a box shows it whole: the fewest significant digits that make the same art.
std::string ShortestRate(double rate, int width, int height) {
    const std::pair<int, int> cells = ArtCells(width, height, rate);
    for (int digits = 1; digits < 15; ++digits) {
        std::string text = FormatRealNumber(rate, digits);
        const std::optional<double> shown = ParseRealNumber(text);
        if (shown && ArtCells(width, height, *shown) == cells) return text;
    }
    return FormatRealNumber(rate);
}

void SetRateText(QWidget* box, const std::string& text) {
    SetBoxText(box, text);
    // Should the box still be too narrow, its start shows, not its last digits.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setCursorPosition(0);
}

}  // namespace

// Changes the check boxes only; m_colorEnabled follows at the next UpdateData(true). Each box that
// really changes emits toggled, which requests a new preview while the live preview is on.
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
    CColumnsDialog dialog(window(), int(pictureWidth * form.xRate) / kHalfCellWidth, ArtLimit());
    if (dialog.exec() != QDialog::Accepted) return;
    const ArtSizeRequest request = dialog.Request();
    const ScaleRates rates = RatesForArtSize(pictureWidth, pictureHeight, request);
    SetRateText(GetDlgItem(ctl::kXRate), ShortestRate(rates.x, pictureWidth, pictureHeight));
    SetRateText(GetDlgItem(ctl::kYRate), ShortestRate(rates.y, pictureWidth, pictureHeight));
    // Rows that hold the art narrower than asked say so.
    const int columns = ArtCells(pictureWidth, pictureHeight, rates.x).first;
    if (request.rows > 0 && columns < request.columns && g_app != nullptr)
        g_app->ShowStatus(QString::fromUtf8(texts::kRowsHoldColumns)
                              .arg(request.rows)
                              .arg(columns)
                              .toUtf8()
                              .constData());
}

}  // namespace glyphoria
