// Board text: the shortest colour codes, the line budget met by the band search, two-colour
// characters, and the text drawn by a board terminal exactly as the engine's art.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/colour_codes.h"
#include "engine/converter.h"
#include "engine/line_encoder.h"
#include "engine/state_entry.h"
#include "tests/support/board_screen.h"
#include "tests/support/conversion_fixture.h"

namespace glyphoria {

namespace {

constexpr std::initializer_list<int> kAllColors = {0, 1, 2,  3,  4,  5,  6,  7,
                                                   8, 9, 10, 11, 12, 13, 14, 15};

TEST(ColourCodes, ShortestSequenceForEachChange) {
    struct Case {
        int from, to;
        const char* parameters;
    };
    const Case cases[] = {
        {kUnknownState, kDefaultState, ""},  // ESC[m
        {kUnknownState, StateOf(11, 4), "0;1;44;33"}, {kUnknownState, StateOf(7, 4), "0;44"},
        {StateOf(3, 4), StateOf(3, 0), "40"},        // only what changes
        {StateOf(3, 4), StateOf(11, 4), "1"},        // brightness on
        {StateOf(11, 4), StateOf(3, 4), "0;44;33"},  // brightness off needs a reset
        {StateOf(2, 1), kDefaultState, ""},          // a reset is shorter than "40;37"
        {StateOf(2, 1), StateOf(5, 6), "46;35"},      {StateOf(9, 1), StateOf(13, 6), "46;35"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestParameters(c.from, c.to), c.parameters) << c.from << " -> " << c.to;
        EXPECT_EQ(SequenceCosts(2)(c.from, c.to),
                  4 + static_cast<int>(std::string_view(c.parameters).size()));
    }
}

TEST(ColourCodes, Sgr66CostsWhatItWrites) {
    const SequenceCosts costs(1);
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        const int from = static_cast<int>(random() % (kColorStates + 1));
        const int left = static_cast<int>(random() % kColorStates);
        const int right = static_cast<int>(random() % kColorStates);
        ASSERT_EQ(costs.Sgr66(from, left, right),
                  3 + static_cast<int>(Sgr66Parameters(from, left, right).size()))
            << from << " " << left << " " << right;
    }
    EXPECT_EQ(Sgr66Parameters(StateOf(3, 4), StateOf(15, 4), StateOf(11, 4)), "1;37;66;33");
    EXPECT_EQ(Sgr66Parameters(StateOf(3, 4), StateOf(3, 4), kDefaultState), "66;0");
    EXPECT_EQ(Sgr66Parameters(kUnknownState, kDefaultState, StateOf(7, 1)), "0;66;41");
}

TEST(ColourCodes, BestEntriesMatchEveryPairTried) {
    std::mt19937 random(5);
    const SequenceCosts costs(1);
    for (int round = 0; round < 200; ++round) {
        std::array<double, kColorStates + 1> value;
        for (double& v : value) {
            v = random() % 4 == 0 ? -std::numeric_limits<double>::infinity()
                                  : static_cast<double>(random() % 3000);
        }
        if (round % 10 == 0) {  // a line start: nothing but the unknown state
            value.fill(-std::numeric_limits<double>::infinity());
            value[kUnknownState] = 0;
        }
        const double weight = round % 3 == 0 ? 0.0 : static_cast<double>(random() % 400) / 3;
        std::array<double, kColorStates> best;
        std::array<std::uint8_t, kColorStates> from;
        // Every state as source and target: the rows-and-columns form and every pair tried.
        std::vector<int> states(kColorStates);
        for (int t = 0; t < kColorStates; ++t) states[static_cast<std::size_t>(t)] = t;
        for (const bool amongAll : {false, true}) {
            if (amongAll) {
                BestEntriesAmong(value.data(), weight, costs, states, states, best, from);
            } else {
                BestEntries(value.data(), weight, costs, best, from);
            }
            for (int t = 0; t < kColorStates; ++t) {
                double expected = value[static_cast<std::size_t>(t)];
                for (int s = 0; s <= kColorStates; ++s) {
                    if (s != t) expected = std::max(expected, value[s] - weight * costs(s, t));
                }
                ASSERT_EQ(best[t], expected) << "round " << round << " state " << t;
                if (expected == -std::numeric_limits<double>::infinity()) continue;
                const int s = from[t];
                const double via = s == t ? value[t] : value[s] - weight * costs(s, t);
                ASSERT_EQ(via, expected) << "round " << round << " state " << t;
            }
        }
    }
}

TEST(LineEncoder, WritesOnlyWhatThePiecesShow) {
    const SequenceCosts costs(1);
    const LinePiece ink{StateOf(3, 4), kShowsInk | kShowsPaper};
    const LinePiece space{StateOf(0, 4), kShowsPaper};  // its foreground is not seen
    const LinePiece block{StateOf(11, 0), kShowsInk};   // its background is not seen
    struct Case {
        const char* name;
        std::vector<LinePiece> pieces;
        bool resetAfter;
        std::vector<int> sequenceTo;
        int codeBytes;
    };
    const Case cases[] = {
        {"a space keeps the colours around it",
         {ink, space, ink},
         false,
         {StateOf(3, 4), -1, -1},
         1 + 2 + 7},
        {"a block keeps the background",
         {ink, block},
         false,
         {StateOf(3, 4), StateOf(11, 4)},
         10 + 4},
        {"the end resets", {ink}, true, {StateOf(3, 4)}, 10 + 3},
        {"no codes for nothing", {}, true, {}, 0},
    };
    for (const Case& c : cases) {
        const LineEncoding encoding = EncodeLine(c.pieces, costs, c.resetAfter);
        EXPECT_EQ(encoding.sequenceTo, c.sequenceTo) << c.name;
        EXPECT_EQ(encoding.codeBytes, c.codeBytes) << c.name;
    }
}

// A converter with the art of a noisy ramp `columns` wide for `code`.
struct BoardConversion {
    BoardConversion(const LineCode& code, int columns, const std::string& charset,
                    BandEngine engine = BandEngine::Fast, bool dither = false, double area = 0,
                    FastKernel kernel = BestFastKernel(), int workers = 0) {
        Prepare(converter, kAllColors, charset.c_str());
        converter.SetLineCode(code);
        converter.SetBandEngine(engine);
        converter.SetFastKernel(kernel);
        converter.SetWorkerCount(workers);
        converter.SetAreaStrength(area);
        if (dither) converter.SetDither({true, 0.25});
        const int width = columns * kHalfCellWidth;
        const std::vector<std::uint8_t> picture = RampPicture(width, 8 * kCellHeight);
        converter.SetScaleLimit(width, 8 * kCellHeight);
        loaded = converter.LoadPixels(picture.data(), width, 8 * kCellHeight) && converter.Scale();
        converted = loaded && converter.ConvertBands();
    }
    CConverter converter;
    bool loaded = false;
    bool converted = false;
};

// Stored bytes of every line of board text whose escape is one byte and line end CR LF.
std::vector<int> LineLengths(const std::string& text) {
    std::vector<int> lengths;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lengths.push_back(static_cast<int>(end - start));
        start = end + 2;
    }
    return lengths;
}

