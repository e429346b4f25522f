// The desktop program's entry point.
#include "ui/glyphoria_app.h"

int main(int argc, char* argv[]) {
    return RunGlyphoria(argc, argv, nullptr);
}
