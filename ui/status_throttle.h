// Progress texts for the status line, shown at most once every 50 ms: a conversion sends one per
// band, and each shown text is repainted at once, a round trip to the display. A text that comes
// sooner is kept and shown when the interval is over (or at Flush), so the last text always shows.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace glyphoria {

class CStatusThrottle {
  public:
    static constexpr std::int64_t kIntervalMilliseconds = 50;
    using Clock = std::function<std::int64_t()>;  // milliseconds, never going back
    using Show = std::function<void(const QString&)>;

    // `clock` defaults to a steady clock; tests give their own.
    explicit CStatusThrottle(Show show, Clock clock = {});

    void Post(const QString& text);
    // Shows the kept text now, if there is one.
    void Flush();
    bool HasKeptText() const { return m_kept; }

  private:
    void ShowNow(QString text);  // by value: it may be given m_keptText, which it clears

    Show m_show;
    Clock m_clock;
    QTimer m_timer;  // shows the kept text when the interval is over
    QString m_keptText;
    bool m_kept = false;
    bool m_shownOnce = false;
    std::int64_t m_lastShown = 0;
};

}  // namespace glyphoria
