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
// again for each one.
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

// Deactivates and activates the main window, as switching back from another program does.
void SwitchBackTo(QWidget* frame);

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
