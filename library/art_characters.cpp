#include "library/art_characters.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/big5_codec.h"
#include "common/gbk_codec.h"
#include "common/utf8.h"

namespace glyphoria {

namespace {

using PairTable = std::vector<char32_t>;  // 65536 entries, lead << 8 | trail

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kFirstTrail = 0x40;

// Every pair of a lead and a trail byte, each followed by a line break: one call of a codec reads
// them all, and a pair that is no character cannot run into the next one (both codecs read a
// line break as itself).
std::string EveryPairOnItsLine() {
    std::string text;
    for (unsigned lead = kFirstLead; lead <= 0xFE; ++lead) {
        for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail) {
            text += static_cast<char>(lead);
            text += static_cast<char>(trail);
            text += '\n';
        }
    }
    return text;
}

// The decoded lines into the table: a line of exactly one character that is neither ASCII nor
// U+FFFD is that pair's character.
PairTable TableFromLines(std::string_view decoded) {
    PairTable table(65536, 0);
    unsigned lead = kFirstLead;
    unsigned trail = kFirstTrail;
    while (!decoded.empty() && lead <= 0xFE) {
        const std::size_t end = decoded.find('\n');
        const std::string_view line = decoded.substr(0, end);
        char32_t code = 0;
        const int length = DecodeUtf8(line, code);
        if (length > 1 && static_cast<std::size_t>(length) == line.size() && code != 0xFFFD) {
            table[lead << 8 | trail] = code;
        }
        if (end == std::string_view::npos) break;
        decoded.remove_prefix(end + 1);
        if (++trail > 0xFE) {
            trail = kFirstTrail;
            ++lead;
        }
    }
    return table;
}

const PairTable& TableOf(DoubleByteSet set) {
    static std::once_flag gbkOnce, big5Once;
    static PairTable gbk, big5;
    if (set == DoubleByteSet::Gbk) {
        std::call_once(gbkOnce, [] { gbk = TableFromLines(GbkToUtf8(EveryPairOnItsLine())); });
        return gbk;
    }
    std::call_once(big5Once, [] {
        big5 = TableFromLines(Big5ToUtf8(EveryPairOnItsLine(), Big5Variant::Uao));
    });
    return big5;
}

}  // namespace

char32_t DoubleByteCharacter(DoubleByteSet set, std::uint8_t lead, std::uint8_t trail) {
    return TableOf(set)[static_cast<std::size_t>(lead) << 8 | trail];
}

bool IsLeadByte(DoubleByteSet, std::uint8_t byte) {
    return byte >= kFirstLead && byte <= 0xFE;
}

std::optional<std::array<char, 2>> GbkPairOf(char32_t code) {
    static std::once_flag once;
    static std::unordered_map<char32_t, std::uint16_t> pairs;
    std::call_once(once, [] {
        const PairTable& table = TableOf(DoubleByteSet::Gbk);
        for (std::size_t key = 0; key < table.size(); ++key) {
            if (table[key] != 0) pairs.emplace(table[key], static_cast<std::uint16_t>(key));
        }
    });
    const auto found = pairs.find(code);
    if (found == pairs.end()) return std::nullopt;
    return std::array<char, 2>{static_cast<char>(found->second >> 8),
                               static_cast<char>(found->second & 0xFF)};
}

const std::vector<char32_t>& GbkDoubleByteCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> list;
        for (const char32_t code : TableOf(DoubleByteSet::Gbk)) {
            if (code != 0) list.push_back(code);
        }
        return list;
    }();
    return characters;
}

}  // namespace glyphoria
