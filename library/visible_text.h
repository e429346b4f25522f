// VisibleText is public: declared in include/glyphoria/glyphoria.hpp, defined in visible_text.cpp.
#pragma once

#include "glyphoria/glyphoria.hpp"
