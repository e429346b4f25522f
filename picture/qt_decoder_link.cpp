#include "picture/qt_decoder_link.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace glyphoria {

// Where an installation keeps the decoder, relative to its program folder and to its library
// folder (set by the build from the install layout; these are the usual ones).
#ifndef GLYPHORIA_QTDECODE_FROM_BINDIR
#define GLYPHORIA_QTDECODE_FROM_BINDIR "../lib/glyphoria"
#endif
#ifndef GLYPHORIA_QTDECODE_FROM_LIBDIR
#define GLYPHORIA_QTDECODE_FROM_LIBDIR "glyphoria"
#endif

namespace {

namespace fs = std::filesystem;

std::mutex g_decoderMutex;
QtDecodeFunction g_decoder = nullptr;
bool g_searched = false;
std::vector<fs::path> g_searchedFolders;
std::string g_loadError;  // why a decoder file that exists could not be opened

// The file this code was loaded from, and whether it is a library (libglyphoria.so) rather
// than the program itself. An empty path when neither can be told.
struct OwnFile {
    fs::path path;
    bool library = false;
};

OwnFile FindOwnFile() {
    Dl_info info{};
    link_map* object = nullptr;
    std::error_code error;
    if (dladdr1(reinterpret_cast<void*>(&QtDecoder), &info, reinterpret_cast<void**>(&object),
                RTLD_DL_LINKMAP) != 0 &&
        object != nullptr && object->l_name != nullptr && object->l_name[0] != '\0') {
        const fs::path library = fs::canonical(object->l_name, error);
        if (!error) return {library, true};
    }
    const fs::path program = fs::canonical("/proc/self/exe", error);
    return {error ? fs::path() : program, false};
}

// Beside the file (a build tree), then the installation's decoder folder as seen from the
// file's own folder.
std::vector<fs::path> DecoderFolders() {
    const OwnFile own = FindOwnFile();
    if (own.path.empty()) return {};
    const fs::path home = own.path.parent_path();
    const fs::path installed =
        home / (own.library ? GLYPHORIA_QTDECODE_FROM_LIBDIR : GLYPHORIA_QTDECODE_FROM_BINDIR);
    return {home, installed.lexically_normal()};
}

// The library stays loaded for the rest of the process: Qt does not support being unloaded.
QtDecodeFunction OpenLibrary(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return nullptr;
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        g_loadError = reason != nullptr ? reason : path.string() + ": cannot be opened";
        return nullptr;
    }
    void* symbol = dlsym(library, kQtDecodeSymbol);
    if (symbol == nullptr) {
        g_loadError = path.string() + ": no " + kQtDecodeSymbol;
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
    g_searchedFolders = DecoderFolders();
    for (const fs::path& folder : g_searchedFolders) {
        g_decoder = OpenLibrary(folder / kQtDecodeLibrary);
        if (g_decoder != nullptr) break;
    }
    return g_decoder;
}

void SetQtDecoder(QtDecodeFunction decode) {
    const std::lock_guard lock(g_decoderMutex);
    g_decoder = decode;
    g_searched = true;
}

std::string QtDecoderMissing() {
    const std::lock_guard lock(g_decoderMutex);
    if (g_decoder != nullptr || !g_searched) return {};
    if (!g_loadError.empty()) {
        return std::string("the decoder library ") + kQtDecodeLibrary +
               " could not be loaded: " + g_loadError;
    }
    std::string folders;
    for (const fs::path& folder : g_searchedFolders) {
        folders += (folders.empty() ? "" : ", ") + folder.string();
    }
    return std::string("the decoder library ") + kQtDecodeLibrary + " was not found in " +
           (folders.empty() ? "any folder (the program's own file is unknown)" : folders);
}

}  // namespace glyphoria
