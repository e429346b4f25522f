// Preloaded into glyphoria-cli by the interrupt test (LD_PRELOAD), never part of a program we
// ship. It makes "the program is writing a file" a state the test can wait for instead of a
// moment it has to guess: before the Nth write into one of the writer's temporary files
// (.glyphoria-XXXXXX), the process stops itself (SIGSTOP), with N taken from
// GLYPHORIA_TEST_STOP_AT_WRITE. Once the test continues it, the writing thread holds still until
// the process has ended, so the end is decided by the signals the test sent and by nothing else.
//
// With GLYPHORIA_TEST_STOP_AFTER_RENAME=N it stops instead right after the Nth rename of a
// temporary file over its target, where the next target is not replaced yet. Once continued, it
// waits until the ending signal the test sent is no longer pending for the process (the
// program's signal thread has taken it) and only then lets the renames go on: a program that
// acted on the signal between the renames would leave the targets of one run beside another's.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

static int IsTemporaryName(const char* path) {
    const char* slash = strrchr(path, '/');
    return strncmp(slash ? slash + 1 : path, ".glyphoria-", 11) == 0;
}

static int IsTemporaryFile(int fd) {
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return 0;
    target[length] = '\0';
    return IsTemporaryName(target);
}

// Whether any signal is pending for the whole process (ShdPnd in /proc/self/status).
static int SignalPendingForProcess(void) {
    FILE* status = fopen("/proc/self/status", "r");
    if (status == NULL) return 0;
    char line[256];
    int pending = 0;
    while (fgets(line, sizeof line, status) != NULL) {
        if (strncmp(line, "ShdPnd:", 7) == 0) pending = strtoull(line + 7, NULL, 16) != 0;
    }
    fclose(status);
    return pending;
}

int rename(const char* from, const char* to) {
    static int (*real_rename)(const char*, const char*);
    static int renames;
    if (real_rename == NULL) *(void**)&real_rename = dlsym(RTLD_NEXT, "rename");
    const int result = real_rename(from, to);
    const char* wanted = getenv("GLYPHORIA_TEST_STOP_AFTER_RENAME");
    if (result == 0 && wanted != NULL && IsTemporaryName(from) && ++renames == atoi(wanted)) {
        raise(SIGSTOP);
        while (SignalPendingForProcess()) sched_yield();
    }
    return result;
}

static void StopAndHoldIfNth(void) {
    static int writes;
    const char* wanted = getenv("GLYPHORIA_TEST_STOP_AT_WRITE");
    if (wanted == NULL || ++writes != atoi(wanted)) return;
    raise(SIGSTOP);
    // Continued: this thread waits for nothing but the end of the process, which only the
    // signal the test sent can bring (the program blocks its ending signals in this thread, so
    // pause never returns for them). A program that ignored the signal would hang here and the
    // test would fail at its time-out, never pass by chance.
    for (;;) pause();
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static ssize_t (*real_writev)(int, const struct iovec*, int);
    if (real_writev == NULL) *(void**)&real_writev = dlsym(RTLD_NEXT, "writev");
    if (IsTemporaryFile(fd)) StopAndHoldIfNth();
    return real_writev(fd, pieces, count);
}
