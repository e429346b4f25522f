// Progress on standard error, only when it is a terminal and the user did not ask for quiet: the
// engine's band texts as one updating line for a single picture, "[i/n] name" for many, and
// notes such as a shrunk picture's sizes. The line is erased when done, so nothing of it stays
// above the art or a message that follows.
#pragma once

#include <string>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

class ProgressLine {
  public:
    explicit ProgressLine(bool quiet);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the converter's band texts while one picture converts, until StopBands.
    void FollowBands(Converter& converter);
    void StopBands();
    // Shows "[index/count] name".
    void ShowPicture(int index, int count, const std::string& name);
    // Shows `text` on the line (as long as nothing replaces it).
    void Show(const std::string& text);
    // Erases the line, so that the art, a message or the prompt starts where it stood.
    void Finish();

  private:
    bool m_enabled;
    bool m_open = false;
    Converter* m_following = nullptr;
};

}  // namespace glyphoria
