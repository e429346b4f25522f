#include "shell_completions.h"

#include <string_view>
#include <vector>

#include "cli_options.h"

namespace glyphoria {

namespace {

enum class ValueKind { None, File, Directory, Choices, Free };

// FILE and DIR are tested before the choices, so an option with such a value name completes paths
// even if it also lists choices. A value that fits none of these is Free: the user has to type it.
ValueKind KindOf(const ConversionOption& option) {
    if (option.valueName == nullptr) return ValueKind::None;
    if (std::string_view(option.valueName) == "FILE") return ValueKind::File;
    if (std::string_view(option.valueName) == "DIR") return ValueKind::Directory;
    return option.choices != nullptr ? ValueKind::Choices : ValueKind::Free;
}

// The values of an option's space-separated choice list.
std::vector<std::string> ChoicesOf(const ConversionOption& option) {
    std::vector<std::string> values;
    std::string value;
    for (const char c : std::string_view(option.choices)) {
        if (c != ' ') {
            value += c;
        } else if (!value.empty()) {
            values.push_back(value);
            value.clear();
        }
    }
    if (!value.empty()) values.push_back(value);
    return values;
}

// An option's help on one line, without a trailing ';' or ','. Every other character is kept:
// each script quotes it for its shell.
std::string OneLineHelp(const ConversionOption& option) {
    std::string line(option.help);
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    while (!line.empty() && (line.back() == ';' || line.back() == ',')) line.pop_back();
    return line;
}

// Letters, digits, bytes of UTF-8 characters and the punctuation that bash, zsh and fish all
// read as itself in a word, wherever it stands.
bool IsPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte >= 0x80 ||
           std::string_view("-_.,/+@:").find(c) != std::string_view::npos;
}

bool IsPlainWord(std::string_view word) {
    if (word.empty()) return false;
    for (const char c : word) {
        if (!IsPlain(c)) return false;
    }
    return true;
}

// A word as it is typed on a bash or zsh command line: a backslash before every character that
// is not plain.
std::string BackslashEscaped(std::string_view word) {
    if (word.empty()) return "''";
    std::string escaped;
    for (const char c : word) {
        if (!IsPlain(c)) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Text in single quotes for bash or zsh; a quote inside ends them, is escaped and opens them again.
std::string SingleQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Text in single quotes for fish, where only \ and ' are escaped inside them.
std::string FishQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// "-w|--width" for a bash case pattern.
std::string BashPattern(const ConversionOption& option) {
    std::string pattern = std::string("--") + option.name;
    if (option.shortName != 0) pattern = std::string("-") + option.shortName + "|" + pattern;
    return pattern;
}

// The word list for compgen -W, in single quotes: compgen expands each word of it as the shell
// expands a word of a command, so each is escaped as typed.
std::string BashWordList(const std::vector<std::string>& values) {
    std::string words;
    for (const std::string& value : values) {
        if (!words.empty()) words += ' ';
        words += BackslashEscaped(value);
    }
    return SingleQuoted(words);
}

std::string BashValueCases(std::span<const ConversionOption> options) {
    std::string cases;
    for (const ConversionOption& option : options) {
        const std::string pattern = "        " + BashPattern(option) + ")";
        switch (KindOf(option)) {
            case ValueKind::File:
                cases += pattern + " _glyphoria_cli_paths -f; return ;;\n";
                break;
            case ValueKind::Directory:
                cases += pattern + " _glyphoria_cli_paths -d; return ;;\n";
                break;
            case ValueKind::Choices:
                cases += pattern + " _glyphoria_cli_words " + BashWordList(ChoicesOf(option)) +
                         "; return ;;\n";
                break;
            case ValueKind::Free:
                cases += pattern + " return ;;\n";
                break;
            case ValueKind::None:
                break;
        }
    }
    return cases;
}

std::vector<std::string> AllLongOptions(std::span<const ConversionOption> options) {
    std::vector<std::string> names;
    for (const ConversionOption& option : options) names.push_back(std::string("--") + option.name);
    return names;
}

// _arguments reads an option's description up to the first ']' that has no backslash before
// it, and takes a backslash as escaping the character after it.
std::string ZshDescription(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == ']') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A message or action of _arguments ends at a ':' without a backslash before it; _arguments
// removes the backslash before a ':' and leaves every other one.
std::string ZshColonsEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == ':') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The action "(a b c)": _arguments evaluates the words inside, so each is escaped as typed.
std::string ZshChoicesAction(const std::vector<std::string>& values) {
    std::string words;
    for (const std::string& value : values) {
        if (!words.empty()) words += ' ';
        words += BackslashEscaped(value);
    }
    return ZshColonsEscaped("(" + words + ")");
}

// fish expands the word list of -a as a command line: each value is one word in it.
std::string FishChoices(const std::vector<std::string>& values) {
    std::string words;
    for (const std::string& value : values) {
        if (!words.empty()) words += ' ';
        words += IsPlainWord(value) ? value : FishQuoted(value);
    }
    return FishQuoted(words);
}

}  // namespace

std::string BashCompletion(std::span<const ConversionOption> options) {
    return "# bash completion for glyphoria-cli\n"
           "# Candidates go into COMPREPLY one per line, so names with spaces stay one word,\n"
           "# and a value with characters the shell would read otherwise gets backslashes.\n"
           "# bash breaks words at ':' too (COMP_WORDBREAKS): diffuse:0.5 comes as diffuse, :\n"
           "# and 0.5. Pieces that touch on the line are joined again, and the candidates\n"
           "# lose the part up to the word's last ':', which readline keeps in place.\n"
           "_glyphoria_cli_colon_trim() {\n"
           "    [[ $cur == *:* && $COMP_WORDBREAKS == *:* ]] || return 0\n"
           "    local kept=${cur%\"${cur##*:}\"} i\n"
           "    for i in \"${!COMPREPLY[@]}\"; do\n"
           "        COMPREPLY[i]=${COMPREPLY[i]#\"$kept\"}\n"
           "    done\n"
           "}\n"
           "_glyphoria_cli_paths() {\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t COMPREPLY < <(compgen \"$1\" -- \"$cur\")\n"
           "    _glyphoria_cli_colon_trim\n"
           "}\n"
           "_glyphoria_cli_words() {\n"
           "    local i\n"
           "    mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$cur\")\n"
           "    for i in \"${!COMPREPLY[@]}\"; do\n"
           "        [[ ${COMPREPLY[i]} == *[!A-Za-z0-9_.,/+@:-]* ]] &&\n"
           "            printf -v 'COMPREPLY[i]' %q \"${COMPREPLY[i]}\"\n"
           "    done\n"
           "    _glyphoria_cli_colon_trim\n"
           "}\n"
           "_glyphoria_cli() {\n"
           "    local i=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    local before=${COMP_LINE:0:COMP_POINT}\n"
           "    if [[ $before == *\"$cur\" ]]; then\n"
           "        before=${before%\"$cur\"}\n"
           "        while ((i > 1)) && [[ $cur == :* || ${COMP_WORDS[i-1]} == *: ]] &&\n"
           "            [[ $before == *\"${COMP_WORDS[i-1]}\" ]]; do\n"
           "            ((i--))\n"
           "            cur=${COMP_WORDS[i]}$cur\n"
           "            before=${before%\"${COMP_WORDS[i]}\"}\n"
           "        done\n"
           "    fi\n"
           "    local prev=${COMP_WORDS[i-1]}\n"
           "    case $prev in\n" +
           BashValueCases(options) +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        _glyphoria_cli_words " +
           BashWordList(AllLongOptions(options)) +
           "\n"
           "    else\n"
           "        _glyphoria_cli_paths -f\n"
           "    fi\n"
           "}\n"
           "complete -F _glyphoria_cli glyphoria-cli\n";
}

std::string ZshCompletion(std::span<const ConversionOption> options) {
    std::string script =
        "#compdef glyphoria-cli\n# zsh completion for glyphoria-cli\n_arguments -s -S \\\n";
    for (const ConversionOption& option : options) {
        std::string help(1, '[');
        help += ZshDescription(OneLineHelp(option)) + "]";
        std::string value;
        switch (KindOf(option)) {
            case ValueKind::File:
                value = ":file:_files";
                break;
            case ValueKind::Directory:
                value = ":directory:_files -/";
                break;
            case ValueKind::Choices:
                value = ":value:" + ZshChoicesAction(ChoicesOf(option));
                break;
            case ValueKind::Free:
                value = ":" + ZshColonsEscaped(option.valueName) + ": ";
                break;
            case ValueKind::None:
                break;
        }
        const std::string name = std::string("--") + option.name;
        if (option.shortName != 0) {
            const std::string shortName = std::string("-") + option.shortName;
            script += "    '(" + shortName + " " + name + ")'{" + shortName + "," + name + "}" +
                      SingleQuoted(help + value) + " \\\n";
        } else {
            script += "    " + SingleQuoted(name + help + value) + " \\\n";
        }
    }
    return script + "    '*:picture:_files'\n";
}

std::string FishCompletion(std::span<const ConversionOption> options) {
    std::string script = "# fish completion for glyphoria-cli\n";
    for (const ConversionOption& option : options) {
        script += "complete -c glyphoria-cli";
        if (option.shortName != 0) script += std::string(" -s ") + option.shortName;
        script += std::string(" -l ") + option.name;
        switch (KindOf(option)) {
            case ValueKind::File:
                script += " -r -F";
                break;
            case ValueKind::Directory:
                script += " -r -f -a '(__fish_complete_directories)'";
                break;
            case ValueKind::Choices:
                script += " -r -f -a " + FishChoices(ChoicesOf(option));
                break;
            case ValueKind::Free:
                script += " -r -f";
                break;
            case ValueKind::None:
                break;
        }
        script += " -d " + FishQuoted(OneLineHelp(option)) + "\n";
    }
    return script;
}

std::string BashCompletion() {
    return BashCompletion(CliOptionTable());
}

std::string ZshCompletion() {
    return ZshCompletion(CliOptionTable());
}

std::string FishCompletion() {
    return FishCompletion(CliOptionTable());
}

}  // namespace glyphoria
