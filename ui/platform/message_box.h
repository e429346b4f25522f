// Modal message boxes captioned with the application title, as AfxMessageBox shows them.
// Tests replace the box with a recorder that answers for the user.
#pragma once

#include <QString>
#include <functional>

namespace glyphoria {

namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kIconExclamation = 0x30;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

// Shows `text` with an OK button (mb::kOk) or Yes and No (mb::kYesNo) and the exclamation icon;
// returns mb::kIdOk, mb::kIdYes or mb::kIdNo.
int AfxMessageBox(const QString& text, unsigned type = mb::kOk);

// While a hook is installed it is called instead of showing a box, and its answer is returned.
using MessageBoxHook = std::function<int(const QString& text, unsigned type)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace glyphoria
