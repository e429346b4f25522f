#include "ui/platform/lock_keys.h"

#include <QGuiApplication>

// Xlib defines macros (Bool, Status, None) that clash with Qt names: it comes after Qt.
#include <X11/XKBlib.h>

namespace glyphoria {

std::optional<LockKeys> QueryLockKeys() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return std::nullopt;
    unsigned state = 0;
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
    // The core keyboard's first three indicators are Caps Lock, Num Lock and Scroll Lock.
    return LockKeys{(state & 1u) != 0, (state & 2u) != 0, (state & 4u) != 0};
}

}  // namespace glyphoria
