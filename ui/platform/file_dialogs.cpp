#include "ui/platform/file_dialogs.h"

#include <QFileDialog>

#include "res/ui/ui_texts.h"

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}
}  // namespace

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

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
    if (Hook()) return Hook()(request);
    QFileDialog dialog(parent, QString::fromUtf8(request.save ? texts::kSaveDialogTitle
                                                              : texts::kOpenDialogTitle));
    dialog.setNameFilters(DialogFilters(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}
