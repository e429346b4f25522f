// The desktop program's entry point. --help and --version are answered here, before Qt starts,
// so they work without a display; everything else goes to the application.
#include <cstdio>
#include <cstring>

#include "ui/glyphoria_app.h"

namespace glyphoria {

namespace {

constexpr char kUsage[] =
    "Usage: glyphoria [PICTURE]\n"
    "Turn a picture into colour character art for text terminals (desktop program, Simplified\n"
    "Chinese interface). PICTURE is opened at start: BMP, PNG, JPEG, GIF, WebP, TIFF, PBM, PGM\n"
    "or PPM. GO writes the art to ascii.ans and ascii.bmp (see glyphoria(1) for where).\n"
    "\n"
    "  -h, --help       this text\n"
    "  -V, --version    the version\n"
    "\n"
    "Qt's own options work too, such as -platform offscreen or -display :1.\n"
    "For scripts and terminals, see glyphoria-cli --help.\n";

// The answer to --help or --version among the arguments (before a "--"), or null to start.
const char* AnswerBeforeStart(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return nullptr;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return kUsage;
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
            return "glyphoria " GLYPHORIA_VERSION "\n";
        }
    }
    return nullptr;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char* argv[]) {
    using namespace glyphoria;
    if (const char* answer = AnswerBeforeStart(argc, argv)) {
        return std::fputs(answer, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    return RunGlyphoria(argc, argv, nullptr);
}
