// Loading a picture into the view, and the watch that offers to reload it when another program
// changes the file. The file is decoded on a thread of its own, as GO converts: meanwhile the
// window goes on with the converter's controls held, and the view takes the decoded picture when
// it arrives.
#include <utility>

#include "picture/qt_decoder_link.h"
#include "res/ui/ui_texts.h"
#include "ui/cells_art.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

namespace {

// Any picture kind: the desktop program has Qt loaded anyway and uses the decoder it links. Set
// on the window's thread, before any decoding thread asks for the decoder.
void UseLinkedQtDecoder() {
    static const bool linked = (SetQtDecoder(&GlyphoriaQtDecode), true);
    (void)linked;
}

}  // namespace

bool CGlyphoriaView::OpenPicture(const std::string& path, LoadedHandler loaded) {
    if (IsConverting() || IsLoading()) return false;
    UpdateData(true);
    if (IsArtFileName(path)) return OpenArtFile(path, loaded);
    // The form's settings reach the converter with every load; whether the colours convert is
    // GO's to say.
    const ConversionSettings settings = FormSettings();
    PrepareConversion(m_converter, settings, "");
    m_viewMode = display::kLoaded;
    StartLoading(path, PictureLimitsFor(settings), std::move(loaded));
    return true;
}

void CGlyphoriaView::StartLoading(const std::string& path, const PictureLimits& limits,
                                  LoadedHandler loaded) {
    UseLinkedQtDecoder();
    HoldConverterControls();
    m_loading.Start(
        [this, path, limits] {
            m_loadResult = DecodePicture(PictureSource::File(path), limits);
            return m_loadResult.picture.has_value();
        },
        [this, path, loaded = std::move(loaded)](bool) { OnLoadEnded(path, loaded); });
}

void CGlyphoriaView::OnLoadEnded(const std::string& path, const LoadedHandler& loaded) {
    ReleaseConverterControls();
    std::string fit;
    const bool taken = LoadDecodedPicture(m_converter, std::exchange(m_loadResult, {}), &fit).Ok();
    if (taken) {
        ShowLoadedPicture(path, fit);
    } else {
        // Nothing else changes: path, time, controls and the picture shown stay.
        AfxMessageBox(QString::fromUtf8(texts::kLoadFailed));
    }
    if (loaded) loaded(taken);
    RunMissedChangeWatch();
}

void CGlyphoriaView::ShowLoadedPicture(const std::string& path, const std::string& fit) {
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
}

void CGlyphoriaView::OnOpen() {
    g_app->OnFileOpen();
}

void CGlyphoriaView::OnActivateView(bool activate) {
    if (!activate || m_path.empty()) return;
    // A reload would reach the converter or start a second load; the watch runs at the end.
    if (IsConverting() || IsLoading()) {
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

void CGlyphoriaView::RunMissedChangeWatch() {
    // An activation during the conversion or the load skipped the change watch; it runs now, as
    // it would have after work that held the window.
    if (std::exchange(m_changeWatchMissed, false)) OnActivateView(true);
}

}  // namespace glyphoria
