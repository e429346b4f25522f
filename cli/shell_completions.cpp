/*
 * Writes the completion scripts for bash, zsh and fish from the one option table. KindOf sorts
 * each option by the value it takes, and each generator turns that kind into its shell's own way
 * of offering files, directories, fixed words or nothing. ShortHelp supplies the descriptions for
 * zsh and fish; the bash script shows none. The texts are pasted into quoted shell strings, so
 * names, value names and choices in the table must not contain quotes.
 */
#include "cli/shell_completions.h"

#include <string_view>

#include "cli/cli_options.h"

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

// "-w|--width" for a bash case pattern.
std::string BashPattern(const ConversionOption& option) {
    std::string pattern = std::string("--") + option.name;
    if (option.shortName != 0) pattern = std::string("-") + option.shortName + "|" + pattern;
    return pattern;
}

// An option's help on one line, without the characters that would end the quoted description
// or its brackets, and without a trailing ';' or ','.
std::string ShortHelp(const ConversionOption& option) {
    // For example, "a: [b]," and "c;" on two lines become "a b, c": the inner comma stays, the
    // line break turns into a space and the final semicolon goes.
    std::string plain;
    for (const char c : std::string(option.help)) {
        if (c == '\n') {
            plain += ' ';
        } else if (c != '\'' && c != '"' && c != '[' && c != ']' && c != ':' && c != '\\') {
            plain += c;
        }
    }
    while (!plain.empty() && (plain.back() == ';' || plain.back() == ',')) plain.pop_back();
    return plain;
}

// Makes the branches that look at the word before the cursor. Each one returns, so that a value is
// not completed as an option or a picture. A Free option named -w and --width gives "-w|--width)
// return ;;", which offers nothing.
std::string BashValueCases() {
    std::string cases;
    for (const ConversionOption& option : CliOptionTable()) {
        const std::string pattern = "        " + BashPattern(option) + ")";
        switch (KindOf(option)) {
            case ValueKind::File:
                cases += pattern + " _glyphoria_cli_paths -f; return ;;\n";
                break;
            case ValueKind::Directory:
                cases += pattern + " _glyphoria_cli_paths -d; return ;;\n";
                break;
            case ValueKind::Choices:
                // The choices are one string of words separated by spaces, a form that the word
                // lists of all three shells accept as it is.
                cases += pattern + " _glyphoria_cli_words \"" + option.choices + "\"; return ;;\n";
                break;
            case ValueKind::Free:
                cases += pattern + " return ;;\n";
                break;
            case ValueKind::None:
                // No branch: the word after such an option is completed like any other.
                break;
        }
    }
    return cases;
}

std::string AllLongOptions() {
    std::string words;
    for (const ConversionOption& option : CliOptionTable()) {
        if (!words.empty()) words += ' ';
        words += std::string("--") + option.name;
    }
    return words;
}

}  // namespace

// The script first tests the previous word against the value cases. Only if none of them returns
// does it look at the current word: a leading dash offers the long options, anything else offers
// files.
std::string BashCompletion() {
    return "# bash completion for glyphoria-cli\n"
           "# Candidates go into COMPREPLY one per line, so names with spaces stay one word.\n"
           "_glyphoria_cli_paths() {\n"
           "    compopt -o filenames 2>/dev/null\n"
           "    mapfile -t COMPREPLY < <(compgen \"$1\" -- \"$cur\")\n"
           "}\n"
           "_glyphoria_cli_words() {\n"
           "    mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$cur\")\n"
           "}\n"
           "_glyphoria_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    case $prev in\n" +
           BashValueCases() +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        _glyphoria_cli_words \"" +
           AllLongOptions() +
           "\"\n"
           "    else\n"
           "        _glyphoria_cli_paths -f\n"
           "    fi\n"
           "}\n"
           "complete -F _glyphoria_cli glyphoria-cli\n";
}

std::string ZshCompletion() {
    std::string script =
        "#compdef glyphoria-cli\n# zsh completion for glyphoria-cli\n_arguments -s -S \\\n";
    // Each option becomes one quoted argument of _arguments, continued by a backslash. The last
    // line, for the pictures, has none and so ends the command.
    for (const ConversionOption& option : CliOptionTable()) {
        std::string help(1, '[');
        help += ShortHelp(option) + "]";
        std::string value;
        switch (KindOf(option)) {
            case ValueKind::File:
                value = ":file:_files";
                break;
            case ValueKind::Directory:
                value = ":directory:_files -/";
                break;
            case ValueKind::Choices:
                value = std::string(":value:(") + option.choices + ")";
                break;
            case ValueKind::Free:
                // The single space as the action makes zsh show the value's name without offering
                // matches.
                value = std::string(":") + option.valueName + ": ";
                break;
            case ValueKind::None:
                break;
        }
        const std::string name = std::string("--") + option.name;
        if (option.shortName != 0) {
            const std::string shortName = std::string("-") + option.shortName;
            // The braces stand outside the quotes so that zsh expands them into two
            // specifications, one for each spelling: '(-w --width)'{-w,--width}'[help]'. The list
            // in parentheses stops offering either spelling once one has been used.
            script += "    '(" + shortName + " " + name + ")'{" + shortName + "," + name + "}'" +
                      help + value + "' \\\n";
        } else {
            script += "    '" + name + help + value + "' \\\n";
        }
    }
    return script + "    '*:picture:_files'\n";
}

std::string FishCompletion() {
    std::string script = "# fish completion for glyphoria-cli\n";
    for (const ConversionOption& option : CliOptionTable()) {
        script += "complete -c glyphoria-cli";
        if (option.shortName != 0) script += std::string(" -s ") + option.shortName;
        script += std::string(" -l ") + option.name;
        // In fish -r says that a value must follow, -F offers files, -f keeps files out and -a
        // lists the candidates. An option without a value adds none of these, and no line turns
        // files off for the whole command, so pictures are still completed.
        switch (KindOf(option)) {
            case ValueKind::File:
                script += " -r -F";
                break;
            case ValueKind::Directory:
                // Quoted, so that fish runs the substitution when completing and not when it loads
                // the script.
                script += " -r -f -a '(__fish_complete_directories)'";
                break;
            case ValueKind::Choices:
                script += std::string(" -r -f -a '") + option.choices + "'";
                break;
            case ValueKind::Free:
                script += " -r -f";
                break;
            case ValueKind::None:
                break;
        }
        script += " -d '" + ShortHelp(option) + "'\n";
    }
    return script;
}

}  // namespace glyphoria
