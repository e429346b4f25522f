#include "ui/platform/file_dialogs.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "res/ui/ui_texts.h"
#include "ui/platform/file_list_texts.h"
#include "ui/platform/message_box.h"
#include "ui/platform/visible_text.h"

namespace glyphoria {

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

// Room for the detailed list's four columns with whole sizes and dates.
constexpr int kDialogWidth = 820;
constexpr int kDialogHeight = 480;

QString& LastFolder() {
    static QString folder;
    return folder;
}

std::optional<QString> Remembered(const std::optional<QString>& chosen) {
    if (chosen) LastFolder() = QFileInfo(*chosen).absolutePath();
    return chosen;
}
}  // namespace

QString LastDialogFolder() {
    return LastFolder();
}

void SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

QStringList DialogFilters(const QString& filter) {
    const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The dialog reads the pattern from the text's last parentheses; a text that does not
        // end with its own pattern gets it appended.
        const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        filters << (parts[i].endsWith(patterns) ? parts[i] : parts[i] + " " + patterns);
    }
    return filters;
}

CFileDialog::CFileDialog(QWidget* parent, const FileDialogRequest& request)
    : QFileDialog(parent, QString::fromUtf8(request.save ? texts::kSaveDialogTitle
                                                         : texts::kOpenDialogTitle)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilters(DialogFilters(request.filter));
    setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setDefaultSuffix(request.defaultSuffix);
    // The replace question is asked by accept(), in plain text: the framework's own would show
    // a file name with markup as rich text.
    setOption(QFileDialog::DontConfirmOverwrite);
    setProxyModel(new CFileListTexts(this));
    const QString start = request.startFolder.isEmpty() ? LastFolder() : request.startFolder;
    if (!start.isEmpty() && QFileInfo(start).isDir()) setDirectory(start);
    resize(std::max(width(), kDialogWidth), std::max(height(), kDialogHeight));
}

void CFileDialog::showEvent(QShowEvent* e) {
    QFileDialog::showEvent(e);
    WidenColumns();
}

void CFileDialog::WidenColumns() {
    // The detailed list: size, type and date as wide as their texts, the name taking the rest.
    auto* list = findChild<QTreeView*>("treeView");
    if (list == nullptr) return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void CFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave && !files.isEmpty()) {
        const QString folder = QFileInfo(files.first()).absolutePath();
        // The dialog stays open so that the user can correct the name.
        if (!QFileInfo(folder).isDir()) {
            AfxMessageBox(QString::fromUtf8(texts::kFolderMissing).arg(VisibleFileName(folder)));
            return;
        }
        const QFileInfo target(files.first());
        const QString question =
            QString::fromUtf8(texts::kReplaceQuestion).arg(VisibleFileName(target.fileName()));
        if (target.exists() && !target.isDir() && AfxMessageBox(question, mb::kYesNo) != mb::kIdYes)
            return;
    }
    QFileDialog::accept();
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
    if (Hook()) return Remembered(Hook()(request));
    CFileDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Remembered(dialog.selectedFiles().first());
}

}  // namespace glyphoria
