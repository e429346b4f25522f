// Included before every unit of the WebAssembly build: what emscripten's C library and its older
// libc++ (Debian's emscripten ships libc++ 14) lack of what the project uses.
#pragma once

#include <memory>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t size) {
    return unique_ptr<T>(new remove_extent_t<T>[size]);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}

}  // namespace std
#endif

// glibc's English, locale-free error texts: musl's strerror is already both.
#include <cstring>
inline const char* strerrordesc_np(int error) {
    return std::strerror(error);
}
