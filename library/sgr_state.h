// The colours a board client holds while it reads art, changed by SGR sequences as the boards'
// terminals take them (pfterm, KBS's screen, PCMan): 0 or an empty parameter resets, 1 bright,
// 22 not bright, 5 and 6 blink, 25 no blink, 7 swaps foreground and background at once, 30..37
// and 40..47 set them, 39 and 49 restore them, 90..97 a bright foreground, 100..107 a background,
// 38 and 48 skip their colour's parameters. PTT's 66 keeps the colours set so far for the left
// half of the next character, the rest of the sequence setting its right half.
#pragma once

#include <optional>
#include <string_view>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

class SgrState {
  public:
    // Applies the parameters between "[" and "m" ("1;37", "", ";31", "66;33").
    void Apply(std::string_view parameters);
    void Reset() { *this = SgrState(); }
    const CellColors& Colors() const { return m_colors; }
    // The left half's colours set by 66 for the next character; taken (and forgotten) by it.
    std::optional<CellColors> TakeLeftHalf() {
        std::optional<CellColors> left = m_leftHalf;
        m_leftHalf.reset();
        return left;
    }

  private:
    void ApplyOne(int code);

    CellColors m_colors;
    std::optional<CellColors> m_leftHalf;
    int m_skipColourParameters = 0;  // after 38 or 48: how many of the next parameters go
    bool m_extendedColour = false;   // after 38 or 48: the next parameter says how many
};

}  // namespace glyphoria
