// ReadArt: board text into cells, one byte at a time in a single pass, as a board client reads
// it: escape sequences change the colours held (SgrState) or are left out and counted; bytes that
// form no character are read as U+FFFD and counted; the bounds are checked as the cells grow.
#include <unordered_map>
#include <unordered_set>

#include "common/utf8.h"
#include "glyphoria/glyphoria.hpp"
#include "library/art_characters.h"
#include "library/art_encoding.h"
#include "library/sgr_state.h"
#include "library/terminal_cell.h"

namespace glyphoria {

namespace {

constexpr char kEscape = '\x1b';
constexpr char32_t kReplacement = 0xFFFD;
// Longer parameter lists are no colour code any board writes: such a sequence is left out.
constexpr std::size_t kLongestSgr = 256;
// PTT's raw view shows ESC as '*': "*[1;33m" is taken as a colour code, up to this length.
constexpr std::size_t kLongestStarSgr = 64;
constexpr int kTabStop = 8;
// The bound on the memory of a reading (ArtReadLimits) holds while a cell is this small.
static_assert(sizeof(GridCell) <= 16);

bool IsWideInTerminals(char32_t code) {
    return IsWideCodePoint(code) || (code >= 0x1F300 && code <= 0x1FAFF) ||
           (code >= 0x20000 && code <= 0x3FFFD);
}

// The characters GBK writes in two bytes that are not wide everywhere: a CJK terminal draws them
// two columns wide.
bool IsAmbiguousDoubleByte(char32_t code) {
    static const std::unordered_set<char32_t> ambiguous = [] {
        std::unordered_set<char32_t> set;
        for (const char32_t c : GbkDoubleByteCharacters()) {
            if (!IsWideCodePoint(c)) set.insert(c);
        }
        return set;
    }();
    return ambiguous.count(code) > 0;
}

bool IsZeroWidth(char32_t code) {
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0xFE00 && code <= 0xFE0F);
}

std::uint64_t PairKey(char32_t first, char32_t second) {
    return std::uint64_t{first} << 32 | second;
}

// The two code points with which the terminal text draws a full-width character in two
// one-column characters (TwoColumnRendering), and the character they stand for.
const std::unordered_map<std::uint64_t, char32_t>& TwoColumnRenderings() {
    static const std::unordered_map<std::uint64_t, char32_t> renderings = [] {
        std::unordered_map<std::uint64_t, char32_t> map;
        for (const char32_t code : GbkDoubleByteCharacters()) {
            if (IsWideCodePoint(code)) continue;
            const std::string text = TwoColumnRendering(code);
            char32_t first = 0, second = 0;
            const int length = DecodeUtf8(text, first);
            if (length <= 0) continue;
            const std::string_view rest =
                std::string_view(text).substr(static_cast<std::size_t>(length));
            if (DecodeUtf8(rest, second) != static_cast<int>(rest.size()) || rest.empty()) continue;
            map.emplace(PairKey(first, second), code);
        }
        return map;
    }();
    return renderings;
}

// Joins the one-column pairs of a row read from UTF-8 into the full-width characters they draw,
// where that leaves fewer characters the boards' encodings cannot hold: a pair is taken over its
// two cells when that costs less (a non-ASCII one-column character alone costs 2, a pair that
// starts with an ASCII character 1, so a space before a block stays a space).
GridRow JoinTwoColumnRenderings(const GridRow& row) {
    const auto& renderings = TwoColumnRenderings();
    const std::size_t n = row.size();
    std::vector<int> cost(n + 1, 0);
    std::vector<char32_t> joined(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        const GridCell& cell = row[i];
        const int alone = (!cell.wide && cell.character >= 0x80 ? 2 : 0) + cost[i + 1];
        cost[i] = alone;
        if (cell.wide || i + 1 >= n || row[i + 1].wide) continue;
        const auto found = renderings.find(PairKey(cell.character, row[i + 1].character));
        if (found == renderings.end()) continue;
        const int pair = (cell.character < 0x80 ? 1 : 0) + cost[i + 2];
        if (pair < alone) {
            cost[i] = pair;
            joined[i] = found->second;
        }
    }
    GridRow out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        if (joined[i] == 0) {
            out.push_back(row[i]);
            ++i;
            continue;
        }
        GridCell cell;
        cell.character = joined[i];
        cell.wide = true;
        cell.colors = row[i].colors;
        cell.right = row[i + 1].colors;
        out.push_back(cell);
        i += 2;
    }
    return out;
}

