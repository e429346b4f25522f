// The character set: parsing the user's text into the single- and double-byte sets, and the
// four presets.
#include <bitset>

#include "engine/converter.h"

namespace glyphoria {

const std::array<std::uint8_t, 94> g_presetSingleChars = {
    '0', '1', '2', '3', '4',  '5', '6', '7', '8', '9', 'A',  'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
    'J', 'K', 'L', 'M', 'N',  'O', 'P', 'Q', 'R', 'S', 'T',  'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b',
    'c', 'd', 'e', 'f', 'g',  'h', 'i', 'j', 'k', 'l', 'm',  'n', 'o', 'p', 'q', 'r', 's', 't', 'u',
    'v', 'w', 'x', 'y', 'z',  '!', '@', '#', '$', '%', '^',  '&', '*', '(', ')', '[', ']', '{', '}',
    '<', '>', '_', '/', '\\', '|', '-', '+', '=', '"', '\'', '`', '~', ',', '.', ':', ';', '?',
};

const std::array<std::array<std::uint8_t, 2>, 26> g_presetDoubleChars = {{
    {0xA8, 0x80},  // full block
    {0xA8, 0x8D},  // lower right triangle
    {0xA8, 0x8E},  // lower left triangle
    {0xA8, 0x90},  // upper right triangle
    {0xA8, 0x8F},  // upper left triangle
    {0xA8, 0x87},  // left one eighth block
    {0xA8, 0x86},  // left one quarter block
    {0xA8, 0x85},  // left three eighths block
    {0xA8, 0x84},  // left half block
    {0xA8, 0x83},  // left five eighths block
    {0xA8, 0x82},  // left three quarters block
    {0xA8, 0x81},  // left seven eighths block
    {0xA8, 0x7E},  // lower seven eighths block
    {0xA8, 0x7D},  // lower three quarters block
    {0xA8, 0x7C},  // lower five eighths block
    {0xA8, 0x7B},  // lower half block
    {0xA8, 0x7A},  // lower three eighths block
    {0xA8, 0x79},  // lower one quarter block
    {0xA8, 0x78},  // lower one eighth block
    {0xA8, 0x8A},  // right one eighth block
    {0xA1, 0xF8},  // up-pointing triangle
    {0xA8, 0x8B},  // down-pointing triangle
    {0xA1, 0xF4},  // diamond
    {0xA1, 0xF1},  // circle
    {0xA1, 0xEF},  // star
    {0xA8, 0x89},  // upper one eighth block
}};

// "单字节", "三角形", "色块", "更多色块"
const std::array<int, 4> g_presetSingleCount = {94, 0, 0, 0};
const std::array<int, 4> g_presetDoubleCount = {0, 5, 20, 26};

namespace {

bool IsSeparator(std::uint8_t b) {
    return b == '\t' || b == '\n' || b == '\r' || b == ' ';
}

}  // namespace

void CConverter::FreeCharset() {
    m_singleChars.clear();
    m_singleChars.shrink_to_fit();
    m_doubleChars.clear();
    m_doubleChars.shrink_to_fit();
}

void CConverter::ParseCharset(const char* text) {
    FreeCharset();
    FreeMasks();
    // Which characters are in already, by their byte or their lead and trail bytes: one look-up
    // per character, so a long text parses in linear time.
    std::bitset<256> singleSeen;
    std::bitset<65536> doubleSeen;  // 8 KiB
    m_singleChars.push_back(' ');
    singleSeen.set(' ');
    const auto* at = reinterpret_cast<const std::uint8_t*>(text);
    while (*at != 0) {
        const std::uint8_t b = *at;
        if (b >= 0x80) {
            if (at[1] == 0) break;  // a lead byte without a trail byte forms no character
            const std::size_t code = std::size_t{b} << 8 | at[1];
            if (!doubleSeen.test(code)) {
                doubleSeen.set(code);
                m_doubleChars.push_back({static_cast<char>(b), static_cast<char>(at[1]), 0});
            }
            at += 2;
            continue;
        }
        if (!IsSeparator(b) && !singleSeen.test(b)) {
            singleSeen.set(b);
            m_singleChars.push_back(b);
        }
        ++at;
    }
    m_singleCount = static_cast<int>(m_singleChars.size());
    m_doubleCount = static_cast<int>(m_doubleChars.size());
    BuildMasks();
}

std::string CConverter::GetPresetText(int preset) const {
    return PresetCharset(preset);
}

std::string PresetCharset(int preset) {
    std::string text;
    if (preset < 0 || preset > 3) return text;
    text.append(g_presetSingleChars.begin(),
                g_presetSingleChars.begin() + g_presetSingleCount[preset]);
    for (int i = 0; i < g_presetDoubleCount[preset]; ++i) {
        text += static_cast<char>(g_presetDoubleChars[i][0]);
        text += static_cast<char>(g_presetDoubleChars[i][1]);
    }
    return text;
}

}  // namespace glyphoria
