// The form and the menus' choices as one ConversionSettings value: built from the members the
// data exchange fills and the menus' choices (FormSettings), read quietly from the controls as
// they stand (CurrentForm, for the live preview and the remembered form), and put back
// (RestoreForm).
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "res/ui/menu_table.h"
#include "ui/charset_text.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

// Reads line edits and plain text edits; a null pointer or another kind of widget gives an empty
// string.
std::string BoxText(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text().toStdString();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText().toStdString();
    return {};
}

// The value of a box as the exchange would take it, or `fallback` (and `allRead` false).
double QuietRate(const QWidget* box, double fallback, bool& allRead) {
    const std::optional<double> rate = ParseRealNumber(BoxText(box));
    // Both limits are allowed. A number outside them counts as unread, just like text that is no
    // number.
    if (rate && *rate >= kMinScaleRate && *rate <= kMaxScaleRate) return *rate;
    allRead = false;
    return fallback;
}

// Unlike the rate, an offset has no range check here: whatever integer parses is taken.
int QuietInteger(const QWidget* box, int fallback, bool& allRead) {
    if (const std::optional<int> value = ParseInteger(BoxText(box))) return *value;
    allRead = false;
    return fallback;
}

// Does nothing while there is no frame or no such action, so the setters below still change their
// members then.
void CheckMenuItem(int id, bool checked) {
    if (g_app == nullptr || g_app->MainFrame() == nullptr) return;
    if (QAction* item = g_app->MainFrame()->Action(id)) item->setChecked(checked);
}

}  // namespace

// Works from the members, not the controls, so what the user has just typed counts only after
// UpdateData(true), which OpenPicture and OnShowGrid call first.
ConversionSettings CGlyphoriaView::FormSettings() const {
    ConversionSettings settings = DesktopSettings();
    settings.xRate = m_xRate;
    settings.yRate = m_yRate;
    settings.ratesGiven = true;
    settings.dx = m_dx;
    settings.dy = m_dy;
    settings.colorEnabled = m_colorEnabled;
    settings.charsetGbk = CharsetTextToGbk(m_charsetText);
    settings.colorMatch = m_colorMatch;
    settings.dither = m_dither;
    // A name that is not found leaves the palette DesktopSettings gave.
    if (const NamedPalette* palette = FindNamedPalette(m_paletteName))
        settings.palette = palette->colors;
    settings.board = m_boardName;
    if (m_largerArt) settings.scaleLimit = ScaleLimit{};  // the command line's
    return settings;
}

// Starts from FormSettings to bring in the menus' choices, then overwrites what the controls hold.
// No member changes and no message is shown here, so it can run on every keystroke.
RememberedForm CGlyphoriaView::CurrentForm(bool* allRead) const {
    bool read = true;
    RememberedForm form{FormSettings(), BoxText(GetDlgItem(ctl::kCharset)), m_paletteName};
    ConversionSettings& settings = form.settings;
    // With m_xRate at 0.5 and "abc" in the box, the rate stays 0.5 and read turns false; one
    // failed box is enough for that.
    settings.xRate = QuietRate(GetDlgItem(ctl::kXRate), m_xRate, read);
    settings.yRate = QuietRate(GetDlgItem(ctl::kYRate), m_yRate, read);
    settings.dx = QuietInteger(GetDlgItem(ctl::kDx), m_dx, read);
    settings.dy = QuietInteger(GetDlgItem(ctl::kDy), m_dy, read);
    for (int k = 0; k < 16; ++k)
        settings.colorEnabled[k] =
            static_cast<const QAbstractButton*>(GetDlgItem(ctl::kFirstColor + k))->isChecked();
    // Replaces the bytes FormSettings made from m_charsetText, which may lag behind the box.
    settings.charsetGbk = CharsetTextToGbk(form.charsetText);
    if (allRead != nullptr) *allRead = read;
    return form;
}

void CGlyphoriaView::RestoreForm(const RememberedForm& form) {
    const ConversionSettings& settings = form.settings;
    m_xRate = settings.xRate;
    m_yRate = settings.yRate;
    m_dx = settings.dx;
    m_dy = settings.dy;
    m_colorEnabled = settings.colorEnabled;
    m_charsetText = form.charsetText;
    // Fills the controls before the setters below run: each can end in OnSettingsEdited, and a
    // live preview then reads the controls.
    UpdateData(false);
    SetPerceptualMatch(settings.colorMatch == ColorMatch::Perceptual);
    SetBoardTarget(settings.board);  // before the palette: it chooses its board's
    // The larger art is not stored as a flag; a limit wider than the desktop's shows it was on.
    SetLargerArt(settings.scaleLimit.width > kDesktopScaleLimit.width);
    SetPalette(form.paletteName);
}

void CGlyphoriaView::SetPerceptualMatch(bool on) {
    m_colorMatch = on ? ColorMatch::Perceptual : ColorMatch::Classic;
    CheckMenuItem(cmd::kViewPerceptualMatch, on);
    OnSettingsEdited();
}

// An unknown name changes nothing. The menu item is found by position, so the palette commands
// must keep the order of NamedPalettes.
void CGlyphoriaView::SetPalette(const std::string& name) {
    const std::vector<NamedPalette>& palettes = NamedPalettes();
    for (std::size_t k = 0; k < palettes.size(); ++k) {
        if (name != palettes[k].name) continue;
        m_paletteName = name;
        CheckMenuItem(cmd::kFirstPalette + static_cast<int>(k), true);
        RefreshControlColors();
        OnSettingsEdited();
    }
}

void CGlyphoriaView::SetDither(bool on) {
    // Turning it off goes back to a default DitherSetting, not just a cleared flag.
    m_dither = on ? DitherSetting{true} : DitherSetting{};
    CheckMenuItem(cmd::kViewDither, on);
    OnSettingsEdited();
}

}  // namespace glyphoria
