#include "library/board_text.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "common/big5_codec.h"
#include "common/gbk_codec.h"
#include "engine/band_converter.h"
#include "engine/colour_codes.h"
#include "engine/line_encoder.h"
#include "library/terminal_cell.h"

namespace glyphoria {

namespace {

// The figures and their sources: docs/boards.md.
// Constant: readable from any static initializer.
constexpr BoardTarget kBoards[] = {
    {"smth", "水木社区 and other Firebird-family GBK boards: lines within 253 bytes",
     BoardEncoding::Gbk, "\x1b\x1b",
     "typed as ESC ESC in the board's editor; PCMan pastes it with its per-site ESC string set "
     "to ^[^[",
     "\r\n", 253, false, TwoColorForm::Split, true, "pcman"},
    {"ptt",
     "PTT and PTT-family boards: Big5 with UAO, lines within 510 bytes, two-colour "
     "characters",
     BoardEncoding::Big5Uao, "\x1b",
     "PCMan, PttChrome and term.ptt.cc paste ESC as Ctrl+U; typed in the editor as Ctrl+U", "\r\n",
     510, true, TwoColorForm::Sgr66, true, "pcman"},
    {"maple", "MapleBBS 2.36 boards: Big5, lines within 158 bytes", BoardEncoding::Big5, "\x1b",
     "pasted by the clients as Ctrl+U; typed in the editor as Ctrl+U", "\r\n", 158, false,
     TwoColorForm::Split, true, "pcman"},
    // xterm: the text shows bright colours as SGR 1, which xterm draws as colours 8..15 as the
    // boards' clients do; VTE's terminals and Alacritty draw it as bold in colours 0..7.
    {"terminal", "a UTF-8 terminal: no budget", BoardEncoding::Utf8, "\x1b", "", "\n", 0, false,
     TwoColorForm::Split, true, "xterm"},
};

bool TwoColorWanted(const ConversionSettings& settings, const BoardTarget& board) {
    switch (settings.twoColor) {
        case TwoColorChoice::On:
            return true;
        case TwoColorChoice::Off:
            return false;
        case TwoColorChoice::ByBoard:
            break;
    }
    return board.twoColor;
}

std::string Hex(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

bool IsBig5(const BoardTarget& board) {
    return board.encoding == BoardEncoding::Big5 || board.encoding == BoardEncoding::Big5Uao;
}

Big5Variant VariantOf(const BoardTarget& board) {
    return board.encoding == BoardEncoding::Big5Uao ? Big5Variant::Uao : Big5Variant::Plain;
}

// The characters of a GBK character set that the board's Big5 lacks, as UTF-8, separated by
// spaces.
std::string MissingFromBig5(const std::string& charsetGbk, Big5Variant variant) {
    const Big5Encoding encoded = GbkToBig5(charsetGbk, variant);
    std::string missing;
    for (char32_t code : encoded.missing) {
        if (!missing.empty()) missing += ' ';
        missing += Utf8Of(code);
    }
    return missing;
}

// Why a GBK character set cannot be written as a board's text: a control byte or a byte pair
// that is no GBK character would break the lines it stands in. Empty when it can.
std::string NotBoardCharacters(const std::string& charsetGbk) {
    for (std::size_t i = 0; i < charsetGbk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(charsetGbk[i]);
        if (byte == 0) break;  // the set ends at a zero byte
        if (byte < 0x80) {
            const bool separator = byte == '\t' || byte == '\n' || byte == '\r';
            if (byte < 0x20 && !separator)
                return "the character set has the control byte " + Hex(byte);
            if (byte == 0x7F) return "the character set has the control byte " + Hex(byte);
            continue;
        }
        if (i + 1 >= charsetGbk.size()) return "the character set ends in half a character";
        const std::string pair = charsetGbk.substr(i, 2);
        if (GbkToUtf8(pair).find("\xEF\xBF\xBD") != std::string::npos) {
            return "the bytes " + Hex(byte) + " " + Hex(static_cast<unsigned char>(pair[1])) +
                   " of the character set are no GBK character";
        }
        ++i;
    }
    return {};
}

}  // namespace

const std::vector<BoardTarget>& BoardTargets() {
    static const std::vector<BoardTarget> boards(std::begin(kBoards), std::end(kBoards));
    return boards;
}

const BoardTarget* FindBoardTarget(std::string_view name) {
    for (const BoardTarget& board : kBoards) {
        if (name == board.name) return &board;
    }
    return nullptr;
}

std::string CheckBoardSettings(const ConversionSettings& settings, const char* prefix) {
    const std::string p = prefix;
    const BoardTarget* board = FindBoardTarget(settings.board);
    if (board == nullptr) {
        if (settings.maxLineBytes > 0) return p + "max-line-bytes needs " + p + "board";
        if (settings.twoColor == TwoColorChoice::On) return p + "two-colour needs " + p + "board";
        return {};
    }
    if (board->encoding == BoardEncoding::Utf8) {
        if (settings.maxLineBytes > 0) {
            return p + "max-line-bytes: board " + board->name + " has no line budget";
        }
        if (settings.twoColor == TwoColorChoice::On) {
            return p +
                   "two-colour: a UTF-8 terminal cannot give the halves of a character "
                   "colours of their own; use a double-byte board such as ptt";
        }
        return {};
    }
    if (const std::string fault = NotBoardCharacters(settings.charsetGbk); !fault.empty()) {
        return std::string("board ") + board->name + " needs printable characters: " + fault;
    }
    if (IsBig5(*board)) {
        const std::string missing = MissingFromBig5(settings.charsetGbk, VariantOf(*board));
        if (!missing.empty()) {
            return std::string("board ") + board->name +
                   " writes Big5, which has no code for these characters of the character set: " +
                   missing;
        }
    }
    return {};
}

LineCode LineCodeFor(const ConversionSettings& settings) {
    LineCode code;
    const BoardTarget* board = FindBoardTarget(settings.board);
    if (board == nullptr || board->encoding == BoardEncoding::Utf8) return code;
    code.boardText = true;
    code.maxLineBytes = settings.maxLineBytes > 0 ? settings.maxLineBytes : board->maxLineBytes;
    code.escapeBytes = 1;
    code.twoColor = TwoColorWanted(settings, *board);
    code.twoColorSgr66 = board->twoColorForm == TwoColorForm::Sgr66;
    code.resetEachLine = board->resetEachLine;
    return code;
}

std::string BoardTextOf(const CConverter& converter, const ConversionSettings& settings) {
    const BoardTarget* board = FindBoardTarget(settings.board);
    if (board == nullptr || !converter.GetLineCode().boardText) return converter.AnsiText();
    if (!IsBig5(*board)) return converter.BoardText(board->fileEscape, board->lineEnd, {});
    std::unordered_map<unsigned, std::array<char, 2>> big5;
    for (const DoubleChar& pair : converter.m_doubleChars) {
        const Big5Encoding encoded = GbkToBig5(std::string_view(pair.data(), 2), VariantOf(*board));
        if (encoded.bytes.size() != 2) continue;  // refused before converting
        big5[static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1])] = {
            encoded.bytes[0], encoded.bytes[1]};
    }
    return converter.BoardText(board->fileEscape, board->lineEnd, [&](char lead, char trail) {
        const auto found =
            big5.find(static_cast<unsigned char>(lead) << 8 | static_cast<unsigned char>(trail));
        return found != big5.end() ? found->second : std::array<char, 2>{lead, trail};
    });
}

std::string LineBudgetReason(const CConverter& converter, const ConversionSettings& settings) {
    const LineCode code = LineCodeFor(settings);
    const int columns = HalfCellsPerBand(converter.m_scaledWidth);
    const int fewest = FewestCodeBytes(SequenceCosts(code.escapeBytes), settings.colorEnabled);
    const int fitting = std::max(0, (code.maxLineBytes - fewest) / 2 * 2);
    return "the art is " + std::to_string(columns) + " columns wide, but a line of board " +
           settings.board + " holds " + std::to_string(code.maxLineBytes) +
           " bytes, colour codes included: at most " + std::to_string(fitting) + " columns fit";
}

}  // namespace glyphoria
