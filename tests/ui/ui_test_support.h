// Helpers for the desktop program's tests: a started application with its real widgets, a
// recorder in place of message boxes and file dialogs, typing and clicking, small BMP files.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "res/ui/form_template.h"
#include "ui/glyphoria_app.h"
#include "ui/platform/file_dialogs.h"

class QAction;
class QWidget;

namespace glyphoria {

class CGlyphoriaView;
class CMainFrame;

struct RecordedMessage {
    QString text;
    unsigned type;
};

// Records every message box instead of showing it, and answers with `answer` (Yes by default).
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<RecordedMessage> messages;
    int answer;
    QStringList Texts() const;
};

// A started program: the profile goes to a temporary folder and the form's first set-up runs
// again for each one. A file named in `arguments` has been loaded or refused when the
// constructor returns.
class StartedApp {
  public:
    explicit StartedApp(const QStringList& arguments = {});
    ~StartedApp();
    CGlyphoriaApp app;
    CMainFrame* Frame() const;
    CGlyphoriaView* View() const;
};

// Points the settings profile at a fresh temporary folder.
void UseTemporaryProfile();

QWidget* Control(int id);
void Click(int id);
// Replaces the text of an edit box as the user would: select all, then type.
void TypeInto(int id, const QString& text);
QString TextOf(int id);
bool IsEnabled(int id);
bool IsChecked(int id);
// Ticks exactly the colour boxes of these palette entries.
void SetColors(const QList<int>& entries);

// How long a test waits for a state before it fails: a safety net far beyond what any state
// takes on a busy machine, never a measure of speed.
inline constexpr int kWaitBoundMilliseconds = 120000;

// Waits until the conversion that GO started has ended and its end has been handled: messages,
// control states, view mode (at once when none runs). False when it has not ended within a bound
// far beyond any conversion of a test picture.
bool WaitForConversionEnd();
// Clicks GO and waits for its conversion to end; false as WaitForConversionEnd.
bool ClickGo();

// Waits until the picture being loaded has been taken or refused and that end has been handled:
// messages, control states, view mode, title (at once when none loads). False when it has not
// ended within the bound.
bool WaitForLoadEnd();
// Opens a file as File Open does and waits until its picture has been taken or refused: true
// when the file was opened.
bool OpenFile(StartedApp& started, const std::string& path);

// Deactivates and activates the main window, as switching back from another program does.
void SwitchBackTo(QWidget* frame);
// Drops the files on the main window as the file manager does.
void DropFiles(QWidget* frame, const QStringList& files);

// The recent-file entries of the 文件 menu ("&1 name", ...).
QList<QAction*> RecentFileActions(CMainFrame* frame);
// The names of the controls and commands that wait for a conversion or a load (GO, Open, the
// presets, the exports, the view buttons; File Open, Print, the colour match, the dither, the
// recent files) whose enabled state is not `enabled`.
QStringList HeldControlsNotInState(CMainFrame* frame, bool enabled);

// A working file of the program ("ascii.ans", "ascii.bmp") in the folder GO writes to.
std::string WorkingFile(const char* name);
QByteArray FileBytes(const std::string& path);

// A 24-bit BMP file of w x h pixels in a temporary folder, coloured by `color(row, column)`.
std::string MakeBmp(const std::string& name, int width, int height,
                    const std::function<QColor(int row, int column)>& color);
// A plain picture of one colour.
std::string MakePlainBmp(const std::string& name, int width, int height, QColor color);

// A pixel of the picture area as the form shows it (row 0, column 0 = top-left of the area).
QColor ShownPixel(int row, int column);

// Answers every file dialog with `path` (empty: cancel); the last request is kept.
void AnswerFileDialogs(const QString& path);
const FileDialogRequest& LastFileDialogRequest();

}  // namespace glyphoria
