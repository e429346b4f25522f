/*
 * Checks how CConverter::ParseCharset splits a text into single-byte and two-byte characters, and
 * that the four preset texts keep their exact bytes. The helpers copy the converter's character
 * lists into strings so that they compare directly with literals. Counts and mask lists are
 * checked beside them, as they must stay the same length as the character lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/converter.h"

namespace {

std::string Singles(const CConverter& c) {
    return std::string(c.m_singleChars.begin(), c.m_singleChars.end());
}

// A pair has no terminating zero, so the length 2 is given.
std::vector<std::string> Doubles(const CConverter& c) {
    std::vector<std::string> out;
    for (const auto& pair : c.m_doubleChars) out.emplace_back(pair.data(), 2);
    return out;
}

// The expected singles start with a space in each case, even for empty text.
struct ParseCase {
    const char* name;
    std::string text;
    std::string singles;
    std::vector<std::string> doubles;
};

TEST(Charset, ParseRules) {
    // In "\x41" "A" the literal is split because a hex escape would otherwise take the A as a
    // further digit.
    const ParseCase cases[] = {
        {"empty", "", " ", {}},
        {"only-separators", " \t\r\n  \r\n", " ", {}},
        {"duplicates", "AAB A", " AB", {}},
        {"first-occurrence-order", "BA\r\nAB", " BA", {}},
        {"double-repeated", "\xA8\x80X\xA1\xF8\xA8\x80", " X", {"\xA8\x80", "\xA1\xF8"}},
        {"lead-takes-any-trail", "\x81\x41" "A", " A", {"\x81\x41"}},
        {"lead-takes-separator", "\x81 \x81\t", " ", {"\x81 ", "\x81\t"}},
        {"control-byte-is-a-character", "\x1B\x01", " \x1B\x01", {}},
        {"lone-lead-at-end-dropped", "AB\xA8", " AB", {}},
        {"same-lead-other-trail", "\xA8\x7B\xA8\x7C", " ", {"\xA8\x7B", "\xA8\x7C"}},
    };
    // One converter serves all cases, so each parse must replace the lists of the one before.
    CConverter converter;
    for (const auto& c : cases) {
        converter.ParseCharset(c.text.c_str());
        EXPECT_EQ(Singles(converter), c.singles) << c.name;
        EXPECT_EQ(Doubles(converter), c.doubles) << c.name;
        EXPECT_EQ(converter.m_singleCount, static_cast<int>(c.singles.size())) << c.name;
        EXPECT_EQ(converter.m_doubleCount, static_cast<int>(c.doubles.size())) << c.name;
        EXPECT_EQ(converter.m_singleMasks.size(), c.singles.size()) << c.name;
        EXPECT_EQ(converter.m_doubleMasks.size(), c.doubles.size()) << c.name;
    }
}

TEST(Charset, PresetTextsByteForByte) {
    CConverter converter;
    const std::string printable =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "!@#$%^&*()[]{}<>_/\\|-+=\"'`~,.:;?";
    const std::string blocks =
        "\xA8\x80\xA8\x8D\xA8\x8E\xA8\x90\xA8\x8F\xA8\x87\xA8\x86\xA8\x85\xA8\x84\xA8\x83"
        "\xA8\x82\xA8\x81\xA8\x7E\xA8\x7D\xA8\x7C\xA8\x7B\xA8\x7A\xA8\x79\xA8\x78\xA8\x8A";
    const std::string more = "\xA1\xF8\xA8\x8B\xA1\xF4\xA1\xF1\xA1\xEF\xA8\x89";
    EXPECT_EQ(converter.GetPresetText(0), printable);
    // Ten bytes are the first five two-byte characters of the blocks preset.
    EXPECT_EQ(converter.GetPresetText(1), blocks.substr(0, 10));
    EXPECT_EQ(converter.GetPresetText(2), blocks);
    EXPECT_EQ(converter.GetPresetText(3), blocks + more);

    converter.ParseCharset(converter.GetPresetText(0).c_str());
    EXPECT_EQ(Singles(converter), " " + printable);
    EXPECT_EQ(converter.m_doubleCount, 0);
    converter.ParseCharset(converter.GetPresetText(2).c_str());
    // The one single is the space; the 40 bytes of the preset give 20 doubles.
    EXPECT_EQ(converter.m_singleCount, 1);
    EXPECT_EQ(converter.m_doubleCount, 20);
}

}  // namespace
