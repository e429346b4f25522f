#include "cli/picture_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "cli/cli_options.h"
#include "cli/memory_hints.h"
#include "cli/visible_text.h"
#include "res/ui/ui_texts.h"

namespace {

// All of standard input, or nothing when it cannot be read or exceeds the limit.
bool ReadStandardInput(std::vector<std::uint8_t>& bytes) {
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxPictureInputBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

}  // namespace

PictureResult DecodePictureInput(const std::string& path) {
    if (path != kStandardStream) return DecodePictureFile(path);
    std::vector<std::uint8_t> bytes;
    // Unreadable or beyond the limit: refused like a picture the loader cannot take.
    if (!ReadStandardInput(bytes)) return {std::nullopt, PictureRefusal::Damaged};
    return DecodePictureBytes(bytes);
}

bool LoadPictureResult(CConverter& converter, const std::string& path, const PictureResult& result,
                       bool showFit) {
    if (!result.picture || !LoadDecodedPicture(converter, *result.picture)) {
        std::fprintf(stderr, "%s\nglyphoria-cli: %s: %s\n", texts::kLoadFailed,
                     VisibleText(path).c_str(), RefusalReason(result.refusal));
        return false;
    }
    const std::string fit = FitDescription(*result.picture);
    if (showFit && !fit.empty()) std::fprintf(stderr, "%s\n", fit.c_str());
    return true;
}

bool LoadPictureInput(CConverter& converter, const std::string& path, bool showFit) {
    // The loader tries the engine's reader first too, so this gives the same picture.
    if (path != kStandardStream && converter.LoadPicture(path)) return true;
    PrepareHeapForPicture();
    return LoadPictureResult(converter, path, DecodePictureInput(path), showFit);
}

PicturePrefetcher::PicturePrefetcher(const std::vector<std::string>& paths) : m_paths(paths) {}

PicturePrefetcher::~PicturePrefetcher() {
    if (m_next.valid()) m_next.wait();
}

PictureResult PicturePrefetcher::Take(std::size_t i) {
    PictureResult result = m_next.valid() ? m_next.get() : DecodePictureInput(m_paths[i]);
    if (i + 1 < m_paths.size()) {
        // A decode that cannot get a thread runs when its result is wanted instead.
        try {
            m_next = std::async(std::launch::async, DecodePictureInput, m_paths[i + 1]);
        } catch (const std::system_error&) {
            m_next = std::async(std::launch::deferred, DecodePictureInput, m_paths[i + 1]);
        }
    }
    return result;
}
