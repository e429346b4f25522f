// Where a picture comes from: a file named by its path, bytes in memory, or an open stream such
// as standard input or a pipe. Whatever it is, it is read in bounded steps: a file only when it is
// a regular file (never blocking on a FIFO or device, unless pipes are to be read as streams), at
// most kMaxPictureFileBytes of it; a stream as it comes, refused once it passes that size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/raster.h"
#include "io/bounded_read.h"
#include "io/refusal.h"
#include "picture/picture_limits.h"

namespace glyphoria {

class PictureSource {
  public:
    enum class Pipes { Refuse, ReadAsStream };

    // The file at `path`. With Pipes::ReadAsStream a named pipe there (also the /dev/fd/N of a
    // shell's process substitution) is read as a stream; otherwise it is refused at once, as a
    // folder or a device is.
    static PictureSource File(std::string path, Pipes pipes = Pipes::Refuse);
    // Bytes the caller keeps alive while they are decoded; `name` is what refusals call them.
    static PictureSource Bytes(std::span<const std::uint8_t> bytes, std::string name = {});
    // The open stream `descriptor` (not closed here), read to its end; `name` as above ("-").
    static PictureSource Stream(int descriptor, std::string name);

    // Runs `prepare` once, on the decoding thread, before the picture is held in memory whole or
    // read as a decoder goes: before a stream is read, or before the bytes go to a decoder other
    // than the engine's BMP reader (which reads a file straight into the picture). A program may
    // prepare its heap for a large picture there, and pays nothing for it when a BMP file is all it
    // reads.
    PictureSource& WithPreparation(std::function<void()> prepare);

    // The path or name that refusals carry.
    const std::string& Name() const { return m_name; }

  private:
    friend class OpenedPicture;
    enum class Kind { File, Bytes, Stream };

    Kind m_kind = Kind::Bytes;
    std::string m_name;
    Pipes m_pipes = Pipes::Refuse;
    std::span<const std::uint8_t> m_bytes;
    int m_descriptor = -1;
    std::function<void()> m_prepare;
};

// A source opened for the decoders. The engine's BMP reader reads it as a stdio stream; the
// other decoders take its bytes, which a file gives only when they are asked for (a BMP file the
// engine reads is never read twice).
class OpenedPicture {
  public:
    OpenedPicture() = default;
    ~OpenedPicture();
    OpenedPicture(const OpenedPicture&) = delete;
    OpenedPicture& operator=(const OpenedPicture&) = delete;

    // Opens the file, or reads the stream whole, refused as too large beyond `streamLimit` bytes;
    // the refusal names the source.
    Refusal Open(const PictureSource& source, std::int64_t streamLimit = kMaxPictureFileBytes);

    // The picture as a stream read from its start; null when none can be had.
    std::FILE* Stream();
    // Every byte of the picture. Refused: none at all, more than kMaxPictureFileBytes, many
    // bytes that start like no picture kind (read no further than their start), a file cut
    // while it is read.
    Refusal Bytes(std::span<const std::uint8_t>& bytes);

    // The first bytes of the picture, enough to tell its kind by (fewer when it is shorter),
    // without reading the rest of a file; refused as Bytes is for none at all or a failed read.
    Refusal Start(std::span<const std::uint8_t>& start);

    // For a decoder that reads the picture as it goes instead of holding it: its size, refused
    // as Bytes refuses (none at all, too large); then ReadAt gives `length` bytes from `offset`,
    // false when the picture ends first or the read fails. A file is read where it is, never
    // held; bytes in memory are read from there.
    Refusal ReadableSize(std::uint64_t& size);
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length);

    const std::string& Name() const { return m_name; }

    // The bytes of the picture held here (a file or stream read whole; not the caller's bytes).
    std::size_t HeldBytes() const { return m_fileBytes.size() + m_streamBytes.size(); }

  private:
    Refusal ReadFileBytes();
    Refusal CheckBytes() const;
    void Prepare();

    std::string m_name;
    std::function<void()> m_prepare;  // emptied once it ran
    BoundedFile m_file;
    bool m_isFile = false;
    bool m_bytesTried = false;  // Bytes has answered: its refusal stays
    Refusal m_bytesRefusal;
    PixelRaster::Bytes m_fileBytes;  // whole huge pages for a large file, not zeroed first
    std::vector<std::uint8_t> m_streamBytes;
    std::span<const std::uint8_t> m_bytes;
    std::vector<std::uint8_t> m_start;  // a file's first bytes, once Start read them
    std::FILE* m_memoryStream = nullptr;
};

}  // namespace glyphoria
