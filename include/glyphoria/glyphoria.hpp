// Glyphoria: pictures into colour character art for text terminals and bulletin boards.
//
// The C++ interface. A glyphoria::Converter holds one conversion: its options, its last picture
// and art, its last error. Converters share nothing they change, so several may work on several
// threads at once; one converter is used by one thread at a time.
//
//     glyphoria::Converter converter;
//     converter.Set("width", "80");
//     if (converter.ConvertFile("photo.jpg")) std::cout << converter.Text(glyphoria::Encoding::Utf8);
//     else std::cerr << converter.Error() << '\n';
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphoria/glyphoria.h"  // GLYPHORIA_API

#define GLYPHORIA_INSIDE_HPP
#include "glyphoria/palettes.hpp"
#include "glyphoria/settings.hpp"
#include "glyphoria/options.hpp"
#include "glyphoria/cells.hpp"
#undef GLYPHORIA_INSIDE_HPP

namespace glyphoria {

enum class Encoding {
    Gbk,    // what glyphoria-cli writes to ascii.ans: GBK, doubled ESC, CR LF
    Utf8,   // what it shows on a terminal
    Board,  // what it writes to ascii.ans with --board: the board's encoding, escapes and
            // shortest codes (two-colour characters included); Gbk without a board
};

// The art as a picture: red, green, blue, rows top-down without gaps.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The files of one art, written together by Converter::WriteFiles; an empty path is not written.
struct ArtFiles {
    std::string textPath;
    Encoding textEncoding = Encoding::Gbk;
    std::string bmpPath;  // the picture as a 24-bit BMP file
    std::string pngPath;  // the picture as a PNG file
};

class GLYPHORIA_API Converter {
  public:
    Converter();
    ~Converter();
    Converter(Converter&&) noexcept;
    Converter& operator=(Converter&&) noexcept;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Sets an option by glyphoria-cli's long name without the dashes ("width", "colors", ...)
    // from its text. False, with Error() set, when refused; the option keeps its value then.
    bool Set(std::string_view option, const std::string& value);
    // Replaces every setting at once. False, with Error() set, when the value cannot be
    // converted (see CheckSettings); the settings stay as they were then.
    bool Configure(const ConversionSettings& settings);
    const ConversionSettings& Settings() const;

    // Where progress texts go while a picture converts: the picture's sizes when it was shrunk
    // while decoding ("4000×3000 → 800×600"), then "y:3/42" after band 3 of 42; called on the
    // converting thread. None until set.
    void SetProgress(std::function<void(const char* text)> progress);
    // How many threads one conversion may use; 0 (the default): one per processor.
    void SetThreads(int threads);
    // Runs `prepare` on the converting thread before a picture is held in memory whole (not for
    // a BMP file the built-in reader reads straight in): a program may prepare its heap for a
    // large picture there. None until set.
    void SetBeforeDecoding(std::function<void()> prepare);

    // Converts a picture file (a named pipe is read as a stream), a picture read to its end from
    // the open descriptor `fd` (standard input, a pipe; `name` stands for it in messages), or
    // rows of red, green, blue pixels `stride` bytes apart. False, with Error() set, when the
    // picture is refused; the previous art stays. A stream is read within 256 MiB.
    bool ConvertFile(const std::string& path);
    bool ConvertStream(int fd, const std::string& name);
    bool ConvertRgb(const std::uint8_t* rgb, int width, int height, int stride);

    // The last art; empty before the first conversion. Text is empty, with Error() saying why,
    // when read or given cells cannot be written for the target (see WriteArtText).
    std::string Text(Encoding encoding) const;
    Picture ArtPicture() const;
    // The art as the bytes of a 24-bit BMP file, what WriteArtBmp writes, or of a PNG file of the
    // same pixels (a fraction of the size), what WriteArtPng writes.
    std::string ArtBmp() const;
    std::string ArtPng() const;
    // The art's size in characters: columns (half-width cells) and rows.
    int Columns() const;
    int Rows() const;
    // What a person converting the picture would want to know: "4000×3000 → 800×600" when the
    // picture was shrunk while decoding (else empty); whether the scale limit cut characters
    // off the art.
    const std::string& FittedPicture() const;
    bool ArtWasCut() const;
    // The frames of the last picture (more than 1 for an animated GIF); 0 before a conversion.
    int Frames() const;

