// The document: holds no data. It exists so that every way of opening a file (File Open, the
// recent-file list, the command line, dropped files) ends in one place, which hands the path to
// the view.
#pragma once

#include <QString>
#include <functional>

namespace glyphoria {

class CGlyphoriaDoc {
  public:
    // A fresh, untitled document.
    bool OnNewDocument();
    // Checks that the file can be opened, then has the view load it: `loaded` follows once the
    // view has taken the picture or refused it. False when the file cannot be opened (a clear
    // message names it) or the view cannot load now; `loaded` is then never called.
    bool OnOpenDocument(const QString& path, std::function<void(bool loaded)> loaded);

    void SetPathName(const QString& path);
    const QString& GetPathName() const { return m_pathName; }
    QString GetTitle() const;

  private:
    QString m_pathName;
};

}  // namespace glyphoria
