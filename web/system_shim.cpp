// System calls the engine makes that emscripten's C library lacks or gets wrong.
//
// The browser has no processor affinity: the calls the engine's thread budget makes answer as a
// system without them does, and the budget falls back to std::thread's count (one here, where
// the library runs without threads).
//
// Emscripten 3.1.6's preadv reads every piece from the same offset, so the BMP reader's
// positioned reads of many rows would repeat the first: here each piece follows the one before.
#include <sched.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
    errno = ENOSYS;
    return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) {
    return 0;
}

ssize_t preadv(int descriptor, const iovec* pieces, int count, off_t offset) {
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        const ssize_t got =
            pread(descriptor, pieces[i].iov_base, pieces[i].iov_len, offset + total);
        if (got < 0) return total > 0 ? total : got;
        total += got;
        if (static_cast<std::size_t>(got) < pieces[i].iov_len) break;
    }
    return total;
}

}  // extern "C"
