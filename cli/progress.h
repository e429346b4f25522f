// Progress on standard error, only when it is a terminal and the user did not ask for quiet: the
// engine's band texts as one updating line for a single picture, "[i/n] name" for many.
#pragma once

#include <string>

class CConverter;

class ProgressLine {
  public:
    explicit ProgressLine(bool quiet);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the converter's band texts while one picture converts, until StopBands.
    void FollowBands(CConverter& converter);
    void StopBands();
    // Shows "[index/count] name".
    void ShowPicture(int index, int count, const std::string& name);
    // Ends the line so that a message or the prompt starts on a fresh one.
    void Finish();

  private:
    void Show(const std::string& text);

    bool m_enabled;
    bool m_open = false;
    CConverter* m_following = nullptr;
};
