// The live preview: while it is on, every edit of a rate, an offset, a colour or the characters
// converts the loaded picture on the preview's own worker thread, and the Ascii图 view shows the
// newest art (原图 and 格线图 keep showing their pictures; turning the preview on chooses Ascii图
// once its first art is there). Nothing is written: the art-size pane says the art is a preview
// until GO. What the view shows is what COPY, Fterm COPY, ANSI and the Saves hand over, so they
// are enabled while a preview is shown, as after GO.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <utility>

#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"

namespace glyphoria {

void CGlyphoriaView::WatchFormEdits() {
    for (int id : {ctl::kXRate, ctl::kYRate, ctl::kDx, ctl::kDy})
        QObject::connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::textChanged, this,
                         [this] { OnSettingsEdited(); });
    QObject::connect(static_cast<QPlainTextEdit*>(GetDlgItem(ctl::kCharset)),
                     &QPlainTextEdit::textChanged, this, [this] { OnSettingsEdited(); });
    for (int k = 0; k < 16; ++k)
        QObject::connect(static_cast<QAbstractButton*>(GetDlgItem(ctl::kFirstColor + k)),
                         &QAbstractButton::toggled, this, [this] { OnSettingsEdited(); });
}

void CGlyphoriaView::SetLivePreview(bool on) {
    if (on == LivePreview()) return;
    if (!on) {
        m_preview.reset();  // waits for the conversion in progress; its result is dropped
        HidePreview();
        return;
    }
    m_preview = std::make_unique<CLivePreview>(
        [this](const PreviewResult& result) { OnPreviewReady(result); });
    // With a picture shown, its art is what the user turned the preview on for; a picture opened
    // later shows itself first.
    m_showFirstPreview = !m_path.empty();
    RequestPreview();
}

void CGlyphoriaView::OnSettingsEdited() {
    RewriteCells();  // the target, palette or colours the cells are written in
    UpdateEditorChoices();
    if (LivePreview()) RequestPreview();
}

void CGlyphoriaView::TakeLoadedPicture() {
    m_previewSource = CopyPreviewSource(m_converter);
    m_loadedImage =
        RasterImage(m_converter.m_srcRaster, m_converter.m_srcWidth, m_converter.m_srcHeight);
    m_goArt = {};
    m_showsCells = false;
    ForgetCellEdits();
    m_showFirstPreview = false;
    HidePreview();
    if (LivePreview()) RequestPreview();
}

std::optional<PreviewRequest> CGlyphoriaView::QuietPreviewRequest() const {
    bool allRead = true;
    RememberedForm form = CurrentForm(&allRead);
    // A box being typed into ("0." on the way to "0.5") keeps the last preview.
    if (!allRead || !m_previewSource) return std::nullopt;
    return PreviewRequest{m_previewSource, std::move(form.settings)};
}

void CGlyphoriaView::RequestPreview() {
    if (const std::optional<PreviewRequest> request = QuietPreviewRequest())
        m_preview->Request(*request);
}

void CGlyphoriaView::OnPreviewReady(const PreviewResult& result) {
    // Colours the conversion would refuse keep the last preview; GO says why.
    if (!result.converted) return;
    m_previewResult = result;
    m_previewShown = true;
    if (std::exchange(m_showFirstPreview, false) && !m_path.empty() && !IsConverting()) {
        CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowAscii);
        m_viewMode = display::kAscii;
    }
    UpdateArtStates();
    ShowPreviewSize();
    RefreshPicture();
}

void CGlyphoriaView::ShowPreviewSize() {
    if (!PreviewInView() || g_app == nullptr || g_app->MainFrame() == nullptr) return;
    g_app->MainFrame()->SetArtSizeText(QString::fromUtf8(texts::kPreviewSize)
                                           .arg(m_previewResult.columns)
                                           .arg(m_previewResult.rows));
}

void CGlyphoriaView::UpdateArtStates() {
    if (m_path.empty()) return;
    const bool goArt = !m_goArt.art.isNull();
    for (int id : {ctl::kSaveBmp, ctl::kSaveAscii, ctl::kCopy, ctl::kFtermCopy, ctl::kAnsi})
        SetStagedEnabled(id, goArt || PreviewInView());
    SetStagedEnabled(ctl::kShowAscii, goArt || m_previewShown);
    if (!goArt && !m_previewShown && m_viewMode == display::kAscii) {
        // No art is left for the Ascii图 view: back to the loaded picture.
        CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowLoaded);
        m_viewMode = display::kLoaded;
    }
}

void CGlyphoriaView::SetStagedEnabled(int id, bool enable) {
    // While a conversion or a load holds the controls, the state they get back changes.
    if (m_waitCursor) {
        const auto held = std::find(kConverterControls.begin(), kConverterControls.end(), id);
        if (held != kConverterControls.end())
            m_enabledBeforeHold[static_cast<std::size_t>(held - kConverterControls.begin())] =
                enable;
        return;
    }
    EnableWindow(id, enable);
}

const KeptResult& CGlyphoriaView::ShownResult() const {
    return PreviewInView() ? m_previewResult.kept : m_keptResult;
}

void CGlyphoriaView::HidePreview() {
    if (!m_previewShown) return;
    m_previewShown = false;
    m_previewResult = {};
    if (m_preview) m_preview->CancelAll();
    UpdateArtStates();
    // The art-size pane speaks of the converter's pictures, which a conversion is changing.
    if (!IsConverting()) ShowArtSize(m_viewMode == display::kGrid || m_viewMode == display::kAscii);
    RefreshPicture();
}

}  // namespace glyphoria