class ArtReader {
  public:
    ArtReader(std::string_view bytes, const ArtReadLimits& limits, AmbiguousColumns ambiguous,
              ArtReading& reading)
        : m_bytes(bytes), m_limits(limits), m_ambiguous(ambiguous), m_reading(reading) {}

    void Read() {
        std::size_t at = 0;
        while (at < m_bytes.size() && m_reading.error.empty()) at = ReadPiece(at);
        if (m_reading.error.empty() && !m_row.empty()) EndLine();
    }

  private:
    std::uint8_t ByteAt(std::size_t at) const { return static_cast<std::uint8_t>(m_bytes[at]); }

    std::size_t ReadPiece(std::size_t at) {
        const std::uint8_t byte = ByteAt(at);
        if (byte == '\r' || byte == '\n') {
            EndLine();
            const bool crlf = byte == '\r' && at + 1 < m_bytes.size() && m_bytes[at + 1] == '\n';
            return at + (crlf ? 2 : 1);
        }
        if (const std::size_t end = ReadEscape(at); end != at) return end;
        if (byte == '\t') {
            do {
                Push(U' ');
            } while (m_columns % kTabStop != 0 && m_reading.error.empty());
            return at + 1;
        }
        if (byte < 0x20 || byte == 0x7F) {
            ++m_reading.invalidCharacters;
            return at + 1;
        }
        if (byte < 0x80) {
            Push(byte);
            return at + 1;
        }
        return m_reading.encoding == ArtFileEncoding::Utf8 ? ReadUtf8(at) : ReadDoubleByte(at);
    }

    // The escape sequence at `at` (ESC, doubled ESC, or PTT's "*[...m"), applied or counted;
    // the position after it, or `at` when none starts there. A sequence cut by a line end or
    // another escape ends before it.
    std::size_t ReadEscape(std::size_t at) {
        if (m_bytes[at] == '*') return ReadStarSgr(at);
        if (m_bytes[at] != kEscape) return at;
        std::size_t i = at;
        while (i < m_bytes.size() && m_bytes[i] == kEscape) ++i;
        if (i >= m_bytes.size()) return Skipped(i);
        if (m_bytes[i] != '[') {
            const std::uint8_t next = ByteAt(i);
            return Skipped(next >= 0x20 && next < 0x7F ? i + 1 : i);
        }
        const std::size_t parameters = ++i;
        while (i < m_bytes.size() && ByteAt(i) >= 0x20 && ByteAt(i) <= 0x3F) ++i;
        if (i >= m_bytes.size() || ByteAt(i) < 0x40 || ByteAt(i) > 0x7E) return Skipped(i);
        const std::string_view body = m_bytes.substr(parameters, i - parameters);
        if (m_bytes[i] == 'm' && body.size() <= kLongestSgr &&
            body.find_first_not_of("0123456789;:") == std::string_view::npos) {
            m_state.Apply(body);
            return i + 1;
        }
        return Skipped(i + 1);
    }

    std::size_t ReadStarSgr(std::size_t at) {
        if (at + 1 >= m_bytes.size() || m_bytes[at + 1] != '[') return at;
        const std::size_t limit = std::min(m_bytes.size(), at + kLongestStarSgr);
        std::size_t i = at + 2;
        while (i < limit && ((m_bytes[i] >= '0' && m_bytes[i] <= '9') || m_bytes[i] == ';')) ++i;
        if (i >= limit || m_bytes[i] != 'm') return at;
        m_state.Apply(m_bytes.substr(at + 2, i - at - 2));
        return i + 1;
    }

    std::size_t Skipped(std::size_t end) {
        ++m_reading.skippedSequences;
        return end;
    }

