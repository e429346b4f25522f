// GO and the commands that pass its results on: clipboard, shell, save copies.
#include <QFile>
#include <fstream>
#include <iterator>

#include "res/ui/ui_texts.h"
#include "common/escape_collapse.h"
#include "ui/glyphoria_view.h"
#include "ui/picture_display.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/file_ops.h"
#include "ui/platform/message_box.h"
#include "ui/platform/shell_open.h"
#include "ui/platform/wait_cursor.h"

namespace {

constexpr char kAnsName[] = "ascii.ans";
constexpr char kBmpName[] = "ascii.bmp";

void Warn(const char* text) {
    AfxMessageBox(QString::fromUtf8(text));
}

}  // namespace

void CGlyphoriaView::OnGo() {
    ColorChoice colors = ColorChoice::Usable;
    bool converted = false;
    {
        CWaitCursor wait;
        UpdateData(true);
        ApplySettingsToConverter();
        colors = CheckColorChoice(m_colorEnabled);
        if (colors == ColorChoice::Usable) {
            const std::string directory = GetProgramDirectory();
            converted = m_converter.Run(directory + kAnsName, directory + kBmpName);
        }
    }
    if (colors == ColorChoice::TooFewColors) return Warn(texts::kNeedTwoColors);
    if (colors == ColorChoice::NoBackground) return Warn(texts::kNeedBackground);
    if (!converted) return Warn(texts::kConversionFailed);
    CheckRadioButton(ctl::kShowLoaded, ctl::kShowAscii, ctl::kShowAscii);
    m_viewMode = display::kAscii;
    for (int id : kStagedControls) EnableWindow(id, true);
    update();
}

void CGlyphoriaView::CopyWorkingText(bool collapseEscapes) {
    std::ifstream file(GetProgramDirectory() + kAnsName, std::ios::binary);
    if (!file) return;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CopyTextToClipboard(collapseEscapes ? CollapseDoubledEscapes(text) : text);
}

void CGlyphoriaView::OnCopy() {
    CopyWorkingText(false);
}

void CGlyphoriaView::OnFtermCopy() {
    CopyWorkingText(true);
}

void CGlyphoriaView::OnAnsi() {
    ShellOpen(GetProgramDirectory() + kAnsName);
}

void CGlyphoriaView::SaveWorkingFile(const char* fileName, const char* filter, const char* suffix) {
    const std::string directory = GetProgramDirectory();
    const auto chosen =
        RunFileDialog(window(), {true, QString::fromUtf8(filter), QString::fromUtf8(suffix)});
    if (!chosen) return;
    if (!CopyFileReplacing(directory + fileName, QFile::encodeName(*chosen).toStdString()))
        AfxMessageBox(QString::fromUtf8(texts::kSaveFailed).arg(*chosen));
}

void CGlyphoriaView::OnSaveBmp() {
    SaveWorkingFile(kBmpName, texts::kBmpFilter, "bmp");
}

void CGlyphoriaView::OnSaveAscii() {
    SaveWorkingFile(kAnsName, texts::kAnsFilter, "ans");
}
