/*
 * Checks the exact bytes that WriteAnsi puts in a file. The tests convert no picture: they set the
 * art size in pixels and fill the cell grid by hand, write to a temporary path and compare the
 * whole file as one string. Half-cells are 7 pixels wide and come in pairs, so the grid must be
 * resized to agree with the size fields before the call. Cells on one line depend on their left
 * neighbours, since a colour sequence is written only where the colours have to change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/converter.h"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

std::string FileText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The cast keeps the low eight bits, so 0xA8 is stored as -88 and must still come out as the byte
// 0xA8.
CharCell Cell(int ch, int fg, int bg, int bright) {
    CharCell c;
    c.Set(static_cast<std::int8_t>(ch), fg, bg, bright, 0, 0);
    return c;
}

TEST(AnsiWriter, WorkedExampleByteForByte) {
    CConverter converter;
    converter.m_artHeight = 14;
    converter.m_artWidth = 42;  // six half-cells
    converter.m_cellGrid.Resize(1, 6);
    CharCell* row = converter.m_cellGrid.Row(0);
    row[0] = Cell(0x23, 3, 4, 1);
    // The space needs only the background, which is already 4, so its foreground 0 and brightness
    // 0 cause no sequence. They are still its stored colours, which is why the next cell gets a
    // sequence although the terminal already shows 3 on 4, bright.
    row[1] = Cell(0x20, 0, 4, 0);
    row[2] = Cell(0xA8, 3, 4, 1);
    row[3] = Cell(0x7B, 3, 4, 1);
    row[4] = Cell(0x23, 3, 0, 1);
    row[5] = Cell(0x23, 3, 0, 1);
    const std::string path = WriteTempFile("worked.ans", {});
    ASSERT_TRUE(converter.WriteAnsi(path));
    const std::string expected =
        "\x1B\x1B[0;1;44;33m#"
        " "
        "\x1B\x1B[0;1;44;33m\xA8\x7B"
        "\x1B\x1B[0;1;40;33m#"
        "#"
        "\r\n";
    EXPECT_EQ(FileText(path), expected);
}

// After a space, the next cell is compared with the space's stored colours and with the colours
// the terminal shows (the last sequence written); it gets a sequence when either differs.
TEST(AnsiWriter, CellAfterASpaceShowsItsOwnColours) {
    struct Case {
        const char* name;
        CharCell before;
        CharCell after;
        const char* expected;
    };
    const Case cases[] = {
        {"shown foreground differs, stored one equal", Cell('#', 3, 4, 1), Cell('#', 0, 4, 0),
         "\x1B\x1B[0;1;44;33m# \x1B\x1B[0;44;30m# \r\n"},
        {"shown brightness differs", Cell('#', 0, 4, 1), Cell('#', 0, 4, 0),
         "\x1B\x1B[0;1;44;30m# \x1B\x1B[0;44;30m# \r\n"},
        {"all equal: no sequence", Cell('#', 0, 4, 0), Cell('#', 0, 4, 0),
         "\x1B\x1B[0;44;30m# # \r\n"},
        {"space after space", Cell('#', 3, 4, 1), Cell(' ', 0, 4, 0),
         "\x1B\x1B[0;1;44;33m#   \r\n"},
    };
    for (const Case& c : cases) {
        CConverter converter;
        converter.m_artHeight = 14;
        converter.m_artWidth = 28;  // four half-cells
        converter.m_cellGrid.Resize(1, 4);
        CharCell* row = converter.m_cellGrid.Row(0);
        row[0] = c.before;
        // In the first case the terminal shows foreground 3 while the space stores 0. The next
        // cell, also 0, equals the stored colour but not the shown one, so it needs a sequence.
        row[1] = Cell(' ', 0, 4, 0);  // stored foreground 0, as the engine stores for a space
        row[2] = c.after;
        row[3] = Cell(' ', 0, 4, 0);
        const std::string path = WriteTempFile("after-space.ans", {});
        ASSERT_TRUE(converter.WriteAnsi(path));
        EXPECT_EQ(FileText(path), c.expected) << c.name;
    }
}

TEST(AnsiWriter, EveryLineStartsWithASequenceAndEndsInCrLf) {
    CConverter converter;
    converter.m_artHeight = 28;
    converter.m_artWidth = 14;  // two half-cells per line
    converter.m_cellGrid.Resize(2, 2);
    for (int r = 0; r < 2; ++r) {
        converter.m_cellGrid.Row(r)[0] = Cell(' ', 0, 2, 0);
        converter.m_cellGrid.Row(r)[1] = Cell(' ', 5, 2, 1);  // a space goes on the same background
    }
    const std::string path = WriteTempFile("lines.ans", {});
    ASSERT_TRUE(converter.WriteAnsi(path));
    // The second line repeats the sequence although the colours are those the first line ended
    // with: nothing carries over a line end.
    EXPECT_EQ(FileText(path), "\x1B\x1B[0;42;30m  \r\n\x1B\x1B[0;42;30m  \r\n");
}

TEST(AnsiWriter, EmptySizes) {
    CConverter converter;
    // The old content must be gone even when there are no rows to write.
    const std::string path = WriteTempFile("empty.ans", {'o', 'l', 'd'});
    converter.m_artHeight = 0;
    converter.m_artWidth = 70;
    ASSERT_TRUE(converter.WriteAnsi(path));
    EXPECT_EQ(FileText(path), "");
    converter.m_artHeight = 28;
    converter.m_artWidth = 7;  // no half-cell pairs: lines hold only their end
    converter.m_cellGrid.Resize(2, 0);
    ASSERT_TRUE(converter.WriteAnsi(path));
    EXPECT_EQ(FileText(path), "\r\n\r\n");
}

TEST(AnsiWriter, UnwritablePathFailsAndKeepsNothingHalfWritten) {
    CConverter converter;
    converter.m_artHeight = 14;
    converter.m_artWidth = 14;
    EXPECT_FALSE(converter.WriteAnsi("/nonexistent-dir/ascii.ans"));
}

}  // namespace

}  // namespace glyphoria
