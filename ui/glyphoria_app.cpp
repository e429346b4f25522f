#include "ui/glyphoria_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include "engine/converter.h"
#include "res/ui/ui_texts.h"
#include "ui/about_box.h"
#include "ui/app_icons.h"
#include "ui/glyphoria_doc.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/platform/dialog_units.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/framework_translations.h"
#include "ui/remembered_settings.h"

namespace glyphoria {

CGlyphoriaApp* g_app = nullptr;

namespace {

constexpr char kProfileCompany[] = "Local AppWizard-Generated Applications";

bool IsSameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

int RunGlyphoria(int argc, char* argv[], const std::function<void()>& onStarted) {
    QApplication application(argc, argv);
    CGlyphoriaApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
    if (onStarted) QTimer::singleShot(0, &application, onStarted);
    return application.exec();
}

CGlyphoriaApp::CGlyphoriaApp() {
    g_app = this;
}

CGlyphoriaApp::~CGlyphoriaApp() {
    m_frame.reset();
    if (g_app == this) g_app = nullptr;
}

void CGlyphoriaApp::ShowStatus(const char* text) {
    if (m_frame) m_frame->SetMessageText(QString::fromUtf8(text));
}

bool CGlyphoriaApp::InitInstance(const QStringList& arguments) {
    LoadFrameworkTranslations();
    QCoreApplication::setOrganizationName(kProfileCompany);
    QCoreApplication::setApplicationName(texts::kAppTitle);
    QApplication::setFont(FormFont());
    QApplication::setWindowIcon(ApplicationIcon());
    {
        QSettings profile;
        m_recentFiles.ReadList(profile);
    }
    m_document = std::make_unique<CGlyphoriaDoc>();
    m_frame = std::make_unique<CMainFrame>(*this);
    m_document->OnNewDocument();
    m_frame->SetDocumentTitle(m_document->GetTitle());
    m_frame->ShowRecentFiles(m_recentFiles.Paths());
    // The form is set up before a file named on the command line is opened, so that the file
    // is read with the form's defaults and shown.
    m_frame->View()->OnInitialUpdate();
    // The idle text shows when the message loop first runs: queued before the file named on the
    // command line starts loading, so that what its end shows (a picture's fit) comes after it.
    QMetaObject::invokeMethod(
        m_frame.get(), [this] { m_frame->SetMessageText(QString::fromUtf8(texts::kReady)); },
        Qt::QueuedConnection);
    if (!arguments.isEmpty()) OpenDocumentFile(arguments.first());

    // The frame is first fitted to the form, so that un-maximising gives that window, whole and
    // on screen; then it is maximised.
    m_frame->ResizeParentToFit();
    m_frame->showMaximized();
    return true;
}

void CGlyphoriaApp::ExitInstance() {
    WriteRecentFiles();
    if (m_frame->RemembersSettings()) WriteRememberedForm(m_frame->View()->CurrentForm());
}

void CGlyphoriaApp::WriteRecentFiles() {
    QSettings profile;
    m_recentFiles.WriteList(profile);
}

bool CGlyphoriaApp::OpenDocumentFile(const QString& path, const OpenedHandler& opened) {
    // Loading would reach the converter that a running conversion uses, or start a second load;
    // a file dropped meanwhile is not opened.
    const CGlyphoriaView* view = m_frame->View();
    if (view->IsConverting() || view->IsLoading()) return false;
    if (IsSameFile(path, m_document->GetPathName())) {
        m_frame->raise();
        m_frame->activateWindow();
        if (opened) opened(true);
        return true;
    }
    return m_document->OnOpenDocument(path, [this, path, opened](bool loaded) {
        if (loaded) TakeOpenedDocument(path);
        if (opened) opened(loaded);
    });
}

void CGlyphoriaApp::TakeOpenedDocument(const QString& path) {
    m_document->SetPathName(QFileInfo(path).absoluteFilePath());
    m_frame->SetDocumentTitle(m_document->GetTitle());
    m_recentFiles.Add(path);
    m_frame->ShowRecentFiles(m_recentFiles.Paths());
    WriteRecentFiles();
    m_frame->View()->OnInitialUpdate();
}

void CGlyphoriaApp::OpenDocumentFiles(QStringList paths) {
    if (paths.isEmpty()) return;
    const QString first = paths.takeFirst();
    const auto openRest = [this, paths](bool) { OpenDocumentFiles(paths); };
    if (!OpenDocumentFile(first, openRest)) openRest(false);
}

void CGlyphoriaApp::OnFileOpen() {
    const auto chosen =
        RunFileDialog(m_frame.get(), {false, QString::fromUtf8(texts::kPictureOpenFilter), "bmp",
                                      m_frame->View()->DialogStartFolder()});
    if (chosen) OpenDocumentFile(*chosen);
}

void CGlyphoriaApp::OnOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.Paths().size()) return;
    // An entry that cannot be opened stays in the list: the file may come back (a removable
    // disk, a network folder), and the failed open has already said why.
    OpenDocumentFile(m_recentFiles.Paths()[index]);
}

void CGlyphoriaApp::OnAppAbout() {
    CAboutBox about(m_frame.get());
    about.exec();
}

}  // namespace glyphoria
