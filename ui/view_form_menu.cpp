// The view menu's commands on the form: the rates for a width in columns, all or the default
// colours, and the form's values kept between runs.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <climits>

#include "library/art_size.h"
#include "res/ui/menu_table.h"
#include "res/ui/ui_texts.h"
#include "ui/columns_dialog.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/message_box.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

// Reads both kinds of text box the form uses: a single line for the rates and offsets, a
// multi-line box for the characters. Any other widget, or null, gives an empty string.
std::string BoxText(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text().toStdString();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText().toStdString();
    return {};
}

void SetBoxText(QWidget* box, const std::string& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(QString::fromStdString(text));
}

// The value of a box as the exchange would take it, or `fallback` (and `allRead` false).
double QuietRate(const QWidget* box, double fallback, bool& allRead) {
    const std::optional<double> rate = ParseRealNumber(BoxText(box));
    // Text that is no number and a number outside kMinScaleRate..kMaxScaleRate are treated alike.
    // The flag is only cleared here, so one flag can collect the outcome of several boxes.
    if (rate && *rate >= kMinScaleRate && *rate <= kMaxScaleRate) return *rate;
    allRead = false;
    return fallback;
}

int QuietInteger(const QWidget* box, int fallback, bool& allRead) {
    if (const std::optional<int> value = ParseInteger(BoxText(box))) return *value;
    allRead = false;
    return fallback;
}

// Null while there is no application object or main frame, so callers test the result.
QAction* FrameAction(int id) {
    return g_app != nullptr && g_app->MainFrame() != nullptr ? g_app->MainFrame()->Action(id)
                                                             : nullptr;
}

int OffsetSize(int size, int offset) {
    // The 0LL makes the sum long long, so two large ints cannot overflow before the clamp. A size
    // of 800 with an offset of -900 gives 0, not -100.
    return static_cast<int>(std::clamp<long long>(0LL + size + offset, 0, INT_MAX));
}

}  // namespace

// Reads the controls directly instead of through UpdateData, so the members stay unchanged and
// serve as fallbacks: with "abc" in the X rate box, the form carries m_xRate and *allRead becomes
// false. Callers that don't need to know may pass null.
RememberedForm CGlyphoriaView::CurrentForm(bool* allRead) const {
    bool read = true;
    RememberedForm form;
    form.xRate = QuietRate(GetDlgItem(ctl::kXRate), m_xRate, read);
    form.yRate = QuietRate(GetDlgItem(ctl::kYRate), m_yRate, read);
    form.dx = QuietInteger(GetDlgItem(ctl::kDx), m_dx, read);
    form.dy = QuietInteger(GetDlgItem(ctl::kDy), m_dy, read);
    for (int k = 0; k < 16; ++k)
        form.colorEnabled[k] =
            static_cast<const QAbstractButton*>(GetDlgItem(ctl::kFirstColor + k))->isChecked();
    form.charsetText = BoxText(GetDlgItem(ctl::kCharset));
    // The colour match is taken from the converter, which holds the current choice, not from a
    // control.
    form.perceptual = m_converter.GetColorMatch() == ColorMatch::Perceptual;
    if (allRead != nullptr) *allRead = read;
    return form;
}

void CGlyphoriaView::RestoreForm(const RememberedForm& form) {
    m_xRate = form.xRate;
    m_yRate = form.yRate;
    m_dx = form.dx;
    m_dy = form.dy;
    m_colorEnabled = form.colorEnabled;
    m_charsetText = form.charsetText;
    // Copies the members set above into the controls, so it has to follow them.
    UpdateData(false);
    m_converter.SetColorMatch(form.perceptual ? ColorMatch::Perceptual : ColorMatch::Classic);
    if (QAction* perceptual = FrameAction(cmd::kViewPerceptualMatch))
        perceptual->setChecked(form.perceptual);
}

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
    // An unreadable box counts with its last accepted value here, since no flag is passed.
    const RememberedForm form = CurrentForm();
    const int pictureWidth = OffsetSize(width, form.dx);
    const int pictureHeight = OffsetSize(height, form.dy);
    // The dialog starts from the art size the present rates give. The scaled size is cut to whole
    // pixels, then to whole cells: a width of 801 at rate 0.5 becomes 400 before the division.
    CColumnsDialog dialog(window(), int(pictureWidth * form.xRate) / kHalfCellWidth,
                          int(pictureHeight * form.yRate) / kCellHeight);
    if (dialog.exec() != QDialog::Accepted) return;
    const ScaleRates rates = RatesForArtSize(pictureWidth, pictureHeight, dialog.Request());
    // Only the boxes are filled; the converter gets the rates when the settings are next applied.
    SetBoxText(GetDlgItem(ctl::kXRate), FormatRealNumber(rates.x));
    SetBoxText(GetDlgItem(ctl::kYRate), FormatRealNumber(rates.y));
}

}  // namespace glyphoria
