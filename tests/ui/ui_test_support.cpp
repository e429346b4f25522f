/*
 * Drives the running program's form through the global g_view: Control finds a widget by id, and
 * clicking, typing and reading all go through it, so a StartedApp has to exist first. Message
 * boxes and file dialogs are replaced by hooks. MessageRecorder holds its hook for its own
 * lifetime, while AnswerFileDialogs leaves its hook in place until the next call. ClickGo joins
 * the click to the wait for the conversion's end.
 */
#include "tests/ui/ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "tests/bmp_fixture.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"
#include "ui/picture_display.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_box.h"
#include "ui/platform/working_files.h"

namespace glyphoria {

MessageRecorder::MessageRecorder() : answer(mb::kIdYes) {
    // The low four bits of `type` hold the button set: a Yes/No box gets `answer`, read at the
    // time of the call, and other boxes get OK.
    SetMessageBoxHook([this](const QString& text, unsigned type) {
        messages.push_back({text, type});
        return (type & 0xF) == mb::kYesNo ? answer : mb::kIdOk;
    });
}

MessageRecorder::~MessageRecorder() {
    // The hook captures `this`, so it has to go before the recorder does.
    SetMessageBoxHook(nullptr);
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const RecordedMessage& m : messages) texts << m.text;
    return texts;
}

void UseTemporaryProfile() {
    // Static, so the folder outlives the call and lasts until the process ends; a second call
    // points at the same folder.
    static QTemporaryDir profileDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir.path());
}

StartedApp::StartedApp(const QStringList& arguments) {
    // Has to precede InitInstance: a later start in this process would otherwise find the flag as
    // the previous one left it.
    g_firstInit = true;
    app.InitInstance(arguments);
    QApplication::processEvents();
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

void TypeInto(int id, const QString& text) {
    QWidget* control = Control(id);
    control->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) multi->selectAll();
    // Deleting the selection first makes an empty `text` leave an empty box, as keyClicks then
    // sends nothing.
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
}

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

void SetColors(const QList<int>& entries) {
    // A click toggles, so only boxes in the wrong state are clicked: from {0, 15} to {0, 4} that
    // is 4 and 15.
    for (int k = 0; k < 16; ++k)
        if (IsChecked(ctl::kFirstColor + k) != entries.contains(k)) Click(ctl::kFirstColor + k);
}

bool WaitForConversionEnd() {
    return QTest::qWaitFor([] { return !g_view->IsConverting(); }, kWaitBoundMilliseconds);
}

bool ClickGo() {
    Click(ctl::kGo);
    return WaitForConversionEnd();
}

void SwitchBackTo(QWidget* frame) {
    // An already active window gets no activation event, hence the step through no window.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(frame);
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
    // rgb() carries alpha in its top byte; the mask turns 0xFF0907A0 into 0x0907A0.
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
        // Stored before the answer is chosen, so a cancelled dialog's request is kept too.
        g_lastRequest = request;
        if (path.isEmpty()) return std::nullopt;
        return path;
    });
}

}  // namespace glyphoria
