// Types into an interactive program (a shell) on a pseudo-terminal, as someone at a terminal
// would, and collects what it shows in answer.
#pragma once

#include <string>
#include <vector>

namespace glyphoria {

// Keys to type once the terminal shows `awaited` (a prompt that only the line they are typed on
// has), so that nothing is typed before the program reads the terminal as it does for a person.
struct Keystrokes {
    std::string awaited;
    std::string keys;
};

struct TerminalTyping {
    std::vector<std::string> args;         // the program and its arguments, never through a shell
    std::vector<std::string> environment;  // NAME=value, all the program gets
    std::string workingDirectory;          // empty: the caller's
    std::vector<Keystrokes> steps;         // in order; the last should end the program
    int columns = 1000;                    // wide, so that no listing is cut or wrapped
};

struct TerminalSession {
    // What the terminal showed from each step's awaited text up to the next step's.
    std::vector<std::string> screens;
    bool ended = false;  // the program ended (rather than being stopped after a long wait)
    std::string all;     // everything it showed
};

// Starts the program on a new terminal and types each step's keys once its awaited text has
// been shown (after the previous step's). Waits for the program to end after the last step; a
// program that stops answering is stopped after a minute, so that a fault shows as a failure
// with what it showed rather than as a hang.
TerminalSession TypeAtTerminal(const TerminalTyping& typing);

}  // namespace glyphoria
