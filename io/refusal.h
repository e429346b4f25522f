// Why something was refused: the one value that the engine, io and picture code return wherever
// they refuse a file, a picture or a write. It carries a code (what kind of refusal, for a
// program's decisions), the path it concerns, the system's error number when a system call
// failed, and an English text saying what exactly was wrong ("pixel data ends early"); Message
// joins them for a person ("PATH: reason").
//
// A default Refusal refuses nothing: functions return it when they succeed. It tests true then
// (like std::optional holding a value), so `if (!writer.Commit())` reads "if not committed".
#pragma once

#include <string>

namespace glyphoria {

enum class RefusalCode {
    None,            // nothing refused
    NotFound,        // no such file or folder
    Permission,      // the system does not allow it
    NotRegularFile,  // a folder, FIFO, device or socket where a file was needed
    NotAPicture,     // the bytes are no picture of any kind known here
    Damaged,         // a picture whose data is broken or ends early
    Unsupported,     // a picture of a kind or form that cannot be read here
    TooLarge,        // beyond a limit: pixels, memory, bytes
    NoMemory,        // the system could not give memory within the limits
    NoSuchFrame,     // a frame beyond the picture's last one was asked for
    SystemError,     // any other failed system call (see Error)
};

class [[nodiscard]] Refusal {
  public:
    Refusal() = default;
    Refusal(RefusalCode code, std::string reason, std::string path = {}, int error = 0);

    // The refusal of a system call on `path` that failed with `error` (errno): the code follows
    // the error, the reason is the system's text.
    static Refusal FromErrno(std::string path, int error);

    bool Ok() const { return m_code == RefusalCode::None; }
    explicit operator bool() const { return Ok(); }

    RefusalCode Code() const { return m_code; }
    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }
    const std::string& Reason() const { return m_reason; }

    // The same refusal naming `path`, unless it names one already (the innermost name is the
    // most exact). A success stays a success.
    Refusal At(const std::string& path) const;

    // "PATH: reason", or the reason alone when no path is named; empty for a success.
    std::string Message() const;

  private:
    RefusalCode m_code = RefusalCode::None;
    std::string m_reason;
    std::string m_path;
    int m_error = 0;
};

// The code a failed system call's errno stands for.
RefusalCode CodeForErrno(int error);

}  // namespace glyphoria
