/*
 * Sets the main form up, carries values between its controls and the view's members, and puts
 * character-set presets into it. The constructor wires scroll bars, tooltips, commands and edit
 * watching; OnInitialUpdate fills the controls and, the first time, also prepares the converter
 * and the start values. DoDataExchange serves both directions of UpdateData, and the button
 * pointers it stores let OnCtlColor find a swatch's palette entry.
 */
#include "ui/glyphoria_view.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "common/gbk_codec.h"
#include "res/font_block.h"
#include "res/ui/form_tooltips.h"
#include "ui/glyphoria_app.h"
#include "ui/platform/data_exchange.h"

namespace glyphoria {

CGlyphoriaView* g_view = nullptr;
bool g_firstInit = true;

namespace {

// The order in which the colour check boxes are exchanged: palette entries 0, 1, 10..15, 2..9.
constexpr std::array<int, 16> kColorExchangeOrder{0, 1, 10, 11, 12, 13, 14, 15,
                                                  2, 3, 4,  5,  6,  7,  8,  9};

// The swatch of palette entry k in the named palette: its colour as the reader's client draws it.
QBrush ColorBrush(const std::string& paletteName, int k) {
    const NamedPalette* palette = FindNamedPalette(paletteName);
    // An unknown name falls back to the first named palette, so the pointer below is never null.
    if (palette == nullptr) palette = &NamedPalettes().front();
    // The default palette's grey has always shown lighter, as a swatch.
    if (k == 7 && paletteName == kDefaultPaletteName) return QBrush(QColor(180, 180, 180));
    const auto& rgb = palette->colors[static_cast<std::size_t>(k)];
    return QBrush(QColor(rgb[0], rgb[1], rgb[2]));
}

void ShowInStatusLine(const QString& text) {
    if (g_app != nullptr) g_app->ShowStatus(text.toUtf8().constData());
}

}  // namespace

CGlyphoriaView::CGlyphoriaView(QWidget* parent)
    : CFormView(MainFormTemplate(), parent), m_statusThrottle(ShowInStatusLine) {
    g_view = this;
    m_formSize = size();
    // The form fills the window; the picture area reaches to its edges.
    setMinimumSize(m_formSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_areaHScroll = new QScrollBar(Qt::Horizontal, this);
    m_areaVScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_areaHScroll, m_areaVScroll}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);  // Tab goes round the form's controls only
        // Scrolling changes neither zoom nor layout, so a repaint is enough.
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    MapCommands();
    SetTooltips();
    WatchFormEdits();
}

void CGlyphoriaView::SetTooltips() {
    for (const ControlTooltip& tip : MainFormTooltips())
        GetDlgItem(tip.id)->setToolTip(QString::fromUtf8(tip.text));
    for (int k = 0; k < 16; ++k) {
        // Entry 7 is the last with the background note, entry 8 the first with the foreground one.
        const char* use = k < 8 ? kBackgroundNote : kForegroundNote;
        GetDlgItem(ctl::kFirstColor + k)
            ->setToolTip(
                QString::fromUtf8(kColorTooltip)
                    .arg(QString::fromUtf8(PaletteColorNames()[k]), QString::fromUtf8(use)));
    }
}

CGlyphoriaView::~CGlyphoriaView() = default;

void CGlyphoriaView::MapCommands() {
    MapCommand(ctl::kGo, [this] { OnGo(); });
    MapCommand(ctl::kOpen, [this] { OnOpen(); });
    MapCommand(ctl::kSaveBmp, [this] { OnSaveBmp(); });
    MapCommand(ctl::kSaveAscii, [this] { OnSaveAscii(); });
    MapCommand(ctl::kCopy, [this] { OnCopy(); });
    MapCommand(ctl::kFtermCopy, [this] { OnFtermCopy(); });
    MapCommand(ctl::kAnsi, [this] { OnAnsi(); });
    MapCommand(ctl::kPresetSingle, [this] { OnPresetSingle(); });
    MapCommand(ctl::kPresetTriangles, [this] { OnPresetTriangles(); });
    MapCommand(ctl::kPresetBlocks, [this] { OnPresetBlocks(); });
    MapCommand(ctl::kPresetMoreBlocks, [this] { OnPresetMoreBlocks(); });
    MapCommand(ctl::kClearCharset, [this] { OnClearCharset(); });
    MapCommand(ctl::kShowLoaded, [this] { OnShowLoaded(); });
    MapCommand(ctl::kShowGrid, [this] { OnShowGrid(); });
    MapCommand(ctl::kShowAscii, [this] { OnShowAscii(); });
}

