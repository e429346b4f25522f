/*
 * Drives the real form with synthesised Qt mouse, key, drag and activation events and reads the
 * widgets back, finding them by id through the global `g_view`, so a StartedApp must exist before
 * any helper that touches a control. Message boxes and file dialogs are answered by hooks, which
 * keeps tests from blocking on a modal window. Conversions and loads end later than the click that
 * starts them, so the waiting helpers run the event loop until the view reports the end.
 */
#include "tests/ui/ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

#include "res/ui/menu_table.h"
#include "tests/support/bmp_fixture.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_box.h"
#include "ui/platform/working_files.h"

namespace glyphoria {

// The hook captures `this`, so the recorder must stay alive and in place until its destructor
// clears the hook. `answer` is read at each box, so a test may change it between two questions.
MessageRecorder::MessageRecorder() : answer(mb::kIdYes) {
    SetMessageBoxHook([this](const QString& text, unsigned type) {
        messages.push_back({text, type});
        // The low four bits select the buttons; masking lets a Yes/No box be recognised whatever
        // higher flags are set. A box with other buttons gets OK, whatever `answer` holds.
        return (type & 0xF) == mb::kYesNo ? answer : mb::kIdOk;
    });
}

MessageRecorder::~MessageRecorder() {
    SetMessageBoxHook(nullptr);
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const RecordedMessage& m : messages) texts << m.text;
    return texts;
}

void UseTemporaryProfile() {
    // Being static, the folder lasts until the process ends and a later call points to the same
    // one. That lets one StartedApp read what an earlier one in the same test program stored.
    static QTemporaryDir profileDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir.path());
}

StartedApp::StartedApp(const QStringList& arguments) {
    // The flag is global and outlives a StartedApp, so it has to be set before each InitInstance.
    g_firstInit = true;
    app.InitInstance(arguments);
    QApplication::processEvents();
    WaitForLoadEnd();
}

StartedApp::~StartedApp() = default;

CMainFrame* StartedApp::Frame() const {
    return app.MainFrame();
}
CGlyphoriaView* StartedApp::View() const {
    return g_view;
}

QWidget* Control(int id) {
    return g_view->GetDlgItem(id);
}

void Click(int id) {
    QTest::mouseClick(Control(id), Qt::LeftButton);
}

// Without the selection, Delete would remove at most one character. The key press also matters for
// an empty `text`, where keyClicks sends nothing and the old content would stay.
void TypeInto(int id, const QString& text) {
    QWidget* control = Control(id);
    control->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) multi->selectAll();
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
}

// A control that is neither kind of edit box gives an empty string, which looks the same as an
// empty box.
QString TextOf(int id) {
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) return multi->toPlainText();
    return {};
}

bool IsEnabled(int id) {
    return Control(id)->isEnabled();
}

bool IsChecked(int id) {
    return qobject_cast<QAbstractButton*>(Control(id))->isChecked();
}

// Clicks just the boxes whose state differs, since a click toggles. With 0 and 9 ticked and {0,
// 15} wanted, it clicks 9 and 15.
void SetColors(const QList<int>& entries) {
    for (int k = 0; k < 16; ++k)
        if (IsChecked(ctl::kFirstColor + k) != entries.contains(k)) Click(ctl::kFirstColor + k);
}

bool WaitForConversionEnd() {
    // qWaitFor handles events between its checks, so the code that ends the conversion can run
    // while the test waits here.
    return QTest::qWaitFor([] { return !g_view->IsConverting(); }, kWaitBoundMilliseconds);
}

bool ClickGo() {
    Click(ctl::kGo);
    return WaitForConversionEnd();
}

bool WaitForLoadEnd() {
    return QTest::qWaitFor([] { return !g_view->IsLoading(); }, kWaitBoundMilliseconds);
}

bool OpenFile(StartedApp& started, const std::string& path) {
    // Shared with the handler, which may come after a failed test has gone on.
    const auto opened = std::make_shared<std::optional<bool>>();
    // A false return means the opening was refused at once, so there is no result to wait for.
    if (!started.app.OpenDocumentFile(QString::fromStdString(path),
                                      [opened](bool result) { *opened = result; }))
        return false;
    // The optional is read only after the wait has succeeded; on a timeout the && stops before
    // `**opened`.
    return QTest::qWaitFor([&opened] { return opened->has_value(); }, kWaitBoundMilliseconds) &&
           **opened;
}

