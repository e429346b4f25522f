/*
 * Keeps a single line on standard error that each new text overwrites from the left edge.
 * m_enabled, fixed at construction, decides whether anything is shown, and m_open records whether
 * there is a line to erase.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace glyphoria {

ProgressLine::ProgressLine(bool quiet) : m_enabled(!quiet && ::isatty(STDERR_FILENO) != 0) {}

ProgressLine::~ProgressLine() {
    StopBands();
    // StopBands returns early when no converter is followed, so a line left by ShowPicture is
    // erased here.
    Finish();
}

void ProgressLine::FollowBands(Converter& converter) {
    if (!m_enabled) return;
    // The callback holds this object's address; the converter must live until StopBands detaches
    // it.
    converter.SetProgress([this](const char* text) { Show(text); });
    m_following = &converter;
}

void ProgressLine::StopBands() {
    if (m_following == nullptr) return;
    m_following->SetProgress(nullptr);
    Finish();
    m_following = nullptr;
}

void ProgressLine::ShowPicture(int index, int count, const std::string& name) {
    if (!m_enabled) return;
    std::string text(1, '[');
    text += std::to_string(index) + "/" + std::to_string(count) + "] " + VisibleText(name);
    Show(text);
}

void ProgressLine::Finish() {
    if (!m_open) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    m_open = false;
}

void ProgressLine::Show(const std::string& text) {
    if (!m_enabled) return;
    std::fprintf(stderr, "\r%s\x1b[K", text.c_str());  // \x1b[K clears what a longer text left
    std::fflush(stderr);
    m_open = true;
}

}  // namespace glyphoria
