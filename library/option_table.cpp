// The conversion options, declared once: the library's glyphoria_set, glyphoria-cli's parser, its
// --help, its man page and its shell completions all read the table below (through
// ConversionOptions and ApplyOption), so a name, a range or a message cannot differ between them.
// Each row carries the parser of its own value.
#include <climits>
#include <vector>

#include "common/big5_codec.h"
#include "common/gbk_codec.h"
#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"
#include "glyphoria/glyphoria.hpp"  // VisibleText
#include "library/charset_file.h"
#include "library/setting_values.h"
#include "res/preset_names.h"

namespace glyphoria {

namespace {

// An option as a message names it: "--width" on the command line, "width" in the library.
struct OptionName {
    // Both members are borrowed pointers, so the texts must outlive the parser call they are
    // passed to.
    const char* prefix;
    const char* name;
    // With prefix "--" and name "width" this gives "--width"; with an empty prefix it gives
    // "width".
    std::string Shown() const { return std::string(prefix) + name; }
    // Names a different option in the same style, so that a message about two options does not mix
    // the command line's spelling with the library's.
    std::string Other(const char* other) const { return std::string(prefix) + other; }
};

// Reads an option's value into the settings: "" when taken, else the reason, and then the
// settings are as they were.
using SettingParser = std::string (*)(const std::string& value, ConversionSettings& settings,
                                      const OptionName& name);

// Ties the public description of an option to the function that reads it. Descriptions hands out
// only the first half; ApplyOption uses both.
struct SettingOption {
    ConversionOption option;
    SettingParser parse;
};

// The position is the preset's number: ParsePreset turns a matching index straight into it, so
// "blocks" means 2. Reordering the rows would change what the names select.
constexpr std::array<PresetName, 4> kPresetNames = {{
    {"single-byte", texts::kPresetSingle},
    {"triangles", texts::kPresetTriangles},
    {"blocks", texts::kPresetBlocks},
    {"more-blocks", texts::kPresetMoreBlocks},
}};

// The largest --max-pixels: beyond it the decoders' memory budget refuses first anyway.
constexpr long long kLargestPixelLimit = 1LL << 40;

// A line budget below a few characters with their codes is no budget at all.
constexpr int kMinLineBytes = 16;
// Both limits are also written into ParseMaxLineBytes's message through to_string, so the message
// follows a change made here.
constexpr int kMaxLineBytes = 65535;

// The size options each say the art's size alone; two of them would contradict each other.
std::string RefuseOtherSize(const ConversionSettings& settings, const OptionName& name) {
    // Null means that no size option has been taken yet. Otherwise sizeOption holds the name of
    // the one that was, and giving that same option again is allowed, the later value replacing
    // the earlier.
    const char* earlier = settings.sizeOption;
    if (earlier == nullptr || std::string_view(earlier) == name.name) return {};
    std::string reason = name.Other(earlier) + " and " + name.Shown() + " cannot be combined";
    // The two names are known to differ here, so if neither is "size" they must be width and
    // height. Only that pair gets the longer message, because --size can express what it was
    // after.
    const bool columnsAndRows =
        std::string_view(earlier) != "size" && name.name != std::string_view("size");
    // For --height after --width the message becomes "--width and --height cannot be combined: one
    // scale serves both directions; --size COLSxROWS gives the largest art within both".
    if (columnsAndRows) {
        reason += ": one scale serves both directions; " + name.Other("size") +
                  " COLSxROWS gives the largest art within both";
    }
    return reason;
}

std::string ParseWidth(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The clash is looked for before the value is read, so a second size option is refused for
    // that reason even when its value is malformed too.
    if (std::string clash = RefuseOtherSize(s, name); !clash.empty()) return clash;
    // The number goes straight into the settings passed in, which is a working copy made by
    // ApplyOption. The 1000 in the message is typed by hand and has to follow kMaxArtColumns.
    if (!ReadInteger(value, 2, kMaxArtColumns, s.artSize.columns)) {
        return name.Shown() + " needs a column count 2..1000, not " + Quoted(value);
    }
    // Set only after the value was accepted. The text must equal the option's name in kOptions, or
    // RefuseOtherSize would take a repeated --width for a clash.
    s.sizeOption = "width";
    return {};
}

std::string ParseHeight(const std::string& value, ConversionSettings& s, const OptionName& name) {
    if (std::string clash = RefuseOtherSize(s, name); !clash.empty()) return clash;
    // One row is enough, whereas a width starts at 2: by the help text an odd column count loses
    // one, so a width of 1 would come to nothing.
    if (!ReadInteger(value, 1, kMaxArtRows, s.artSize.rows)) {
        return name.Shown() + " needs a row count 1..1000, not " + Quoted(value);
    }
    s.sizeOption = "height";
    return {};
}

std::string ParseSize(const std::string& value, ConversionSettings& s, const OptionName& name) {
    if (std::string clash = RefuseOtherSize(s, name); !clash.empty()) return clash;
    // ReadPair takes a single lower bound for both numbers, and 1 is right only for the rows, so
    // the columns are tested again. "80x24" passes both tests; "1x40" passes the first and is
    // refused by the second. The second test runs only once the pair has been read.
    if (!ReadPair(value, 'x', 1, kMaxArtColumns, kMaxArtRows, s.artSize.columns, s.artSize.rows) ||
        s.artSize.columns < 2) {
        return name.Shown() + " needs COLSxROWS with 2..1000 columns and 1..1000 rows, not " +
               Quoted(value);
    }
    s.sizeOption = "size";
    return {};
}

// x-rate and y-rate: the rate into `rate`.
std::string ParseRate(const std::string& value, double& rate, ConversionSettings& s,
                      const OptionName& name) {
    // The number is read into a local first, so the caller's rate changes only after the range
    // test. The limits themselves are accepted.
    double read = 0;
    if (!ReadNumber(value, read)) return name.Shown() + " needs a number, not " + Quoted(value);
    if (read < kMinScaleRate || read > kMaxScaleRate) {
        return name.Shown() + " must lie between 0 and 100";
    }
    rate = read;
    // One flag serves both rates: giving just --x-rate sets it and leaves yRate at the value it
    // had.
    s.ratesGiven = true;
    return {};
}

// SettingParser has no parameter for the field to fill, so the table needs one small function per
// rate, each binding its own field.
std::string ParseXRate(const std::string& value, ConversionSettings& s, const OptionName& name) {
    return ParseRate(value, s.xRate, s, name);
}

std::string ParseYRate(const std::string& value, ConversionSettings& s, const OptionName& name) {
    return ParseRate(value, s.yRate, s, name);
}

// Shared by dx and dy. The bounds are the whole range of int, so negative offsets are taken and
// only text that is no integer, or one too large for int, is refused.
std::string ParseOffset(const std::string& value, int& offset, const OptionName& name) {
    if (!ReadInteger(value, INT_MIN, INT_MAX, offset)) {
        return name.Shown() + " needs a whole number, not " + Quoted(value);
    }
    return {};
}

std::string ParseDx(const std::string& value, ConversionSettings& s, const OptionName& name) {
    return ParseOffset(value, s.dx, name);
}

std::string ParseDy(const std::string& value, ConversionSettings& s, const OptionName& name) {
    return ParseOffset(value, s.dy, name);
}

std::string ParseColors(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The list form in the message combines freely: "0-7,15" stands for the first eight entries
    // and the last.
    if (!ReadColors(value, s.colorEnabled)) {
        return name.Shown() + " needs palette entries 0..15, ranges such as 0-7 or colour names " +
               "separated by commas, or all, not " + Quoted(value);
    }
    return {};
}

std::string ParsePalette(const std::string& value, ConversionSettings& s, const OptionName& name) {
    PaletteColors colors{};
    // ReadPalette returns its complaint as text, with empty meaning success, the same convention
    // the parsers follow. The option's name is put in front here, and the settings' palette is
    // replaced only when there is no complaint.
    if (std::string fault = ReadPalette(value, colors); !fault.empty()) {
        return name.Shown() + " " + fault;
    }
    s.palette = colors;
    return {};
}

std::string ParsePreset(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The value -1 stands for no preset recognised. The test after the loop relies on ReadInteger
    // leaving it alone when it fails.
    int preset = -1;
    if (!ReadInteger(value, 0, 3, preset)) {
        for (std::size_t i = 0; i < kPresetNames.size(); ++i) {
            // The name must match exactly. "blocks" is found at index 2 and so selects the same
            // preset as "2".
            if (value == kPresetNames[i].english) preset = static_cast<int>(i);
        }
    }
    if (preset < 0) {
        return name.Shown() + " needs 0, 1, 2 or 3 or a preset's name (see --list-presets), not " +
               Quoted(value);
    }
    // The preset's characters are stored, not its number. --charset and --charset-file write the
    // same field, so the last of the three given decides the character set.
    s.charsetGbk = PresetText(preset);
    return {};
}

std::string ParseCharset(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The settings hold the character set as GBK whatever the input was, so UTF-8 text is
    // converted here, and a single character without a GBK form refuses the whole text.
    auto gbk = Utf8ToGbk(value);
    if (!gbk) return name.Shown() + " text has characters that GBK cannot hold";
    s.charsetGbk = *gbk;
    return {};
}

std::string ParseCharsetFile(const std::string& value, ConversionSettings& s,
                             const OptionName& name) {
    // The value is a file path. The content is collected and, if need be, converted in this local
    // before it reaches the settings.
    std::string bytes;
    if (const Refusal read = ReadCharsetFile(value, ConversionSettings::kMaxCharsetBytes, bytes);
        !read.Ok()) {
        // The reader's reason is passed on as it is, without the option's name in front, unlike
        // the messages built in this function.
        return read.Reason();
    }
    // The conversion happens now, with the encoding known at this moment. That is why
    // --charset-encoding has to come first; under the GBK setting the bytes are kept unchanged.
    if (s.charsetEncoding == CharsetEncoding::Big5Uao) {
        std::optional<std::string> gbk = Big5ToGbk(bytes, Big5Variant::Uao);
        if (!gbk) {
            return name.Shown() + " " + VisibleText(value) +
                   ": not Big5 text, or it has characters that GBK cannot hold";
        }
        bytes = std::move(*gbk);
    }
    s.charsetGbk = bytes;
    // Remembered for ParseCharsetEncoding, which refuses to change the encoding once a file has
    // been read under the earlier one.
    s.charsetFromFile = true;
    return {};
}

std::string ParseMatch(const std::string& value, ConversionSettings& s, const OptionName& name) {
    if (value != "classic" && value != "perceptual") {
        return name.Shown() + " needs classic or perceptual, not " + Quoted(value);
    }
    // Only the two accepted words get this far, so whatever is not "perceptual" is "classic". A
    // third mode would need both the test above and this line changed.
    s.colorMatch = value == "perceptual" ? ColorMatch::Perceptual : ColorMatch::Classic;
    return {};
}

std::string ParseDither(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // By the help text "diffuse" alone means a strength of 0.08, while "diffuse:0.5" sets it. Zero
    // is not a valid strength; "none" is the way to turn dithering off.
    if (!ReadDither(value, s.dither)) {
        return name.Shown() + " needs none or diffuse[:STRENGTH] with 0 < STRENGTH <= 1, not " +
               Quoted(value);
    }
    return {};
}

std::string ParseAreaColour(const std::string& value, ConversionSettings& s,
                            const OptionName& name) {
    // Without a minus sign in the permitted characters the strength cannot be negative, so only
    // the upper limit needs a test. "0.2" is taken, "1e0" fails on its letter, and "2.5" reads
    // well but exceeds the limit of 2.
    double strength = 0;
    // Digits and a point only: no signs, spaces, exponents or hexadecimal.
    if (value.find_first_not_of("0123456789.") != std::string::npos ||
        !ReadNumber(value, strength) || strength > ConversionSettings::kMaxAreaColour) {
        return name.Shown() + " needs a strength from 0 (off) to 2, not " + Quoted(value);
    }
    s.areaColour = strength;
    return {};
}

std::string ParseBackground(const std::string& value, ConversionSettings& s,
                            const OptionName& name) {
    if (!ReadBackground(value, s.background)) {
        return name.Shown() + " needs #RRGGBB, white, black or a colour name, not " + Quoted(value);
    }
    return {};
}

std::string ParseBright(const std::string& value, ConversionSettings& s, const OptionName& name) {
    if (value != "colors" && value != "bold") {
        return name.Shown() + " needs colors or bold, not " + Quoted(value);
    }
    // As in ParseMatch, the test above leaves two words, so anything but "bold" is "colors".
    s.brightForm = value == "bold" ? BrightForm::Bold : BrightForm::Colors;
    return {};
}

std::string ParseCjkWidth(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The help shows this option without a value, yet the parser still needs the text true or
    // false; the same holds for the two-colour switches.
    if (!ReadSwitch(value, s.cjkWidth))
        return name.Shown() + " needs true or false, not " + Quoted(value);
    return {};
}

std::string ParseMaxPixels(const std::string& value, ConversionSettings& s,
                           const OptionName& name) {
    // The upper limit is 2 to the power of 40, so the message shows the range as 1..1099511627776.
    if (!ReadInteger(value, 1, kLargestPixelLimit, s.maxPixels)) {
        return name.Shown() + " needs a pixel count 1.." + std::to_string(kLargestPixelLimit) +
               ", not " + Quoted(value);
    }
    return {};
}

std::string ParseFrame(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // Frames count from 1, so 0 is refused. No picture is at hand at this point, so a number
    // beyond its last frame cannot be noticed here.
    if (!ReadInteger(value, 1, INT_MAX, s.frame)) {
        return name.Shown() + " needs a frame number, 1 for the first, not " + Quoted(value);
    }
    return {};
}

std::string ParseScaleLimit(const std::string& value, ConversionSettings& s,
                            const OptionName& name) {
    // A default-constructed ScaleLimit doubles as the maximum, so the option can only lower the
    // limit or restate it. The bounds and the message both follow a change of that default; the
    // 7000x14000 in the table's help does not.
    const ScaleLimit largest;
    if (!ReadPair(value, 'x', 1, largest.width, largest.height, s.scaleLimit.width,
                  s.scaleLimit.height)) {
        return name.Shown() + " needs WIDTHxHEIGHT in pixels, at most " +
               std::to_string(largest.width) + "x" + std::to_string(largest.height) + ", not " +
               Quoted(value);
    }
    return {};
}

std::string ParseBoard(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // The lookup only proves that the name exists; its result is not kept. The list in the message
    // comes from BoardTargets, so a new board appears there by itself.
    if (FindBoardTarget(value) == nullptr) {
        return name.Shown() + " needs " + NamesOf(BoardTargets()) + ", not " + Quoted(value);
    }
    // Only the name is stored. The board's line budget and colour choice are not copied into the
    // settings, so --board does not overwrite an earlier --max-line-bytes or --two-colour.
    s.board = value;
    return {};
}

std::string ParseMaxLineBytes(const std::string& value, ConversionSettings& s,
                              const OptionName& name) {
    // A budget given here goes into a field of its own, beside the board's name, so the two
    // options can come in either order.
    if (!ReadInteger(value, kMinLineBytes, kMaxLineBytes, s.maxLineBytes)) {
        return name.Shown() + " needs a byte count " + std::to_string(kMinLineBytes) + ".." +
               std::to_string(kMaxLineBytes) + ", not " + Quoted(value);
    }
    return {};
}

// A switch that sets the two-colour choice to `on` when true, `off` when false.
std::string ReadTwoColor(const std::string& value, ConversionSettings& s, const OptionName& name,
                         TwoColorChoice on, TwoColorChoice off) {
    // Read into a local because the setting has three states and a switch only two; the caller
    // says which state each answer stands for.
    bool set = false;
    if (!ReadSwitch(value, set)) return name.Shown() + " needs true or false, not " + Quoted(value);
    s.twoColor = set ? on : off;
    return {};
}

std::string ParseTwoColor(const std::string& value, ConversionSettings& s, const OptionName& name) {
    // Here false is a firm Off, not a return to the board's own choice.
    return ReadTwoColor(value, s, name, TwoColorChoice::On, TwoColorChoice::Off);
}

std::string ParseNoTwoColor(const std::string& value, ConversionSettings& s,
                            const OptionName& name) {
    // The reverse is not symmetrical: true gives Off, but false gives ByBoard and not On, since
    // declining to forbid two colours does not ask for them. Both switches write one field, so the
    // later one wins.
    return ReadTwoColor(value, s, name, TwoColorChoice::Off, TwoColorChoice::ByBoard);
}

std::string ParseCharsetEncoding(const std::string& value, ConversionSettings& s,
                                 const OptionName& name) {
    if (value != "gbk" && value != "big5") {
        return name.Shown() + " needs gbk or big5, not " + Quoted(value);
    }
    // An earlier file has already been turned into GBK under the old encoding, and its original
    // bytes are gone, so a change now would have no effect on it. Refusing tells the user to swap
    // the two options.
    if (s.charsetFromFile) {
        return name.Shown() + " must come before " + name.Other("charset-file");
    }
    s.charsetEncoding = value == "big5" ? CharsetEncoding::Big5Uao : CharsetEncoding::Gbk;
    return {};
}

// A row gives the long name, the short letter or 0, the placeholder for the value or null, sample
// values separated by spaces or null, the section, the help text and the parser. Names must be
// unique, and "width", "height", "size" and "charset-file" are also spelled out in the parsers
// above. Ranges and defaults in the help texts are typed by hand, so a changed limit has to be
// changed here as well. The rows' order is the order ConversionOptions returns.
const SettingOption kOptions[] = {
    {{"board", 0, "NAME", "smth ptt maple terminal", OptionSection::Output,
      "make the text for a board: smth (GBK, 254 bytes a line), ptt\n"
      "(Big5, 511 bytes, two-colour characters), maple (Big5, 159 bytes)\n"
      "or terminal (UTF-8); shortest colour codes, every line within\n"
      "the board's budget (see docs/boards.md)"},
     ParseBoard},
    {{"max-line-bytes", 0, "N", nullptr, OptionSection::Output,
      "a budget of N stored bytes a line, codes included,\n"
      "instead of the board's"},
     ParseMaxLineBytes},
    {{"two-colour", 0, nullptr, nullptr, OptionSection::Output,
      "each half of a full-width character in colours of its own\n"
      "(on with --board ptt; double-byte boards only)"},
     ParseTwoColor},
    {{"no-two-colour", 0, nullptr, nullptr, OptionSection::Output,
      "both halves of every full-width character in one pair of colours"},
     ParseNoTwoColor},
    {{"width", 'w', "COLS", nullptr, OptionSection::Size,
      "art exactly COLS columns wide, 2..1000 (odd COLS gives COLS-1)"},
     ParseWidth},
    {{"height", 'H', "ROWS", nullptr, OptionSection::Size, "art exactly ROWS lines high, 1..1000"},
     ParseHeight},
    {{"size", 's', "COLSxROWS", nullptr, OptionSection::Size, "the largest art that fits both"},
     ParseSize},
    {{"x-rate", 0, "R", nullptr, OptionSection::Size,
      "horizontal scale rate 0..100 instead of a size, default 1\n"
      "(pixels of art per picture pixel)"},
     ParseXRate},
    {{"y-rate", 0, "R", nullptr, OptionSection::Size, "vertical scale rate 0..100, default 1"},
     ParseYRate},
    {{"dx", 0, "N", nullptr, OptionSection::Size, "horizontal offset in picture pixels, default 0"},
     ParseDx},
    {{"dy", 0, "N", nullptr, OptionSection::Size, "vertical offset in picture pixels, default 0"},
     ParseDy},
    {{"scale-limit", 0, "WxH", "7000x14000 800x600", OptionSection::Size,
      "the largest scaled picture in pixels, default 7000x14000;\n"
      "800x600 gives the desktop program's art"},
     ParseScaleLimit},
    {{"colors", 0, "LIST", "all 0-7 0-7,15 0,15", OptionSection::Conversion,
      "palette entries to use, default all: numbers, ranges or names,\n"
      "separated by commas (0-7,15 or black,bright-white; see Colours below)"},
     ParseColors},
    {{"palette", 0, "PALETTE",
      "pcman putty xterm windows-console campbell windows-terminal vte gnome-terminal tango "
      "konsole alacritty chafa",
      OptionSection::Conversion,
      "the colours the reader's client draws, which the art is matched\n"
      "against and drawn in: a palette's name (pcman, the default; putty,\n"
      "xterm, campbell, ...) or 16 #rrggbb colours separated by commas;\n"
      "with --board, that board's (see docs/palettes.md)"},
     ParsePalette},
    {{"preset", 0, "N", "0 1 2 3 single-byte triangles blocks more-blocks",
      OptionSection::Conversion,
      "character set preset 0..3 or its name, default 3 (more-blocks;\n"
      "see Presets below or --list-presets)"},
     ParsePreset},
    {{"charset", 0, "TEXT", nullptr, OptionSection::Conversion,
      "character set given as UTF-8 text; empty: spaces only,\n"
      "a mosaic of background colours"},
     ParseCharset},
    {{"charset-file", 0, "FILE", nullptr, OptionSection::Conversion,
      "character set given as raw GBK bytes (at most 1 MiB)"},
     ParseCharsetFile},
    {{"match", 0, "MODE", "perceptual classic", OptionSection::Conversion,
      "colour match: perceptual (default) or classic (the desktop program's)"},
     ParseMatch},
    {{"dither", 0, "MODE", "none diffuse diffuse:0.5", OptionSection::Conversion,
      "none (default), or diffuse[:STRENGTH]: each cell's colour error\n"
      "carried into the cells after it, 0 < STRENGTH <= 1, default 0.08"},
     ParseDither},
    {{"area-colour", 0, "STRENGTH", "0 0.2 1", OptionSection::Conversion,
      "how much the mean colour of each 7x7 block of a cell counts\n"
      "beside its pixels, for art seen from a distance: 0 (off) .. 2"},
     ParseAreaColour},
    {{"bg", 0, "COLOR", "white black", OptionSection::Conversion,
      "colour under transparent parts of a picture: #RRGGBB,\n"
      "white (default), black or a palette colour's name"},
     ParseBackground},
    {{"bright", 0, "FORM", "colors bold", OptionSection::Conversion,
      "bright colours in terminal text (--print, --encoding utf8):\n"
      "colors (default: codes 90..97) or bold (bold with 30..37,\n"
      "for terminals that draw bold as bright); the GBK text keeps bold"},
     ParseBright},
    {{"cjk-width", 0, nullptr, nullptr, OptionSection::Conversion,
      "the terminal draws block and triangle characters two columns wide"},
     ParseCjkWidth},
    {{"max-pixels", 0, "N", nullptr, OptionSection::Conversion,
      "refuse pictures that declare more than N pixels, default 134217728"},
     ParseMaxPixels},
    {{"frame", 0, "N", nullptr, OptionSection::Conversion,
      "frame N of an animated GIF, counted from 1 (default 1)"},
     ParseFrame},
    {{"charset-encoding", 0, "E", "gbk big5", OptionSection::Conversion,
      "how --charset-file is read: gbk (default) or big5 (with UAO);\n"
      "give it before --charset-file"},
     ParseCharsetEncoding},
};

// Matches the long name exactly, without its dashes; the short letters are not looked at, so "w"
// finds nothing.
const SettingOption* FindSettingOption(std::string_view name) {
    for (const SettingOption& row : kOptions) {
        if (name == row.option.name) return &row;
    }
    // ApplyOption turns this null into the "unknown option" message.
    return nullptr;
}

std::vector<ConversionOption> Descriptions() {
    std::vector<ConversionOption> options;
    // Copies the description alone, which keeps the parsers private to this file.
    for (const SettingOption& row : kOptions) options.push_back(row.option);
    return options;
}

}  // namespace

const std::vector<ConversionOption>& ConversionOptions() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // usable between calls.
    static const std::vector<ConversionOption> options = Descriptions();
    return options;
}

