// glyphoria-cli-share: prints the manual page, a shell completion script or the C header's option
// list, made from the option table; scripts/refresh-generated.sh puts them in place after an
// option changes:
//   glyphoria-cli-share man > cli/share/glyphoria-cli.1   (likewise bash, zsh, fish)
//   glyphoria-cli-share c-options                         (the lines of glyphoria.h's list)
#include <cstdio>
#include <string>

#include "glyphoria/glyphoria.hpp"
#include "man_page.h"
#include "shell_completions.h"

namespace {

// The conversion options as "name VALUE" (a switch by its name alone), separated by commas, in
// comment lines of at most 100 columns.
std::string COptionList() {
    std::string text, line = " *  ";
    const auto& options = glyphoria::ConversionOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::string entry = options[i].name;
        if (options[i].valueName != nullptr) entry += std::string(" ") + options[i].valueName;
        if (i + 1 < options.size()) entry += ',';
        if (line.size() + 1 + entry.size() > 100) {
            text += line + "\n";
            line = " *  ";
        }
        line += " " + entry;
    }
    return text + line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glyphoria;
    const std::string kind = argc == 2 ? argv[1] : "";
    std::string text;
    if (kind == "man") text = ManPage();
    if (kind == "bash") text = BashCompletion();
    if (kind == "zsh") text = ZshCompletion();
    if (kind == "fish") text = FishCompletion();
    if (kind == "c-options") text = COptionList();
    if (text.empty()) {
        std::fprintf(stderr, "usage: glyphoria-cli-share man|bash|zsh|fish|c-options\n");
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}
