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

    // Opens a file as File Open does. Choosing the file already open only brings the window
    // forward. While a conversion runs nothing is opened (false, no message).
    bool OpenDocumentFile(const QString& path);
    void OnFileOpen();
    void OnOpenRecentFile(int index);
    void OnAppAbout();
    // Shows a text in the status line of the main window (progress, picture fit).
    void ShowStatus(const char* text);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }

  private:
    void WriteRecentFiles();

    std::unique_ptr<CGlyphoriaDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CRecentFileList m_recentFiles{4};
};

extern CGlyphoriaApp* g_app;  // the one application object

// The whole program: the application, its start-up and the event loop until exit. `onStarted`
// (may be empty) runs once the window is up; only the test variant of the program passes one.
int RunGlyphoria(int argc, char* argv[], const std::function<void()>& onStarted);

}  // namespace glyphoria
