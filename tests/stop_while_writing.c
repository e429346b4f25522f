// Preloaded into glyphoria-cli by the interrupt test (LD_PRELOAD), never part of a program we
// ship. It makes "the program is writing a file" a state the test can wait for instead of a
// moment it has to guess: before the Nth write into one of the writer's temporary files
// (.glyphoria-XXXXXX), the process stops itself (SIGSTOP), with N taken from
// GLYPHORIA_TEST_STOP_AT_WRITE. Once the test continues it, the writing thread holds still until
// the process has ended, so the end is decided by the signals the test sent and by nothing else;
// should the program not end, the write goes on after a bound and the test sees a finished run.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

static int IsTemporaryFile(int fd) {
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return 0;
    target[length] = '\0';
    const char* slash = strrchr(target, '/');
    return strncmp(slash ? slash + 1 : target, ".glyphoria-", 11) == 0;
}

static void StopAndHoldIfNth(void) {
    static int writes;
    const char* wanted = getenv("GLYPHORIA_TEST_STOP_AT_WRITE");
    if (wanted == NULL || ++writes != atoi(wanted)) return;
    raise(SIGSTOP);
    // Continued: hold this thread for up to a minute while the signal ends the process.
    const struct timespec step = {0, 10 * 1000 * 1000};
    for (int i = 0; i < 6000; ++i) nanosleep(&step, NULL);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static ssize_t (*real_writev)(int, const struct iovec*, int);
    if (real_writev == NULL) *(void**)&real_writev = dlsym(RTLD_NEXT, "writev");
    if (IsTemporaryFile(fd)) StopAndHoldIfNth();
    return real_writev(fd, pieces, count);
}
