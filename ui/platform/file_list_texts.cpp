/*
 * Puts the program's own wording into two columns of a file list: data() answers text and tooltip
 * requests for type and date itself, and hands other roles and columns to the base proxy
 * unchanged.
 */
#include "ui/platform/file_list_texts.h"

#include <QFileSystemModel>
#include <QLocale>

#include "res/ui/ui_texts.h"

namespace glyphoria {

namespace {
// The columns of the file system model: name, size, type, date modified.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
}  // namespace

QString FileTypeText(const QFileInfo& file) {
    // Folders are tested first, so that a folder named "a.b" is not described by a suffix.
    if (file.isDir()) return QString::fromUtf8(texts::kFolderType);
    const QString suffix = file.suffix().toUpper();
    return suffix.isEmpty() ? QString::fromUtf8(texts::kPlainFileType)
                            : QString::fromUtf8(texts::kFileTypeOf).arg(suffix);
}

QString FileDateText(const QDateTime& time) {
    return QLocale(QLocale::Chinese, QLocale::China)
        .toString(time, QString::fromUtf8(texts::kFileDateFormat));
}

QVariant CFileListTexts::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    const bool shownText = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (files != nullptr && shownText &&
        (index.column() == kTypeColumn || index.column() == kDateColumn)) {
        // The index belongs to this proxy; the file model can only look up its own, hence the
        // mapping.
        const QFileInfo file = files->fileInfo(mapToSource(index));
        return index.column() == kTypeColumn ? FileTypeText(file)
                                             : FileDateText(file.lastModified());
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace glyphoria