void SwitchBackTo(QWidget* frame) {
    // Activating a window that is already active sends no event, so it is deactivated first.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(frame);
}

void DropFiles(QWidget* frame, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint point = frame->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so `data` and the events can live on the stack. The enter
    // event goes first, as in a real drag.
    QApplication::sendEvent(frame, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
}

namespace {

// `id` is a control id in the first table and a menu command id in the second; the two are looked
// up in different ways.
struct HeldControl {
    const char* name;
    int id;
};
constexpr HeldControl kHeldControls[] = {
    {"GO", ctl::kGo},
    {"Open", ctl::kOpen},
    {"preset single", ctl::kPresetSingle},
    {"preset triangles", ctl::kPresetTriangles},
    {"preset blocks", ctl::kPresetBlocks},
    {"preset more blocks", ctl::kPresetMoreBlocks},
    {"clear", ctl::kClearCharset},
    {"COPY", ctl::kCopy},
    {"Fterm COPY", ctl::kFtermCopy},
    {"ANSI", ctl::kAnsi},
    {"Save Bmp", ctl::kSaveBmp},
    {"Save Ascii", ctl::kSaveAscii},
    {"loaded view", ctl::kShowLoaded},
    {"grid view", ctl::kShowGrid},
    {"ascii view", ctl::kShowAscii},
};
constexpr HeldControl kHeldCommands[] = {
    {"File Open", cmd::kFileOpen},
    {"Print", cmd::kFilePrint},
    {"perceptual match", cmd::kViewPerceptualMatch},
    {"dither", cmd::kViewDither},
};

}  // namespace

// Relies on the first menu of the bar being the one with the recent files. With no such entry the
// list is empty, and HeldControlsNotInState then has nothing to check there.
QList<QAction*> RecentFileActions(CMainFrame* frame) {
    QList<QAction*> recent;
    for (QAction* action : frame->menuBar()->actions()[0]->menu()->actions())
        if (action->text().startsWith("&1 ")) recent << action;
    return recent;
}

// Collects every mismatch instead of stopping at the first, so a failed comparison with an empty
// list shows all the names.
QStringList HeldControlsNotInState(CMainFrame* frame, bool enabled) {
    QStringList wrong;
    for (const HeldControl& control : kHeldControls)
        if (IsEnabled(control.id) != enabled) wrong << control.name;
    for (const HeldControl& command : kHeldCommands)
        if (frame->Action(command.id)->isEnabled() != enabled) wrong << command.name;
    for (QAction* recent : RecentFileActions(frame))
        if (recent->isEnabled() != enabled) wrong << recent->text();
    return wrong;
}

std::string WorkingFile(const char* name) {
    return GetWorkingFilesDirectory() + name;
}

QByteArray FileBytes(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::string MakeBmp(const std::string& name, int width, int height,
                    const std::function<QColor(int, int)>& color) {
    BmpFixture bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.pixels.assign(height, std::vector<std::uint32_t>(width));
    // `color` is called with row before column. The mask drops the alpha byte that rgb() sets:
    // pure red 0xFFFF0000 is stored as 0xFF0000.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) bmp.pixels[r][c] = color(r, c).rgb() & 0xFFFFFF;
    return WriteTempFile(name, bmp.Bytes());
}

std::string MakePlainBmp(const std::string& name, int width, int height, QColor color) {
    return MakeBmp(name, width, height, [color](int, int) { return color; });
}

QColor ShownPixel(int row, int column) {
    const QImage shot = g_view->grab().toImage();
    return shot.pixelColor(display::kOrigin.x() + column, display::kOrigin.y() + row);
}

namespace {
FileDialogRequest g_lastRequest;
}

const FileDialogRequest& LastFileDialogRequest() {
    return g_lastRequest;
}

void AnswerFileDialogs(const QString& path) {
    SetFileDialogHook([path](const FileDialogRequest& request) -> std::optional<QString> {
        // Stored before the answer is chosen, so a cancelled dialog leaves its request to be
        // inspected too.
        g_lastRequest = request;
        if (path.isEmpty()) return std::nullopt;
        return path;
    });
}

}  // namespace glyphoria
