// The state of the Caps, Num and Scroll Lock keys, where the display system can tell it.
#pragma once

#include <optional>

namespace glyphoria {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Nothing when the platform cannot tell (not running on an X server).
std::optional<LockKeys> QueryLockKeys();

}  // namespace glyphoria