TEST(BoardBands, EveryLineFitsAndShowsAsTheArt) {
    const std::string blocks = PresetCharset(3);
    const std::string mixed = PresetCharset(0) + PresetCharset(3) + CommonChineseCharacters(40);
    struct Case {
        const char* name;
        LineCode code;
        int columns;
        const std::string& charset;
        BandEngine engine;
        bool dither;
        double area = 0;
    };
    const Case cases[] = {
        {"no budget", {true, 0, 1, false, false}, 80, blocks, BandEngine::Fast, false},
        {"254 bytes", {true, 254, 1, false, false}, 80, blocks, BandEngine::Fast, false},
        {"159 bytes", {true, 159, 1, false, false}, 80, blocks, BandEngine::Fast, false},
        {"120 bytes, tight", {true, 120, 1, false, false}, 80, blocks, BandEngine::Fast, false},
        {"two-colour, 511", {true, 511, 1, true, false}, 80, blocks, BandEngine::Fast, false},
        {"two-colour, 159", {true, 159, 1, true, false}, 80, blocks, BandEngine::Fast, false},
        {"two-colour as SGR 66, 511",
         {true, 511, 1, true, true, true},
         80,
         blocks,
         BandEngine::Fast,
         false},
        {"two-colour as SGR 66, 159",
         {true, 159, 1, true, true, true},
         80,
         blocks,
         BandEngine::Fast,
         false},
        {"reset every line", {true, 159, 1, false, true}, 80, blocks, BandEngine::Fast, false},
        {"reference engine", {true, 159, 1, true, false}, 80, blocks, BandEngine::Reference, false},
        {"dithered", {true, 159, 1, true, false}, 80, blocks, BandEngine::Fast, true},
        {"Chinese characters", {true, 159, 1, true, false}, 80, mixed, BandEngine::Fast, false},
        {"wide art", {true, 511, 1, true, false}, 300, blocks, BandEngine::Fast, false},
        {"area term, 159", {true, 159, 1, false, false}, 80, blocks, BandEngine::Fast, false, 0.3},
        {"area term, two-colour, 159",
         {true, 159, 1, true, false},
         80,
         mixed,
         BandEngine::Fast,
         false,
         0.3},
        {"area term, dithered, 254",
         {true, 254, 1, false, false},
         80,
         blocks,
         BandEngine::Fast,
         true,
         1.0},
    };
    for (const Case& c : cases) {
        BoardConversion board(c.code, c.columns, c.charset, c.engine, c.dither, c.area);
        ASSERT_TRUE(board.converted) << c.name;
        const std::string text = board.converter.BoardText("\x1b", "\r\n", {});
        for (int length : LineLengths(text)) {
            if (c.code.maxLineBytes > 0) {
                EXPECT_LE(length, c.code.maxLineBytes) << c.name;
            }
        }
        // Every line must show right on its own: a pager may start a page at any line.
        const BoardScreen screen = ReadBoardText(text, {"\x1b", "\r\n", false});
        ASSERT_EQ(screen.error, "") << c.name;
        EXPECT_EQ(DifferenceFromArt(DrawBoardScreen(screen, MaskLookup(board.converter)),
                                    board.converter),
                  "")
            << c.name;
        EXPECT_TRUE(text.ends_with("\x1b[m\r\n") || text.empty()) << c.name;
    }
}

