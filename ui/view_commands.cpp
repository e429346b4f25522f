// GO and the commands that pass its results on: clipboard, shell, save copies.
#include <QFile>
#include <QFileInfo>

#include "common/escape_collapse.h"
#include "io/atomic_file.h"
#include "res/ui/ui_texts.h"
#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_box.h"
#include "ui/platform/shell_open.h"
#include "ui/platform/visible_text.h"
#include "ui/platform/working_files.h"

namespace glyphoria {

namespace {

constexpr char kAnsName[] = "ascii.ans";
constexpr char kBmpName[] = "ascii.bmp";

void Warn(const char* text) {
    AfxMessageBox(QString::fromUtf8(text));
}

void WarnAboutFile(const char* text, const std::string& path) {
    AfxMessageBox(QString::fromUtf8(text).arg(VisibleText(QByteArray::fromStdString(path))));
}

}  // namespace

void CGlyphoriaView::OnGo() {
    // A refused form value is reported before the conversion starts, so the wait cursor covers
    // the conversion alone and never a message box.
    UpdateData(true);
    const ConversionSettings settings = FormSettings();
    const ColorChoice colors = CheckColorChoice(settings.colorEnabled);
    if (colors == ColorChoice::TooFewColors) return Warn(texts::kNeedTwoColors);
    if (colors == ColorChoice::NoBackground) return Warn(texts::kNeedBackground);
    const PreparedWorkingFiles working = PrepareWorkingFiles(kAnsName, kBmpName);
    if (working.check == WorkingFilesCheck::FolderNotSafe) {
        return WarnAboutFile(texts::kWorkingFolderUnsafe, working.refusedPath);
    }
    if (working.check == WorkingFilesCheck::FileNotSafe) {
        return WarnAboutFile(texts::kWorkingFileUnsafe, working.refusedPath);
    }
    StartConversion(settings, working.directory + kAnsName, working.directory + kBmpName);
}

void CGlyphoriaView::ShowConversionResult(bool converted) {
    if (!converted) return Warn(texts::kConversionFailed);
    m_keptResult = std::move(m_resultOfRun);
    m_goArt = {
        RasterImage(m_converter.m_scaledRaster, m_converter.m_scaledWidth,
                    m_converter.m_scaledHeight),
        RasterImage(m_converter.DrawnArt(), m_converter.m_artWidth, m_converter.m_artHeight)};
    CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowAscii);
    m_viewMode = display::kAscii;
    for (int id : kStagedControls) EnableWindow(id, true);
    HidePreview();  // GO's art, now in its files
    ShowArtSize();
    RefreshPicture();
}

void CGlyphoriaView::CopyWorkingText(bool collapseEscapes) {
    // This window's own text: another window's GO writes the same working files.
    const std::string& text = m_keptResult.ansBytes;
    CopyTextToClipboard(collapseEscapes ? CollapseDoubledEscapes(text) : text);
}

void CGlyphoriaView::OnCopy() {
    CopyWorkingText(false);
}

void CGlyphoriaView::OnFtermCopy() {
    CopyWorkingText(true);
}

void CGlyphoriaView::OnAnsi() {
    const std::string directory = GetWorkingFilesDirectory();
    if (ShellOpen(directory, kAnsName) == ShellOpenResult::NoProgram)
        WarnAboutFile(texts::kNoAnsProgram, directory + kAnsName);
}

void CGlyphoriaView::SaveResult(const std::string& bytes, const char* filter, const char* suffix) {
    const auto chosen = RunFileDialog(window(), {true, QString::fromUtf8(filter),
                                                 QString::fromUtf8(suffix), DialogStartFolder()});
    if (!chosen) return;
    const std::string destination = QFile::encodeName(*chosen).toStdString();
    AtomicFileWriter file(destination);
    if (!file.Open()) return WarnAboutFile(texts::kSaveFailed, destination);
    file.Write(bytes.data(), bytes.size());
    if (!file.Commit()) WarnAboutFile(texts::kSaveFailed, destination);
}

void CGlyphoriaView::OnSaveBmp() {
    SaveResult(m_keptResult.bmpBytes, texts::kBmpFilter, "bmp");
}

void CGlyphoriaView::OnSaveAscii() {
    SaveResult(m_keptResult.ansBytes, texts::kAnsFilter, "ans");
}

QString CGlyphoriaView::DialogStartFolder() const {
    if (m_path.empty()) return {};
    return QFileInfo(QString::fromStdString(m_path)).absolutePath();
}

}  // namespace glyphoria
