#include "cli/picture_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "cli/cli_options.h"
#include "cli/memory_hints.h"
#include "library/visible_text.h"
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
    // The loader tries the engine's reader first too, so this gives the same picture. The
    // converter holds no picture yet and a refusal ends the program, so nothing in its raster
    // needs keeping: rows are read straight into it.
    if (path != kStandardStream && converter.LoadPicture(path)) {
        return true;
    }
    PrepareHeapForPicture();
    return LoadPictureResult(converter, path, DecodePictureInput(path), showFit);
}

namespace {

// Pictures decoding beyond the one being taken: one per further core, so that while the program
// waits for a picture every core decodes one.
std::size_t DecodesAhead() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores - 1 : 1;
}

}  // namespace

PicturePrefetcher::PicturePrefetcher(const std::vector<std::string>& paths)
    : m_paths(paths), m_decodesAhead(DecodesAhead()) {}

PicturePrefetcher::~PicturePrefetcher() {
    for (auto& decode : m_pending) {
        if (decode.valid()) decode.wait();
    }
}

void PicturePrefetcher::StartNextDecode() {
    const std::string& path = m_paths[m_started++];
    // A decode that cannot get a thread runs when its result is wanted instead.
    try {
        m_pending.push_back(std::async(std::launch::async, DecodePictureInput, path));
    } catch (const std::system_error&) {
        m_pending.push_back(std::async(std::launch::deferred, DecodePictureInput, path));
    }
}

PictureResult PicturePrefetcher::Take(std::size_t i) {
    while (m_started < m_paths.size() && m_started <= i + m_decodesAhead) StartNextDecode();
    PictureResult result = m_pending.front().get();
    m_pending.pop_front();
    return result;
}
