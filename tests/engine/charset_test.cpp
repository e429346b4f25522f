/*
 * Checks how CConverter turns a character-set text into its lists of single-byte and double-byte
 * characters. Hand-written cases state the parsing rules, a plain list-search parser serves as the
 * reference for fixed and random texts, and the last test pins the preset texts byte for byte.
 * Each test reuses one converter, so anything a parse kept from the previous text could show as a
 * mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/converter.h"

namespace glyphoria {

namespace {

std::string Singles(const CConverter& c) {
    return std::string(c.m_singleChars.begin(), c.m_singleChars.end());
}

// Takes exactly two bytes of each entry, leaving out the zero that follows them, so the results
// compare equal to two-byte literals.
std::vector<std::string> Doubles(const CConverter& c) {
    std::vector<std::string> out;
    for (const auto& pair : c.m_doubleChars) out.emplace_back(pair.data(), 2);
    return out;
}

// Every expected `singles` starts with a space, which the parser puts in the set even when the
// text has none.
struct ParseCase {
    const char* name;
    std::string text;
    std::string singles;
    std::vector<std::string> doubles;
};

TEST(Charset, ParseRules) {
    // The literal split after \x81\x41 matters: a hex escape takes all the hex digits that follow,
    // so an A written directly behind it would become part of the escape.
    const ParseCase cases[] = {
        {"empty", "", " ", {}},
        {"only-separators", " \t\r\n  \r\n", " ", {}},
        {"duplicates", "AAB A", " AB", {}},
        {"first-occurrence-order", "BA\r\nAB", " BA", {}},
        {"double-repeated", "\xA8\x80X\xA1\xF8\xA8\x80", " X", {"\xA8\x80", "\xA1\xF8"}},
        {"lead-takes-any-trail",
         "\x81\x41"
         "A",
         " A",
         {"\x81\x41"}},
        {"lead-takes-separator", "\x81 \x81\t", " ", {"\x81 ", "\x81\t"}},
        {"control-byte-is-a-character", "\x1B\x01", " \x1B\x01", {}},
        {"lone-lead-at-end-dropped", "AB\xA8", " AB", {}},
        {"same-lead-other-trail", "\xA8\x7B\xA8\x7C", " ", {"\xA8\x7B", "\xA8\x7C"}},
    };
    CConverter converter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter.ParseCharset(c.text.c_str());
        EXPECT_EQ(Singles(converter), c.singles);
        EXPECT_EQ(Doubles(converter), c.doubles);
        EXPECT_EQ(converter.m_singleCount, static_cast<int>(c.singles.size()));
        EXPECT_EQ(converter.m_doubleCount, static_cast<int>(c.doubles.size()));
        EXPECT_EQ(converter.m_singleMasks.size(), c.singles.size());
        EXPECT_EQ(converter.m_doubleMasks.size(), c.doubles.size());
    }
}

// The sets as the first version built them, looking each character up in the list so far.
struct ListedSets {
    std::vector<std::uint8_t> singles{' '};
    std::vector<DoubleChar> doubles;
};

// A byte from 0x80 up opens a pair and takes the next non-zero byte, whatever it is; lower bytes
// stand alone. For A8 7B A8 7C A8 7B 7B A8 the pairs are A8 7B and A8 7C, the third pair is a
// repeat, the remaining 7B becomes a single, and the last A8 has no trail and is dropped.
ListedSets SetsByListSearch(const std::string& text) {
    ListedSets sets;
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b >= 0x80) {
            if (i + 1 == text.size() || text[i + 1] == 0) break;
            const DoubleChar pair = {text[i], text[i + 1], 0};
            if (std::find(sets.doubles.begin(), sets.doubles.end(), pair) == sets.doubles.end()) {
                sets.doubles.push_back(pair);
            }
            // Steps over the trail byte, which would otherwise be read again as a character or as
            // the lead of another pair.
            ++i;
        } else if (b != '\t' && b != '\n' && b != '\r' && b != ' ' &&
                   std::find(sets.singles.begin(), sets.singles.end(), b) == sets.singles.end()) {
            sets.singles.push_back(b);
        }
    }
    return sets;
}

TEST(Charset, DuplicateCheckGivesTheSameSetsAsSearchingTheList) {
    std::vector<std::string> texts = {
        "",
        "AAB A",
        "\xA8\x80X\xA1\xF8\xA8\x80",
        "\x81 \x81\t\x81 ",
        "AB\xA8",
        "\xA8\x7B\xA8\x7C\xA8\x7B\x7B\xA8",
        "\xFF\xFF\xFF\xFF\xFF",
        "\x80\x80\x7F\x7F",
    };
    std::mt19937 random(11);
    for (int trial = 0; trial < 60; ++trial) {
        // Byte ranges that make repeats common, and texts long enough to hold thousands of pairs.
        const int high = trial % 3 == 0 ? 0x83 : 0xFF;
        const int length =
            std::uniform_int_distribution<int>(1, trial % 10 == 9 ? 20000 : 300)(random);
        std::string text;
        for (int i = 0; i < length; ++i) {
            // Values start at 1 because a zero byte would end the text early for both parsers.
            text += static_cast<char>(std::uniform_int_distribution<int>(1, high)(random));
        }
        texts.push_back(text);
    }
    CConverter converter;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        converter.ParseCharset(texts[t].c_str());
        const ListedSets expected = SetsByListSearch(texts[t]);
        // Whole vectors are compared, so the order of first occurrence counts as well as
        // membership.
        EXPECT_EQ(converter.m_singleChars, expected.singles) << "text " << t;
        EXPECT_EQ(converter.m_doubleChars, expected.doubles) << "text " << t;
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
    EXPECT_EQ(converter.GetPresetText(1), blocks.substr(0, 10));
    EXPECT_EQ(converter.GetPresetText(2), blocks);
    EXPECT_EQ(converter.GetPresetText(3), blocks + more);

    converter.ParseCharset(converter.GetPresetText(0).c_str());
    EXPECT_EQ(Singles(converter), " " + printable);
    EXPECT_EQ(converter.m_doubleCount, 0);
    converter.ParseCharset(converter.GetPresetText(2).c_str());
    // The one single is the space; the 40 bytes of `blocks` make 20 distinct pairs.
    EXPECT_EQ(converter.m_singleCount, 1);
    EXPECT_EQ(converter.m_doubleCount, 20);
}

}  // namespace

}  // namespace glyphoria
