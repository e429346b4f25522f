/*
 * Turns failures into values that callers pass up and finally print. A system call's errno gets
 * its code from CodeForErrno and its text from the C library, At fills in a path where none was
 * set, and Message joins path and reason.
 */
#include "io/refusal.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace glyphoria {

Refusal::Refusal(RefusalCode code, std::string reason, std::string path, int error)
    : m_code(code), m_reason(std::move(reason)), m_path(std::move(path)), m_error(error) {}

Refusal Refusal::FromErrno(std::string path, int error) {
    if (error == 0) error = EIO;  // a failure the system gave no reason for
    // The English text whatever the locale, and safe on any thread (strerror is neither).
    const char* text = strerrordesc_np(error);
    // The library gives null for a number it does not know; 9999 would then read "error 9999".
    std::string reason = text != nullptr ? text : "error " + std::to_string(error);
    // An error of 0 has become EIO by now, so it is stored as EIO with the code SystemError.
    return {CodeForErrno(error), std::move(reason), std::move(path), error};
}

Refusal Refusal::At(const std::string& path) const {
    Refusal named = *this;
    if (!Ok() && named.m_path.empty()) named.m_path = path;
    return named;
}

std::string Refusal::Message() const {
    if (Ok()) return {};
    return m_path.empty() ? m_reason : m_path + ": " + m_reason;
}

// EINVAL ends up as SystemError here; OpenRefusal in io/bounded_read.cpp maps it to NotRegularFile
// itself.
RefusalCode CodeForErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return RefusalCode::NotFound;
        case EACCES:
        case EPERM:
            return RefusalCode::Permission;
        case EISDIR:
        case ENXIO:
        case ENODEV:
            return RefusalCode::NotRegularFile;
        case ENOMEM:
            return RefusalCode::NoMemory;
        case EFBIG:
            return RefusalCode::TooLarge;
        default:
            return RefusalCode::SystemError;
    }
}

}  // namespace glyphoria
