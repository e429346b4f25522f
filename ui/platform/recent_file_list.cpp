/*
 * Moves a list of paths between memory and numbered keys in a settings profile. ReadList replaces
 * what is held, Add changes memory alone, and nothing reaches the profile until WriteList.
 * DisplayName uses none of that state.
 */
#include "ui/platform/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace glyphoria {

namespace {
constexpr char kSection[] = "Recent File List";

QString EntryKey(int index) {
    return QString("%1/File%2").arg(kSection).arg(index + 1);
}

// Compares spellings made absolute, without resolving links: a link and its target count as two
// files.
bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
}  // namespace

void CRecentFileList::ReadList(QSettings& profile) {
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = profile.value(EntryKey(i)).toString();
        // A missing or empty key is skipped, so later entries close the gap.
        if (!path.isEmpty()) m_paths << path;
    }
}

void CRecentFileList::WriteList(QSettings& profile) const {
    // Clears the whole group first, or a shorter list would leave old higher-numbered keys behind.
    profile.remove(kSection);
    for (int i = 0; i < m_paths.size(); ++i) profile.setValue(EntryKey(i), m_paths[i]);
    profile.sync();
}

void CRecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < m_paths.size(); ++i)
        if (SameFile(m_paths[i], absolute)) m_paths.removeAt(i--);
    m_paths.prepend(absolute);
    while (m_paths.size() > m_size) m_paths.removeLast();
}

QString CRecentFileList::DisplayName(const QString& path, int maxLength) {
    if (path.size() <= maxLength) return path;
    QStringList parts = path.split('/');
    const QString fileName = parts.takeLast();
    // Keep the first folder, drop folders after it until "first/.../rest/name" fits.
    QString head = parts.isEmpty() ? QString() : parts.takeFirst();
    // An absolute path splits into an empty first part, so the head becomes "/home", not "".
    if (head.isEmpty() && !parts.isEmpty()) head = "/" + parts.takeFirst();
    while (!parts.isEmpty()) {
        parts.removeFirst();
        // With maxLength 22, "/home/ann/docs/art/cat.ans" (26) becomes "/home/.../art/cat.ans"
        // (21).
        QString candidate = (QStringList{head, "..."} + parts + QStringList{fileName}).join('/');
        if (candidate.size() <= maxLength) return candidate;
    }
    return fileName.left(maxLength);
}

}  // namespace glyphoria
