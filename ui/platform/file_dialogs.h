// Open and save file dialogs. Filters are given in the form "text|pattern|text|pattern||".
// Tests replace the dialog with a hook that answers for the user.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace glyphoria {

struct FileDialogRequest {
    bool save = false;
    QString filter;         // "text|pattern|...||"
    QString defaultSuffix;  // added to a name typed without one, e.g. "bmp"
    QString startFolder;    // where the dialog opens; empty: the folder last used in a dialog
};

// The program's file dialog (always the framework's own, so that it speaks the program's
// language and keeps its checks). A save dialog asks before an existing file is replaced (in
// plain text) and refuses, inside the dialog, a name in a folder that does not exist.
// Its list shows whole sizes and dates, type names and dates in Chinese.
class CFileDialog : public QFileDialog {
  public:
    CFileDialog(QWidget* parent, const FileDialogRequest& request);
    void accept() override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void WidenColumns();
};

// The chosen full path, or nothing when the user cancels. The chosen file's folder becomes the
// folder last used.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request);

// The folder of the last file chosen in a dialog of this run; empty before the first.
QString LastDialogFolder();

// The filter in the dialog's own form: one "text (pattern)" entry per pair.
QStringList DialogFilters(const QString& filter);

using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace glyphoria
