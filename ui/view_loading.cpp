// Loading a picture into the view, and the watch that offers to reload it when another program
// changes the file.
#include "common/gbk_codec.h"
#include "picture/picture_loader.h"
#include "picture/qt_decoder_link.h"
#include "res/ui/ui_texts.h"
#include "ui/charset_text.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

namespace {

// Any picture kind; the desktop program has Qt loaded anyway and uses the decoder it links.
PictureRefusal LoadAnyPicture(CConverter& converter, const std::string& path, std::string& fit) {
    static const bool linkedDecoder = (SetQtDecoder(&GlyphoriaQtDecode), true);
    (void)linkedDecoder;
    return LoadDecodedPicture(converter, DecodePicture(PictureSource::File(path)), &fit).Code();
}

}  // namespace

void CGlyphoriaView::ApplySettingsToConverter() {
    m_converter.SetSettings(m_xRate, m_yRate, m_dx, m_dy, m_colorEnabled.data());
    m_converter.ParseCharset(CharsetTextToGbk(m_charsetText).c_str());
}

bool CGlyphoriaView::OpenPicture(const std::string& path) {
    UpdateData(true);
    ApplySettingsToConverter();
    m_viewMode = display::kLoaded;
    std::string fit;
    if (LoadAnyPicture(m_converter, path, fit) != PictureRefusal::None) {
        AfxMessageBox(QString::fromUtf8(texts::kLoadFailed));
        return false;
    }
    m_path = path;
    if (const auto time = LastWriteTime(path)) m_fileTime = *time;
    CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowLoaded);
    m_viewMode = display::kLoaded;
    for (int id : kStagedControls) {
        const bool enable = id == ctl::kGo || id == ctl::kShowLoaded || id == ctl::kShowGrid;
        EnableWindow(id, enable);
    }
    ShowArtSize(false);
    TakeLoadedPicture();
    RefreshPicture();
    // A picture shrunk to fit says so in the status line ("4000×3000 → 800×600").
    if (!fit.empty() && g_app != nullptr) g_app->ShowStatus(fit.c_str());
    return true;
}

void CGlyphoriaView::OnOpen() {
    g_app->OnFileOpen();
}

void CGlyphoriaView::OnActivateView(bool activate) {
    if (!activate || m_path.empty()) return;
    if (IsConverting()) {  // a reload would reach the converter; the watch runs at the end
        m_changeWatchMissed = true;
        return;
    }
    const auto time = LastWriteTime(m_path);
    if (!time || *time == m_fileTime) return;
    // Remember the new time before asking, so that No holds until the file changes again and
    // the activation after the question box closes stays silent.
    m_fileTime = *time;
    if (AfxMessageBox(QString::fromUtf8(texts::kFileChanged), mb::kYesNo) == mb::kIdYes)
        OpenPicture(m_path);
}

}  // namespace glyphoria
