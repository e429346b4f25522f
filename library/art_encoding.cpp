/*
 * Guesses the encoding of art in stages. Escape sequences are stripped first, and text that then
 * decodes completely as UTF-8 is settled at once. Otherwise the same text is scored as GBK and as
 * Big5, and the higher total wins. The points have no meaning of their own; they serve to compare
 * the two readings and to judge whether the gap is convincing.
 */
#include "library/art_encoding.h"

#include <string>

#include "common/utf8.h"
#include "library/art_characters.h"

namespace glyphoria {

namespace {

// The bytes without escape sequences, so that the two bytes of a character split by colours
// come together.
std::string WithoutEscapes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            text += bytes[i];
            continue;
        }
        while (i + 1 < bytes.size() && bytes[i + 1] == '\x1b') ++i;
        // The bytes D6, ESC[1;31m, D0 come out as D6 D0. The inner loop stops on the final byte,
        // here 'm', and the ++i of the outer loop steps over it.
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) < 0x40 ||
                                        static_cast<unsigned char>(bytes[i]) > 0x7E)) {
                ++i;
            }
        } else {
            ++i;  // ESC and the byte after it
        }
    }
    return text;
}

// anyWide tells of any character beyond ASCII, whatever its width, and is meaningful only when the
// result is true.
bool AllUtf8(std::string_view text, bool& anyWide) {
    anyWide = false;
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        char32_t code = 0;
        const int length = DecodeUtf8(text, code);
        if (length < 2) return false;
        anyWide = true;
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    return true;
}

struct Score {
    long long points = 0;
    long long invalid = 0;
};

int PointsOf(char32_t code) {
    if (code >= 0x2190 && code <= 0x25FF) return 3;  // arrows, box drawing, blocks, shapes
    if (code >= 0x3000 && code <= 0x30FF) return 2;  // CJK punctuation, kana
    if (code >= 0xFF00 && code <= 0xFFEF) return 2;  // full-width forms
    if (code >= 0x4E00 && code <= 0x9FFF) return 1;
    if (code >= 0xE000 && code <= 0xF8FF) return -3;  // private use: another encoding's code
    if (code >= 0x3400 && code <= 0x4DBF) return -1;  // rare hanzi
    return 0;
}

Score ScoreAs(DoubleByteSet set, std::string_view text) {
    Score score;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) continue;
        const auto trail = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
        const char32_t code = DoubleByteCharacter(set, lead, trail);
        // Only the lead is passed over, so the byte after it may still start a pair of its own. A
        // lead at the very end lands here too, since no pair has the trail 0.
        if (code == 0) {
            ++score.invalid;
            score.points -= 4;
            continue;
        }
        score.points += PointsOf(code);
        ++i;
    }
    return score;
}

}  // namespace

DetectedEncoding DetectArtEncoding(std::string_view bytes) {
    const std::string text = WithoutEscapes(bytes);
    bool anyBeyondAscii = false;
    if (AllUtf8(text, anyBeyondAscii)) {
        return {anyBeyondAscii ? ArtFileEncoding::Utf8 : ArtFileEncoding::Gbk, true};
    }
    const Score gbk = ScoreAs(DoubleByteSet::Gbk, text);
    const Score big5 = ScoreAs(DoubleByteSet::Big5Uao, text);
    // A tie goes to GBK, and the margin below is never negative.
    const bool big5Wins = big5.points > gbk.points;
    const Score& winner = big5Wins ? big5 : gbk;
    const Score& loser = big5Wins ? gbk : big5;
    const long long margin = winner.points - loser.points;
    // With no invalid pairs on either side, 40 points against 30 leave a margin of 10 and an
    // uncertain answer; a single invalid pair in the loser alone would make it certain.
    const bool certain = (winner.invalid == 0 && loser.invalid > 0) || margin >= 16;
    return {big5Wins ? ArtFileEncoding::Big5 : ArtFileEncoding::Gbk, certain};
}

}  // namespace glyphoria