    // The last art's cells: a conversion's, or those read or given below.
    ArtGrid Cells() const;
    // Makes `grid` the art, in place of a conversion: Text, the pictures and the files then
    // write it with the settings (board, encoding, palette), as they write a converted art.
    void SetCells(ArtGrid grid);
    // Reads board art (ReadArt) as the art: from bytes, a file, or a stream read to its end from
    // the open descriptor `fd` (`name` stands for it in messages). False, with Error() set, when
    // refused; the previous art stays. LastReading() tells what was read (its grid left empty).
    // UTF-8 art's ambiguous-width characters take two columns with the setting cjk-width.
    bool ReadArtBytes(std::string_view bytes, ArtFileEncoding encoding);
    bool ReadArtFile(const std::string& path, ArtFileEncoding encoding);
    bool ReadArtStream(int fd, const std::string& name, ArtFileEncoding encoding);
    const ArtReading& LastReading() const;
    // The art as a self-contained HTML page in the settings' palette (ArtHtml), and written to a
    // file (replaced whole or not at all).
    std::string Html(std::string_view title) const;
    bool WriteHtml(const std::string& path, std::string_view title);

    // Writes the last art's text, or its picture as a 24-bit BMP file (what glyphoria-cli
    // writes to ascii.bmp). A file is replaced whole or not at all; false, with Error() naming
    // the path and the reason, when it cannot be written or nothing was converted.
    bool WriteText(const std::string& path, Encoding encoding);
    bool WriteArtBmp(const std::string& path);
    bool WriteArtPng(const std::string& path);
    // Writes the last art's files together (see ArtFiles): every one is written whole beside its
    // target first, and only when all are complete are they renamed over their targets, in a
    // window the ending signals cannot cut and under a lock on their folders that keeps two
    // writers of the same names apart. False, with Error() naming the file and the reason, when
    // any cannot be written: then every target keeps what it had.
    bool WriteFiles(const ArtFiles& files);

    // Why the last call failed; empty after a success.
    const std::string& Error() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The option names Set takes, in glyphoria-cli's --help order.
GLYPHORIA_API std::vector<std::string> OptionNames();

// Removes the temporary files of writes under way, for a program that is about to end by a
// signal: RemovePendingFiles is safe in a signal handler but may miss a file that a write is
// creating at that moment; RemovePendingFilesBeforeExit, for an ordinary thread that ends the
// process next, misses nothing and keeps every later write from creating one.
GLYPHORIA_API void RemovePendingFiles() noexcept;
GLYPHORIA_API void RemovePendingFilesBeforeExit() noexcept;

// The memory that pictures being decoded at once may take together in this process (768 MB
// unless set): every converter, batch and thread shares it. A picture reserves what its decoder
// declares it will hold, within the one picture's budget, until it is decoded and fitted, and
// waits while the others leave too little; alone, it may take it all.
GLYPHORIA_API void SetMemoryBudget(std::int64_t bytes);
GLYPHORIA_API std::int64_t MemoryBudgetBytes();

// A text from outside (a file name, an option's value) made safe to print on a terminal: valid
// UTF-8 printable text as it is; \n, \r, \t, \e, \\ and \xHH for everything else.
GLYPHORIA_API std::string VisibleText(std::string_view text);

}  // namespace glyphoria

#define GLYPHORIA_INSIDE_HPP
#include "glyphoria/batch.hpp"
#undef GLYPHORIA_INSIDE_HPP
