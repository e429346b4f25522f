#include "library/sgr_state.h"

#include <algorithm>
#include <utility>

namespace glyphoria {

namespace {

constexpr int kLargestParameter = 100000;  // beyond any code; longer digits are clamped

}  // namespace

void SgrState::Apply(std::string_view parameters) {
    m_skipColourParameters = 0;
    m_extendedColour = false;
    int value = 0;
    for (const char c : parameters) {
        if (c >= '0' && c <= '9') {
            value = std::min(kLargestParameter, value * 10 + (c - '0'));
            continue;
        }
        if (c == ';' || c == ':') {
            ApplyOne(value);
            value = 0;
        }
    }
    ApplyOne(value);
}

void SgrState::ApplyOne(int code) {
    if (m_extendedColour) {
        m_extendedColour = false;
        m_skipColourParameters = code == 5 ? 1 : code == 2 ? 3 : 0;
        return;
    }
    if (m_skipColourParameters > 0) {
        --m_skipColourParameters;
        return;
    }
    if (code == 0) {
        m_colors = CellColors();
    } else if (code == 1) {
        m_colors.bright = true;
    } else if (code == 22) {
        m_colors.bright = false;
    } else if (code == 5 || code == 6) {
        m_colors.blink = true;
    } else if (code == 25) {
        m_colors.blink = false;
    } else if (code == 7) {
        std::swap(m_colors.foreground, m_colors.background);
    } else if (code >= 30 && code <= 37) {
        m_colors.foreground = static_cast<std::uint8_t>(code - 30);
    } else if (code == 39) {
        m_colors.foreground = 7;
    } else if (code >= 40 && code <= 47) {
        m_colors.background = static_cast<std::uint8_t>(code - 40);
    } else if (code == 49) {
        m_colors.background = 0;
    } else if (code >= 90 && code <= 97) {
        m_colors.foreground = static_cast<std::uint8_t>(code - 90);
        m_colors.bright = true;
    } else if (code >= 100 && code <= 107) {
        m_colors.background = static_cast<std::uint8_t>(code - 100);
    } else if (code == 38 || code == 48) {
        m_extendedColour = true;
    } else if (code == 66) {
        m_leftHalf = m_colors;
    }
}

}  // namespace glyphoria
