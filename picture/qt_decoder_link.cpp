#include "picture/qt_decoder_link.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::mutex g_decoderMutex;
QtDecodeFunction g_decoder = nullptr;
bool g_searched = false;

std::vector<std::filesystem::path> LibraryCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back(program.parent_path() / kQtDecodeLibrary);
    candidates.push_back(std::filesystem::path(GLYPHORIA_QTDECODE_INSTALL_DIR) / kQtDecodeLibrary);
    return candidates;
}

// The library stays loaded for the rest of the process: Qt does not support being unloaded.
QtDecodeFunction OpenLibrary(const std::filesystem::path& path) {
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    void* symbol = dlsym(library, kQtDecodeSymbol);
    if (symbol == nullptr) {
        dlclose(library);
        return nullptr;
    }
    return reinterpret_cast<QtDecodeFunction>(symbol);
}

}  // namespace

QtDecodeFunction QtDecoder() {
    const std::lock_guard lock(g_decoderMutex);
    if (g_decoder != nullptr || g_searched) return g_decoder;
    g_searched = true;
    for (const auto& candidate : LibraryCandidates()) {
        g_decoder = OpenLibrary(candidate);
        if (g_decoder != nullptr) break;
    }
    return g_decoder;
}

void SetQtDecoder(QtDecodeFunction decode) {
    const std::lock_guard lock(g_decoderMutex);
    g_decoder = decode;
    g_searched = true;
}
