/*
 * Gives decoders one view of a picture, whether it lies in a file, in the caller's memory or in a
 * stream. Opening reads a stream or accepted pipe whole, but only opens a file; the file's
 * contents are read later, by the accessor a decoder picks. Two flags steer the accessors: whether
 * the source is a file, and whether its whole bytes were already asked for. Once they were, or
 * when there is no file, the accessors for bytes work on one shared span. Open must come first,
 * and the spans handed out are views that must not outlive the opened picture or the caller's
 * bytes.
 */
#include "picture/picture_source.h"

#include <algorithm>
#include <array>
#include <utility>

#include "picture/picture_limits.h"
#include "picture/picture_signature.h"

namespace glyphoria {

namespace {

// A stream's limit: the one asked for, never beyond what any picture input may be.
std::size_t Within(std::int64_t limit) {
    // A negative limit becomes 0 before the cast; cast directly, -1 would turn into an enormous
    // size.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, kMaxPictureFileBytes));
}

// Enough of a file's start to recognise every picture kind by.
constexpr std::size_t kSignatureBytes = 64;
// More bytes than this that start like no picture kind are refused from their first bytes: only
// kinds without a signature (Targa, say) could be one, and never that large.
constexpr std::size_t kMaxUnrecognisedBytes = std::size_t{16} << 20;

Refusal NotAPicture(const std::string& name) {
    return {RefusalCode::NotAPicture, "not a picture", name};
}

}  // namespace

PictureSource PictureSource::File(std::string path, Pipes pipes) {
    PictureSource source;
    source.m_kind = Kind::File;
    source.m_name = std::move(path);
    source.m_pipes = pipes;
    return source;
}

PictureSource PictureSource::Bytes(std::span<const std::uint8_t> bytes, std::string name) {
    PictureSource source;
    source.m_kind = Kind::Bytes;
    source.m_name = std::move(name);
    source.m_bytes = bytes;
    return source;
}

PictureSource PictureSource::Stream(int descriptor, std::string name) {
    PictureSource source;
    source.m_kind = Kind::Stream;
    source.m_name = std::move(name);
    source.m_descriptor = descriptor;
    return source;
}

PictureSource& PictureSource::WithPreparation(std::function<void()> prepare) {
    m_prepare = std::move(prepare);
    return *this;
}

OpenedPicture::~OpenedPicture() {
    // Closed before the members are destroyed, so the buffer under the stream still exists here.
    if (m_memoryStream != nullptr) std::fclose(m_memoryStream);
}

void OpenedPicture::Prepare() {
    if (!m_prepare) return;
    // Taken out and cleared before the call, so it cannot run a second time, even if it throws.
    // The explicit null is needed because a moved-from std::function has an unspecified value.
    const std::function<void()> prepare = std::move(m_prepare);
    m_prepare = nullptr;
    prepare();
}

Refusal OpenedPicture::Open(const PictureSource& source, std::int64_t streamLimit) {
    m_name = source.m_name;
    // A copy, so the source stays unchanged and each picture opened from it runs the preparation
    // for itself.
    m_prepare = source.m_prepare;
    Refusal opened;
    switch (source.m_kind) {
        case PictureSource::Kind::Bytes:
            m_bytes = source.m_bytes;
            break;
        case PictureSource::Kind::Stream:
            Prepare();
            opened =
                ReadStreamWithin(source.m_descriptor, Within(streamLimit), m_name, m_streamBytes);
            m_bytes = m_streamBytes;
            break;
        case PictureSource::Kind::File:
            if (source.m_pipes == PictureSource::Pipes::ReadAsStream && IsNamedPipe(m_name)) {
                // A pipe leaves m_isFile false: from here on it is treated like bytes in memory,
                // with no file to go back to.
                Prepare();
                opened = ReadNamedPipeWithin(m_name, Within(streamLimit), m_streamBytes);
                m_bytes = m_streamBytes;
            } else {
                // No preparation here: it waits until Bytes or ReadableSize is called, so a
                // picture read through Stream alone never triggers it.
                opened = m_file.Open(m_name);
                m_isFile = true;
            }
            break;
    }
    return opened;
}

std::FILE* OpenedPicture::Stream() {
    // Rewound on every call, so a decoder starts at the first byte whatever an earlier one has
    // read.
    if (m_isFile) return std::fseek(m_file.Stream(), 0, SEEK_SET) == 0 ? m_file.Stream() : nullptr;
    if (m_bytes.empty()) return nullptr;
    if (m_memoryStream == nullptr) {
        // A read-only memory stream over the bytes serves the BMP reader.
        m_memoryStream = fmemopen(const_cast<std::uint8_t*>(m_bytes.data()), m_bytes.size(), "rb");
    }
    return m_memoryStream != nullptr && std::fseek(m_memoryStream, 0, SEEK_SET) == 0
               ? m_memoryStream
               : nullptr;
}

// The first call does the work and stores its outcome; later calls repeat that answer without
// touching the file again. `bytes` is left unchanged on a refusal.
Refusal OpenedPicture::Bytes(std::span<const std::uint8_t>& bytes) {
    if (!m_bytesTried) {
        m_bytesTried = true;
        Prepare();
        if (m_isFile) m_bytesRefusal = ReadFileBytes();
        if (m_bytesRefusal.Ok()) m_bytesRefusal = CheckBytes();
    }
    if (m_bytesRefusal.Ok()) bytes = m_bytes;
    return m_bytesRefusal;
}

Refusal OpenedPicture::Start(std::span<const std::uint8_t>& start) {
    // With the bytes in memory the start is cut from them: 5000 bytes give the first 64, 10 bytes
    // give all 10. A file not yet read whole takes the path below, which runs no preparation.
    if (!m_isFile || m_bytesTried) {
        if (m_isFile) {
            if (Refusal read = Bytes(start); !read.Ok()) return read;
        } else if (m_bytes.empty()) {
            return {RefusalCode::NotAPicture, "empty: not a picture", m_name};
        }
        const std::span<const std::uint8_t> bytes = m_isFile ? start : m_bytes;
        start = bytes.first(std::min(bytes.size(), kSignatureBytes));
        return {};
    }
    if (m_start.empty()) {
        const auto size = static_cast<std::size_t>(std::max<std::int64_t>(m_file.Size(), 0));
        if (size == 0) return {RefusalCode::NotAPicture, "empty: not a picture", m_name};
        std::vector<std::uint8_t> head(std::min(size, kSignatureBytes));
        if (Refusal read = m_file.ReadAt(0, head.data(), head.size()); !read.Ok()) return read;
        // Stored only after a successful read, so a failed one is tried again at the next call.
        // The span returned points into this member.
        m_start = std::move(head);
    }
    start = m_start;
    return {};
}

Refusal OpenedPicture::ReadableSize(std::uint64_t& size) {
    // Bytes in memory pass through Bytes, which also applies its check for unrecognised kinds; the
    // file path below checks the size only.
    if (!m_isFile || m_bytesTried) {
        std::span<const std::uint8_t> bytes;
        if (Refusal read = Bytes(bytes); !read.Ok()) return read;
        size = bytes.size();
        return {};
    }
    // A decoder that reads piece by piece may never call Bytes, so the preparation has to run
    // here.
    Prepare();
    const std::int64_t fileSize = m_file.Size();
    if (fileSize <= 0) return {RefusalCode::NotAPicture, "empty: not a picture", m_name};
    if (fileSize > kMaxPictureFileBytes) {
        return {RefusalCode::TooLarge,
                "too large: more than " + std::to_string(kMaxPictureFileBytes) + " bytes", m_name};
    }
    size = static_cast<std::uint64_t>(fileSize);
    return {};
}

bool OpenedPicture::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) {
    if (m_isFile && !m_bytesTried) {
        const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(m_file.Size(), 0));
        // The offset is compared first so that size - offset cannot wrap, and offset + length is
        // never formed, as it could overflow. In a file of 100 bytes, offset 90 with length 10
        // passes and length 11 fails.
        return offset <= size && length <= size - offset &&
               m_file.ReadAt(static_cast<std::int64_t>(offset), out, length).Ok();
    }
    if (offset > m_bytes.size() || length > m_bytes.size() - offset) return false;
    std::copy_n(m_bytes.data() + offset, length, out);
    return true;
}

