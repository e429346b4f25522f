// glyphoria-cli-share: prints the manual page or a shell completion script made from the option
// table, to refresh the files in cli/share after an option changes:
//   glyphoria-cli-share man > cli/share/glyphoria-cli.1   (likewise bash, zsh, fish)
#include <cstdio>
#include <string>

#include "cli/man_page.h"
#include "cli/shell_completions.h"

int main(int argc, char** argv) {
    using namespace glyphoria;
    const std::string kind = argc == 2 ? argv[1] : "";
    std::string text;
    if (kind == "man") text = ManPage();
    if (kind == "bash") text = BashCompletion();
    if (kind == "zsh") text = ZshCompletion();
    if (kind == "fish") text = FishCompletion();
    if (text.empty()) {
        std::fprintf(stderr, "usage: glyphoria-cli-share man|bash|zsh|fish\n");
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}
