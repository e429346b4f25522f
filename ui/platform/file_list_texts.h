// The texts of the file dialog's detailed list in the program's language: the type column names
// folders and files in Chinese ("文件夹", "BMP 文件") and the date column gives Chinese dates
// ("2026年12月16日 18:05"), whatever the system's language.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QString>

namespace glyphoria {

QString FileTypeText(const QFileInfo& file);
QString FileDateText(const QDateTime& time);

// Placed between the dialog and its file system model.
class CFileListTexts : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace glyphoria