// A file's start is looked at before the whole of it is read.
Refusal OpenedPicture::ReadFileBytes() {
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(m_file.Size(), 0));
    if (size == 0) return {RefusalCode::NotAPicture, "empty: not a picture", m_name};
    std::array<std::uint8_t, kSignatureBytes> start{};
    const std::size_t head = std::min(size, start.size());
    if (Refusal read = m_file.ReadAt(0, start.data(), head); !read.Ok()) return read;
    // A 20 MB file with an unknown start is refused after 64 bytes are read; one of exactly 16 MB
    // is still read whole.
    if (size > kMaxUnrecognisedBytes && !LooksLikePicture(start.data(), head)) {
        return NotAPicture(m_name);
    }
    if (Refusal read = m_file.ReadAll(kMaxPictureFileBytes, m_fileBytes); !read.Ok()) return read;
    m_bytes = {m_fileBytes.data(), m_fileBytes.size()};
    return {};
}

// Applies the size and kind rules to whatever m_bytes views. Streams and the caller's bytes meet
// the kind rule only here, while a file has already passed it on its first bytes.
Refusal OpenedPicture::CheckBytes() const {
    if (m_bytes.empty()) return {RefusalCode::NotAPicture, "empty: not a picture", m_name};
    if (m_bytes.size() > kMaxPictureFileBytes) {
        return {RefusalCode::TooLarge,
                "too large: more than " + std::to_string(kMaxPictureFileBytes) + " bytes", m_name};
    }
    if (m_bytes.size() > kMaxUnrecognisedBytes &&
        !LooksLikePicture(m_bytes.data(), m_bytes.size())) {
        return NotAPicture(m_name);
    }
    return {};
}

}  // namespace glyphoria
