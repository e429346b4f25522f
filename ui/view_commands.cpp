// GO and the commands that pass its results on: clipboard, shell, save copies. They hand over
// the art the view shows (ShownResult): GO's, or the live preview's while the Ascii图 view shows
// it. With a board target chosen, the text is the board's and the copies take its forms.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "common/big5_codec.h"
#include "common/escape_collapse.h"
#include "io/atomic_file.h"
#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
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

// The path goes through VisibleText so that control characters or invalid bytes in a name cannot
// upset the message's layout.
void WarnAboutFile(const char* text, const std::string& path) {
    AfxMessageBox(QString::fromUtf8(text).arg(VisibleText(QByteArray::fromStdString(path))));
}

// Puts a board's text on the clipboard as its clients paste it: GBK boards' bytes as the
// original COPY does, Big5 boards' decoded with their own bytes beside, the terminal's UTF-8.
void CopyBoardText(const BoardTarget* board, const std::string& text) {
    if (board == nullptr || board->encoding == BoardEncoding::Gbk) {
        CopyTextToClipboard(text);
        return;
    }
    if (board->encoding == BoardEncoding::Utf8) {
        CopyEncodedTextToClipboard(text, text, "utf-8");
        return;
    }
    const Big5Variant variant =
        board->encoding == BoardEncoding::Big5Uao ? Big5Variant::Uao : Big5Variant::Plain;
    CopyEncodedTextToClipboard(Big5ToUtf8(text, variant), text, "Big5");
}

// Save Ascii's file types for a board target: its own text first, then UTF-8 for terminals
// (unless that is its own), the art as an HTML page and its picture as PNG.
QString TargetFilter(const BoardTarget& board) {
    const char* type = board.name;
    for (const texts::BoardLabel& label : texts::kBoardLabels)
        if (std::string_view(label.name) == board.name) type = label.fileType;
    QString filter = QString::fromUtf8(type) + " (*.ans)|*.ans|";
    if (board.encoding != BoardEncoding::Utf8)
        filter += QString::fromUtf8(texts::kTerminalFileType);
    filter += QString::fromUtf8(texts::kHtmlFileType);
    filter += QString::fromUtf8(texts::kPngFileType);
    return filter + QString::fromUtf8(texts::kAllFilesType);
}

// The bytes Save Ascii writes for a board target, by the chosen file's suffix; the HTML page is
// titled with the picture's file name, as glyphoria-cli titles it.
std::string TargetFileBytes(const KeptResult& shown, const QString& path,
                            const std::string& picture) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return PngBytes(shown);
    if (suffix == "html" || suffix == "htm")
        return HtmlBytes(shown,
                         QFileInfo(QString::fromStdString(picture)).fileName().toStdString());
    if (suffix == "txt") return TerminalText(shown);
    return shown.ansBytes;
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
    if (!converted) {
        if (m_conversionRefusal.empty()) return Warn(texts::kConversionFailed);
        return (void)AfxMessageBox(QString::fromUtf8(texts::kBoardConversionFailed)
                                       .arg(QString::fromStdString(m_conversionRefusal)));
    }
    m_keptResult = std::move(m_resultOfRun);
    m_showsCells = false;
    ForgetCellEdits();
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
    const KeptResult& shown = ShownResult();
    if (!TextAvailable(shown)) return;
    const std::string& text = shown.ansBytes;
    CopyBoardText(FindBoardTarget(shown.board),
                  collapseEscapes ? CollapseDoubledEscapes(text) : text);
}

void CGlyphoriaView::OnCopy() {
    CopyWorkingText(false);
}

void CGlyphoriaView::OnFtermCopy() {
    CopyWorkingText(true);
}

void CGlyphoriaView::OnAnsi() {
    // This window's own art, in a folder of its own (mode 700): the working files may hold
    // another window's by now.
    if (!TextAvailable(ShownResult())) return;
    if (!m_ansiFolder) m_ansiFolder = std::make_unique<QTemporaryDir>();
    if (!m_ansiFolder->isValid()) return;
    const std::string directory = QFile::encodeName(m_ansiFolder->path()).toStdString() + "/";
    const std::string& bytes = ShownResult().ansBytes;
    AtomicFileWriter file(directory + kAnsName);
    if (!file.Open()) return WarnAboutFile(texts::kSaveFailed, directory + kAnsName);
    file.Write(bytes.data(), bytes.size());
    if (!file.Commit()) return WarnAboutFile(texts::kSaveFailed, directory + kAnsName);
    if (ShellOpen(directory, kAnsName) == ShellOpenResult::NoProgram)
        WarnAboutFile(texts::kNoAnsProgram, directory + kAnsName);
}

void CGlyphoriaView::SaveResult(const std::string& bytes, const char* filter, const char* suffix) {
    SaveChosen(QString::fromUtf8(filter), suffix, [&bytes](const QString&) { return bytes; });
}

void CGlyphoriaView::SaveChosen(const QString& filter, const char* suffix,
                                const std::function<std::string(const QString&)>& bytesFor) {
    const auto chosen =
        RunFileDialog(window(), {true, filter, QString::fromUtf8(suffix), DialogStartFolder()});
    if (!chosen) return;
    const std::string bytes = bytesFor(*chosen);
    const std::string destination = QFile::encodeName(*chosen).toStdString();
    AtomicFileWriter file(destination);
    if (!file.Open()) return WarnAboutFile(texts::kSaveFailed, destination);
    file.Write(bytes.data(), bytes.size());
    if (!file.Commit()) WarnAboutFile(texts::kSaveFailed, destination);
}

void CGlyphoriaView::OnSaveBmp() {
    // A copy: a newer preview may arrive while the dialog is open.
    std::string bytes = ShownResult().bmpBytes;
    SaveResult(bytes, texts::kBmpFilter, "bmp");
}

void CGlyphoriaView::OnSaveAscii() {
    // The art shown when Save was pressed, whatever preview arrives while the dialog is open.
    KeptResult shown = ShownResult();
    if (!TextAvailable(shown)) return;
    const BoardTarget* board = FindBoardTarget(shown.board);
    if (board == nullptr) return SaveResult(shown.ansBytes, texts::kAnsFilter, "ans");
    SaveChosen(TargetFilter(*board), "ans", [this, &shown](const QString& path) {
        return TargetFileBytes(shown, path, m_path);
    });
}

QString CGlyphoriaView::DialogStartFolder() const {
    if (!m_path.empty()) return QFileInfo(QString::fromStdString(m_path)).absolutePath();
    if (!LastDialogFolder().isEmpty()) return LastDialogFolder();
    // Before any picture and dialog of this run: the folder of the last run's newest picture.
    if (g_app != nullptr && !g_app->RecentFiles().Paths().isEmpty()) {
        QString folder = QFileInfo(g_app->RecentFiles().Paths().first()).absolutePath();
        if (QDir(folder).exists()) return folder;
    }
    return {};
}

}  // namespace glyphoria