    // A GBK or Big5 character; colour codes between its lead and trail byte colour its right half.
    std::size_t ReadDoubleByte(std::size_t at) {
        const DoubleByteSet set = m_reading.encoding == ArtFileEncoding::Big5
                                      ? DoubleByteSet::Big5Uao
                                      : DoubleByteSet::Gbk;
        const SgrState before = m_state;
        const int skippedBefore = m_reading.skippedSequences;
        std::size_t trail = at + 1;
        while (trail < m_bytes.size() && (m_bytes[trail] == kEscape || m_bytes[trail] == '*')) {
            const std::size_t end = ReadEscape(trail);
            if (end == trail) break;
            trail = end;
        }
        const char32_t code =
            trail < m_bytes.size() ? DoubleByteCharacter(set, ByteAt(at), ByteAt(trail)) : 0;
        if (code == 0) {  // no character: the lead alone, and what follows read again
            m_state = before;
            m_reading.skippedSequences = skippedBefore;
            ++m_reading.invalidCharacters;
            Push(kReplacement);
            return at + 1;
        }
        SgrState left = before;
        const std::optional<CellColors> leftHalf = left.TakeLeftHalf();
        m_state.TakeLeftHalf();
        PushWide(code, leftHalf.value_or(before.Colors()), m_state.Colors());
        return trail + 1;
    }

    std::size_t ReadUtf8(std::size_t at) {
        char32_t code = 0;
        const int length = DecodeUtf8(m_bytes.substr(at), code);
        if (length <= 0) {
            ++m_reading.invalidCharacters;
            Push(kReplacement);
            return at + 1;
        }
        if (!IsZeroWidth(code)) {
            const bool wide = IsWideInTerminals(code) ||
                              (m_ambiguous == AmbiguousColumns::Two && IsAmbiguousDoubleByte(code));
            if (wide) {
                const CellColors left = m_state.TakeLeftHalf().value_or(m_state.Colors());
                PushWide(code, left, m_state.Colors());
            } else {
                Push(code);
            }
        }
        return at + static_cast<std::size_t>(length);
    }

    void Push(char32_t code) {
        m_state.TakeLeftHalf();
        GridCell cell;
        cell.character = code;
        cell.colors = m_state.Colors();
        cell.right = cell.colors;
        Add(cell, 1);
    }

    void PushWide(char32_t code, const CellColors& left, const CellColors& right) {
        GridCell cell;
        cell.character = code;
        cell.wide = true;
        cell.colors = left;
        cell.right = right;
        Add(cell, 2);
    }

    void Add(const GridCell& cell, int columns) {
        m_columns += columns;
        if (m_columns > m_limits.maxColumns) {
            Refuse("line " + std::to_string(m_reading.grid.rows.size() + 1) + " is longer than " +
                   std::to_string(m_limits.maxColumns) + " columns");
            return;
        }
        m_row.push_back(cell);
    }

    void EndLine() {
        if (m_reading.grid.rows.size() >= static_cast<std::size_t>(m_limits.maxRows)) {
            Refuse("the art has more than " + std::to_string(m_limits.maxRows) + " lines");
            return;
        }
        m_reading.grid.rows.push_back(m_reading.encoding == ArtFileEncoding::Utf8
                                          ? JoinTwoColumnRenderings(m_row)
                                          : std::move(m_row));
        m_row.clear();
        m_columns = 0;
    }

    void Refuse(std::string reason) {
        if (m_reading.error.empty()) m_reading.error = std::move(reason);
    }

    std::string_view m_bytes;
    const ArtReadLimits& m_limits;
    AmbiguousColumns m_ambiguous;
    ArtReading& m_reading;
    SgrState m_state;
    GridRow m_row;
    int m_columns = 0;
};

}  // namespace

ArtReading ReadArt(std::string_view bytes, ArtFileEncoding encoding, const ArtReadLimits& limits,
                   AmbiguousColumns ambiguous) {
    ArtReading reading;
    if (bytes.size() > limits.maxBytes) {
        reading.error = "the art is " + std::to_string(bytes.size()) + " bytes; at most " +
                        std::to_string(limits.maxBytes) + " are read";
        return reading;
    }
    if (encoding == ArtFileEncoding::Detect) {
        const DetectedEncoding detected = DetectArtEncoding(bytes);
        reading.encoding = detected.encoding;
        reading.encodingCertain = detected.certain;
    } else {
        reading.encoding = encoding;
    }
    ArtReader(bytes, limits, ambiguous, reading).Read();
    if (!reading.error.empty()) reading.grid.rows.clear();
    return reading;
}

}  // namespace glyphoria
