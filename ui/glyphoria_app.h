// The application: start-up, the one document with its frame and view, the recent-file list,
// and the commands that open files.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "ui/platform/recent_file_list.h"

namespace glyphoria {

class CGlyphoriaDoc;
class CMainFrame;

class CGlyphoriaApp {
  public:
    CGlyphoriaApp();
    ~CGlyphoriaApp();

    // Start-up: profile, recent files, status sink, document, frame and view, the file named by
    // `arguments` (the program's arguments without its name), maximised window.
    bool InitInstance(const QStringList& arguments);
    // Writes the recent-file list back to the profile.
    void ExitInstance();

    // Opens a file as File Open does. Its picture is loaded on a thread of its own; once the
    // view has taken it, the file becomes the document (title, recent files), and `opened`
    // follows with true, or with false after the message of a refused picture. Choosing the
    // file already open only brings the window forward (true, and `opened` at once). False when
    // the open is refused at once, `opened` never called: while a conversion or a load runs
    // (no message), or when the file cannot be opened (a message names it).
    using OpenedHandler = std::function<void(bool opened)>;
    bool OpenDocumentFile(const QString& path, const OpenedHandler& opened = {});
    // Opens the files one after another, each once the one before has been opened or refused.
    void OpenDocumentFiles(QStringList paths);
    void OnFileOpen();
    void OnOpenRecentFile(int index);
    void OnAppAbout();
    // Shows a text in the status line of the main window (progress, picture fit).
    void ShowStatus(const char* text);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }

  private:
    void WriteRecentFiles();
    // The file whose picture the view has just taken becomes the document.
    void TakeOpenedDocument(const QString& path);

    std::unique_ptr<CGlyphoriaDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CRecentFileList m_recentFiles{4};
};

extern CGlyphoriaApp* g_app;  // the one application object

// The whole program: the application, its start-up and the event loop until exit. `onStarted`
// (may be empty) runs once the window is up; only the test variant of the program passes one.
int RunGlyphoria(int argc, char* argv[], const std::function<void()>& onStarted);

}  // namespace glyphoria