// The board's search starts from the band as any engine converts it: every engine, kernel and
// thread count gives the same text, with and without the area term.
TEST(BoardBands, SameTextFromEveryEngineKernelAndThreadCount) {
    const std::string charset = PresetCharset(0) + PresetCharset(3);
    for (const LineCode& code : {LineCode{true, 159, 1, true, false}, LineCode{true, 120, 1}}) {
        for (double area : {0.0, 0.4}) {
            BoardConversion reference(code, 80, charset, BandEngine::Reference, false, area);
            ASSERT_TRUE(reference.converted);
            const std::string expected = reference.converter.BoardText("\x1b", "\r\n", {});
            for (FastKernel kernel : kAllFastKernels) {
                if (!FastKernelSupported(kernel)) continue;
                for (int workers : {1, 3}) {
                    BoardConversion fast(code, 80, charset, BandEngine::Fast, false, area, kernel,
                                         workers);
                    ASSERT_TRUE(fast.converted);
                    EXPECT_EQ(fast.converter.BoardText("\x1b", "\r\n", {}), expected)
                        << FastKernelName(kernel) << ", " << workers << " threads, area " << area
                        << ", budget " << code.maxLineBytes;
                }
            }
        }
    }
}

TEST(BoardBands, TwoColourCharactersAppearOnlyWhereAsked) {
    const auto splitCharacters = [](const LineCode& code) {
        BoardConversion board(code, 80, PresetCharset(3));
        const BoardScreen screen =
            ReadBoardText(board.converter.BoardText("\x1b", "\r\n", {}), {"\x1b", "\r\n", false});
        int split = 0;
        for (const auto& line : screen.lines) {
            for (std::size_t i = 1; i < line.size(); ++i) {
                const ScreenHalf& left = line[i - 1];
                const ScreenHalf& right = line[i];
                if (right.part == 2 && (left.fg != right.fg || left.bg != right.bg)) ++split;
            }
        }
        return split;
    };
    EXPECT_EQ(splitCharacters({true, 511, 1, false, false}), 0);
    EXPECT_GT(splitCharacters({true, 511, 1, true, false}), 0);
    EXPECT_GT(splitCharacters({true, 511, 1, true, false, true}), 0);  // as SGR 66
}

TEST(BoardBands, Sgr66PutsBothHalvesBeforeTheCharacter) {
    BoardConversion board({true, 511, 1, true, true, true}, 80, PresetCharset(3));
    const std::string text = board.converter.BoardText("\x1b", "\r\n", {});
    EXPECT_NE(text.find("66;"), std::string::npos);
    // No sequence comes between a lead and a trail byte.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x81) {
            ASSERT_NE(text[i + 1], '\x1b') << "at byte " << i;
            ++i;
        }
    }
}

TEST(BoardBands, UnbudgetedBoardKeepsTheCellsOfThePlainText) {
    BoardConversion plain({}, 80, PresetCharset(3));
    BoardConversion board({true, 0, 1, false, false}, 80, PresetCharset(3));
    ASSERT_TRUE(plain.converted && board.converted);
    EXPECT_EQ(plain.converter.AnsiText(), board.converter.AnsiText());
    EXPECT_LT(board.converter.BoardText("\x1b\x1b", "\r\n", {}).size(),
              plain.converter.AnsiText().size());
}

TEST(BoardBands, ArtTooWideForTheBudgetIsRefused) {
    BoardConversion board({true, 60, 1, false, false}, 80, PresetCharset(3));
    ASSERT_TRUE(board.loaded);
    EXPECT_FALSE(board.converted);
    EXPECT_TRUE(board.converter.LineBudgetMissed());
    EXPECT_EQ(board.converter.m_artHeight, 0);
}

TEST(BoardBands, DoubleBytesGoThroughTheBoardsEncoding) {
    BoardConversion board({true, 0, 1, true, false}, 40, PresetCharset(3));
    const std::string text = board.converter.BoardText("\x1b", "\r\n", [](char, char) {
        return std::array<char, 2>{'\xF9', '\xFE'};
    });
    const BoardScreen screen = ReadBoardText(text, {"\x1b", "\r\n", false});
    ASSERT_EQ(screen.error, "");
    for (const auto& line : screen.lines) {
        for (const ScreenHalf& half : line) {
            if (half.part != 0) {
                EXPECT_EQ(half.character, "\xF9\xFE");
            }
        }
    }
}

}  // namespace

}  // namespace glyphoria
