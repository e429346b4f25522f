#include "ui/status_throttle.h"

#include <QElapsedTimer>

namespace glyphoria {

namespace {

std::int64_t SteadyMilliseconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

}  // namespace

CStatusThrottle::CStatusThrottle(Show show, Clock clock)
    : m_show(std::move(show)), m_clock(clock ? std::move(clock) : Clock(SteadyMilliseconds)) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Flush(); });
}

void CStatusThrottle::Post(const QString& text) {
    const std::int64_t now = m_clock();
    if (!m_shownOnce || now - m_lastShown >= kIntervalMilliseconds) return ShowNow(text);
    m_keptText = text;
    m_kept = true;
    // A running timer is left alone, so steady posts cannot put off the display: shown at 100, a
    // post at 120 waits 30 ms, and one at 135 only replaces the text.
    if (!m_timer.isActive()) m_timer.start(int(kIntervalMilliseconds - (now - m_lastShown)));
}

void CStatusThrottle::Flush() {
    m_timer.stop();
    if (m_kept) ShowNow(m_keptText);
}

// By value: Flush hands over m_keptText, which is cleared before the text is shown.
void CStatusThrottle::ShowNow(QString text) {  // NOLINT(performance-unnecessary-value-param)
    m_timer.stop();
    m_kept = false;
    m_keptText.clear();  // `text` is a copy: it may have been this one
    m_shownOnce = true;
    m_lastShown = m_clock();
    m_show(text);
}

}  // namespace glyphoria