// The order matters when reading: the exchange stops at a refused value, so an x rate out of range
// leaves the offsets, colour choices and character set unread.
void CGlyphoriaView::DoDataExchange(CDataExchange& dx) {
    for (int k : kColorExchangeOrder) DDX_Control(dx, ctl::kFirstColor + k, m_colorButtons[k]);
    DDX_Text(dx, ctl::kXRate, m_xRate);
    DDV_MinMaxDouble(dx, m_xRate, kMinScaleRate, kMaxScaleRate);
    DDX_Text(dx, ctl::kYRate, m_yRate);
    DDV_MinMaxDouble(dx, m_yRate, kMinScaleRate, kMaxScaleRate);
    DDX_Text(dx, ctl::kDx, m_dx);
    DDX_Text(dx, ctl::kDy, m_dy);
    for (int k : kColorExchangeOrder) DDX_Check(dx, ctl::kFirstColor + k, m_colorEnabled[k]);
    DDX_Text(dx, ctl::kCharset, m_charsetText);
}

std::optional<QBrush> CGlyphoriaView::OnCtlColor(QWidget* control) {
    // The pointers are null until the first exchange, so before it no control matches and no brush
    // is given.
    for (int k = 0; k < 16; ++k)
        if (m_colorButtons[k] == control) return ColorBrush(m_paletteName, k);
    return std::nullopt;
}

void CGlyphoriaView::OnInitialUpdate() {
    UpdateData(false);
    // After a later open the form is just refilled from the members; the converter's set-up and
    // the preset are not repeated.
    if (!g_firstInit) return;
    g_firstInit = false;
    // Set before Initialize, so that its progress texts reach the status line.
    m_converter.SetStatusSink([this](const char* text) { ShowConverterStatus(text); });
    m_converter.Initialize(BuiltInFontBlock());
    m_statusThrottle.Flush();  // the table's last progress text
    m_settingUp = true;
    OnPresetBlocks();
    m_settingUp = false;
    // Restored after the preset, which would otherwise overwrite the remembered values.
    if (RememberSettingsChosen())
        if (const std::optional<RememberedForm> form = ReadRememberedForm()) RestoreForm(*form);
    for (int id : kStagedControls) EnableWindow(id, false);
}

void CGlyphoriaView::SetPreset(int preset) {
    // The box as it shows, even when the exchange stops at a refused value before reaching it.
    const std::string replaced =
        static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset))->toPlainText().toStdString();
    // Reads the form first, so that writing it back below does not undo edits in the other boxes.
    // The result is ignored: the preset goes in even when a box is refused.
    UpdateData(true);
    // PresetText gives GBK while the member holds UTF-8; a negative number stands for the empty
    // set.
    m_charsetText = preset < 0 ? std::string() : GbkToUtf8(PresetText(preset));
    UpdateData(false);
    // The start's preset is no change of the user's to undo.
    if (replaced != m_charsetText && !m_settingUp) {
        // Clearing twice adds one step: the second time the box is already empty, so nothing is
        // pushed. A new step drops the redo texts, which belonged to the state it replaced.
        m_charsetUndo.push_back(replaced);
        m_charsetRedo.clear();
    }
    UpdateCharsetUndoCommands();
}

void CGlyphoriaView::OnPresetSingle() {
    SetPreset(0);
}
void CGlyphoriaView::OnPresetTriangles() {
    SetPreset(1);
}
void CGlyphoriaView::OnPresetBlocks() {
    SetPreset(2);
}
void CGlyphoriaView::OnPresetMoreBlocks() {
    SetPreset(3);
}
// Clearing takes the presets' path, so it can be undone like them.
void CGlyphoriaView::OnClearCharset() {
    SetPreset(-1);
}

}  // namespace glyphoria