// Returns an empty string when the value was taken, else the reason for the refusal. Options are
// applied one at a time, and some parsers look at what earlier calls left in the settings, so the
// order of calls matters.
std::string ApplyOption(ConversionSettings& settings, std::string_view name,
                        const std::string& value, const char* prefix) {
    const SettingOption* row = FindSettingOption(name);
    if (row == nullptr) {
        return "unknown option " + VisibleText(std::string(prefix) + std::string(name));
    }
    // The parser works on a copy because several of them write a field before their last test.
    // With "1x40" for --size, ReadPair has already stored 1 and 40 when the column test refuses;
    // the caller's settings never see either.
    ConversionSettings read = settings;
    // The name passed on is the table's own null-terminated text, since a string_view need not end
    // in a null character and OptionName holds plain pointers.
    std::string refusal = row->parse(value, read, {prefix, row->option.name});
    // The one place where the caller's settings change: all of the parser's work arrives together,
    // or none of it.
    if (refusal.empty()) settings = std::move(read);
    return refusal;
}

const std::array<PresetName, 4>& PresetNames() {
    return kPresetNames;
}

std::string PresetCharacters(int preset) {
    // ParsePreset stores this same text in its GBK form; here it becomes UTF-8. The number is
    // handed on without a range check, so callers should keep to 0..3, the presets that have
    // names.
    return GbkToUtf8(PresetText(preset));
}

}  // namespace glyphoria
