// The wait cursor for the lifetime of the object (BeginWaitCursor ... EndWaitCursor).
#pragma once

#include <QGuiApplication>

namespace glyphoria {

class CWaitCursor {
  public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace glyphoria
