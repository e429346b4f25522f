#include "ui/glyphoria_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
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

CGlyphoriaApp* g_app = nullptr;

namespace {

constexpr char kProfileCompany[] = "Local AppWizard-Generated Applications";

bool IsSameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

CGlyphoriaApp::CGlyphoriaApp() {
    g_app = this;
}

CGlyphoriaApp::~CGlyphoriaApp() {
    SetStatusSink(nullptr);
    m_frame.reset();
    if (g_app == this) g_app = nullptr;
}

bool CGlyphoriaApp::InitInstance(const QStringList& arguments) {
    QCoreApplication::setOrganizationName(kProfileCompany);
    QCoreApplication::setApplicationName(texts::kAppTitle);
    QApplication::setFont(FormFont());
    QApplication::setWindowIcon(ApplicationIcon());
    {
        QSettings profile;
        m_recentFiles.ReadList(profile);
    }
    SetStatusSink([this](const char* text) {
        if (m_frame) m_frame->SetMessageText(QString::fromUtf8(text));
    });

    m_document = std::make_unique<CGlyphoriaDoc>();
    m_frame = std::make_unique<CMainFrame>(*this);
    m_document->OnNewDocument();
    m_frame->SetDocumentTitle(m_document->GetTitle());
    m_frame->ShowRecentFiles(m_recentFiles.Paths());
    // The form is set up before a file named on the command line is opened, so that the file
    // is read with the form's defaults and shown.
    m_frame->View()->OnInitialUpdate();
    if (!arguments.isEmpty()) OpenDocumentFile(arguments.first());

    // Without a window manager a maximise request is not carried out; the geometry of the
    // available screen area gives the same look there.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_frame->setGeometry(screen->availableGeometry());
    m_frame->showMaximized();
    QTimer::singleShot(0, m_frame.get(),
                       [this] { m_frame->SetMessageText(QString::fromUtf8(texts::kReady)); });
    return true;
}

void CGlyphoriaApp::ExitInstance() {
    WriteRecentFiles();
}

void CGlyphoriaApp::WriteRecentFiles() {
    QSettings profile;
    m_recentFiles.WriteList(profile);
}

bool CGlyphoriaApp::OpenDocumentFile(const QString& path) {
    if (IsSameFile(path, m_document->GetPathName())) {
        m_frame->raise();
        m_frame->activateWindow();
        return true;
    }
    if (!m_document->OnOpenDocument(path)) return false;
    m_document->SetPathName(QFileInfo(path).absoluteFilePath());
    m_frame->SetDocumentTitle(m_document->GetTitle());
    m_recentFiles.Add(path);
    m_frame->ShowRecentFiles(m_recentFiles.Paths());
    WriteRecentFiles();
    m_frame->View()->OnInitialUpdate();
    return true;
}

void CGlyphoriaApp::OnFileOpen() {
    const auto chosen =
        RunFileDialog(m_frame.get(), {false, QString::fromUtf8(texts::kPictureOpenFilter), "bmp"});
    if (chosen) OpenDocumentFile(*chosen);
}

void CGlyphoriaApp::OnOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.Paths().size()) return;
    // A recent entry that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(m_recentFiles.Paths()[index])) {
        m_recentFiles.Remove(index);
        m_frame->ShowRecentFiles(m_recentFiles.Paths());
        WriteRecentFiles();
    }
}

void CGlyphoriaApp::OnAppAbout() {
    CAboutBox about(m_frame.get());
    about.exec();
}
