// The document: holds no data. It exists so that every way of opening a file (File Open, the
// recent-file list, the command line, dropped files) ends in one place, which hands the path to
// the view.
#pragma once

#include <QString>

namespace glyphoria {

class CGlyphoriaDoc {
  public:
    // A fresh, untitled document.
    bool OnNewDocument();
    // Checks that the file can be opened (a clear message naming it when not), then loads it
    // into the view.
    bool OnOpenDocument(const QString& path);

    void SetPathName(const QString& path);
    const QString& GetPathName() const { return m_pathName; }
    QString GetTitle() const;

  private:
    QString m_pathName;
};

}  // namespace glyphoria
