// GO's conversion on a thread of its own. Meanwhile the window goes on: it repaints (the picture
// area keeps what it showed), takes the converter's progress texts into the status line, and
// keeps every control and command that reaches the converter disabled until the end. A picture
// being loaded holds the same controls (view_loading.cpp).
#include <QApplication>
#include <QThread>

#include "ui/desktop_conversion.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/main_frame.h"

namespace glyphoria {

namespace {

void EnableFrameCommands(bool enable) {
    if (g_app != nullptr && g_app->MainFrame() != nullptr)
        g_app->MainFrame()->EnableConverterCommands(enable);
}

}  // namespace

void CGlyphoriaView::StartConversion(const ConversionSettings& settings, const std::string& ansPath,
                                     const std::string& bmpPath) {
    RebuildDisplay();  // what the picture area shows until the end
    HoldConverterControls();
    m_conversionRefusal.clear();
    m_conversion.Start(
        [this, settings, ansPath, bmpPath] {
            const bool converted = ConvertToWorkingFiles(m_converter, settings, ansPath, bmpPath,
                                                         &m_conversionRefusal);
            // What was just written, kept before any other window's GO can replace the files.
            m_resultOfRun = converted ? KeepResult(m_converter, settings) : KeptResult{};
            return converted;
        },
        [this](bool converted) { OnConversionEnded(converted); });
}

void CGlyphoriaView::OnConversionEnded(bool converted) {
    m_statusThrottle.Flush();  // the last band's text
    ReleaseConverterControls();
    ShowConversionResult(converted);
    RunMissedChangeWatch();
}

void CGlyphoriaView::HoldConverterControls() {
    m_waitCursor.emplace();
    m_focusBeforeHold = QApplication::focusWidget();
    for (std::size_t i = 0; i < kConverterControls.size(); ++i) {
        QWidget* control = GetDlgItem(kConverterControls[i]);
        m_enabledBeforeHold[i] = control->isEnabled();
        control->setEnabled(false);
    }
    EnableFrameCommands(false);
    m_focusDuringHold = QApplication::focusWidget();
}

void CGlyphoriaView::ReleaseConverterControls() {
    for (std::size_t i = 0; i < kConverterControls.size(); ++i)
        EnableWindow(kConverterControls[i], m_enabledBeforeHold[i]);
    EnableFrameCommands(true);
    // Disabling the focused button (GO) moved the focus on; it goes back unless the user has
    // put it elsewhere meanwhile.
    if (m_focusBeforeHold && QApplication::focusWidget() == m_focusDuringHold)
        m_focusBeforeHold->setFocus();
    m_waitCursor.reset();
}

void CGlyphoriaView::ShowConverterStatus(const char* text) {
    if (QThread::currentThread() == thread()) return m_statusThrottle.Post(QString::fromUtf8(text));
    // Queued to this view: dropped if the view is gone, and shown before the conversion's end,
    // which is queued after it.
    QMetaObject::invokeMethod(
        this, [this, shown = std::string(text)] { ShowConverterStatus(shown.c_str()); },
        Qt::QueuedConnection);
}

}  // namespace glyphoria
