// GO and the commands that pass its results on: clipboard, shell, save copies.
#include <QFile>

#include "common/escape_collapse.h"
#include "io/atomic_file.h"
#include "res/ui/ui_texts.h"
#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"
#include "ui/platform/shell_open.h"
#include "ui/platform/visible_text.h"
#include "ui/platform/working_files.h"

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
    ApplySettingsToConverter();
    const ColorChoice colors = CheckColorChoice(m_colorEnabled);
    if (colors == ColorChoice::TooFewColors) return Warn(texts::kNeedTwoColors);
    if (colors == ColorChoice::NoBackground) return Warn(texts::kNeedBackground);
    const PreparedWorkingFiles working = PrepareWorkingFiles(kAnsName, kBmpName);
    if (working.check == WorkingFilesCheck::FolderNotSafe) {
        return WarnAboutFile(texts::kWorkingFolderUnsafe, working.refusedPath);
    }
    if (working.check == WorkingFilesCheck::FileNotSafe) {
        return WarnAboutFile(texts::kWorkingFileUnsafe, working.refusedPath);
    }
    StartConversion(working.directory + kAnsName, working.directory + kBmpName);
}

void CGlyphoriaView::ShowConversionResult(bool converted) {
    if (!converted) return Warn(texts::kConversionFailed);
    CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowAscii);
    m_viewMode = display::kAscii;
    for (int id : kStagedControls) EnableWindow(id, true);
    ShowArtSize();
    update();
}

void CGlyphoriaView::CopyWorkingText(bool collapseEscapes) {
    const std::string path = GetWorkingFilesDirectory() + kAnsName;
    std::string text;
    const ReadResult read = ReadWholeFile(path, text);
    if (read == ReadResult::Missing) return;  // deleted by another program: nothing to copy
    if (read == ReadResult::Failed) return WarnAboutFile(texts::kCannotOpenFile, path);
    CopyTextToClipboard(collapseEscapes ? CollapseDoubledEscapes(text) : text);
}

void CGlyphoriaView::OnCopy() {
    CopyWorkingText(false);
}

void CGlyphoriaView::OnFtermCopy() {
    CopyWorkingText(true);
}

void CGlyphoriaView::OnAnsi() {
    ShellOpen(GetWorkingFilesDirectory(), kAnsName);
}

void CGlyphoriaView::SaveWorkingFile(const char* fileName, const char* filter, const char* suffix) {
    const std::string directory = GetWorkingFilesDirectory();
    const auto chosen =
        RunFileDialog(window(), {true, QString::fromUtf8(filter), QString::fromUtf8(suffix)});
    if (!chosen) return;
    const std::string destination = QFile::encodeName(*chosen).toStdString();
    if (!CopyFileAtomically(directory + fileName, destination))
        WarnAboutFile(texts::kSaveFailed, destination);
}

void CGlyphoriaView::OnSaveBmp() {
    SaveWorkingFile(kBmpName, texts::kBmpFilter, "bmp");
}

void CGlyphoriaView::OnSaveAscii() {
    SaveWorkingFile(kAnsName, texts::kAnsFilter, "ans");
}
