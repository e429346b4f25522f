// The most-recently-used file list, kept in the settings profile under "Recent File List" as
// "File1".."FileN", newest first.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace glyphoria {

class CRecentFileList {
  public:
    explicit CRecentFileList(int size) : m_size(size) {}

    void ReadList(QSettings& profile);
    void WriteList(QSettings& profile) const;
    // Puts the path at the top; an entry for the same file moves up instead of repeating.
    void Add(const QString& path);
    const QStringList& Paths() const { return m_paths; }

    // The path as a menu shows it: at most `maxLength` characters, the middle folders replaced by
    // "..." and, if still too long, the file name alone.
    static QString DisplayName(const QString& path, int maxLength);

  private:
    int m_size;
    QStringList m_paths;
};

}  // namespace glyphoria
