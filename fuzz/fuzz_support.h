// Pieces the fuzz harnesses share: a converter set up once, an in-memory file the engine opens
// by path, and the checks a conversion must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/converter.h"

namespace glyphoria {

// Stops the run with a message; libFuzzer reports the input as a finding.
[[noreturn]] void FuzzFailure(const char* what);

// The process's converter: initialised with a font block of deterministic pseudo-random glyphs
// (the shapes do not matter for memory safety, and building the real block under the sanitizers
// would take minutes), all 16 colours enabled, conversions on the calling thread only.
CConverter& FuzzConverter();

// A file that lives in memory (memfd) and is opened by path like any other file, so the engine's
// own fopen/fread path runs on every input without touching the disk.
class MemoryFile {
  public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    void Replace(const std::uint8_t* data, std::size_t size);
    const std::string& Path() const { return m_path; }

  private:
    int m_fd = -1;
    std::string m_path;
};

// Converts the scaled picture with the reference band engine and with every fast scorer this
// processor runs, and checks that every conversion succeeds, that all give the same cells and the
// same rendered picture, and that every cell holds a character of the converter's sets in valid
// colours.
void ConvertAndCheck(CConverter& converter);

}  // namespace glyphoria
