/*
 * Keeps the path and title of the open file and passes a picked path to the view. Opening leaves
 * the stored path alone: the application sets it once the load has succeeded, so a refused picture
 * keeps the old title.
 */
#include "ui/glyphoria_doc.h"

#include <QFile>
#include <QFileInfo>

#include "res/ui/ui_texts.h"
#include "ui/glyphoria_view.h"
#include "ui/platform/message_box.h"
#include "ui/platform/visible_text.h"

namespace glyphoria {

bool CGlyphoriaDoc::OnNewDocument() {
    m_pathName.clear();
    return true;
}

bool CGlyphoriaDoc::OnOpenDocument(const QString& path, std::function<void(bool loaded)> loaded) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QString::fromUtf8(texts::kCannotOpenFile).arg(VisibleFileName(path)));
        return false;
    }
    // The open was a probe; the view gets the path, not this handle.
    file.close();
    return g_view->OpenPicture(QFile::encodeName(path).toStdString(), std::move(loaded));
}

void CGlyphoriaDoc::SetPathName(const QString& path) {
    m_pathName = path;
}

QString CGlyphoriaDoc::GetTitle() const {
    if (m_pathName.isEmpty()) return QString::fromUtf8(texts::kUntitled);
    return QFileInfo(m_pathName).fileName();
}

}  // namespace glyphoria
