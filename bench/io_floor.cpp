// glyphoria_io_floor: the least a conversion must do, as a yardstick for the whole process. It
// reads a picture file whole and writes two files the way glyphoria-cli writes ascii.ans and
// ascii.bmp (each beside its target and renamed over it): the picture's bytes as the second
// file, and a text of the given size as the first. Linked wholly static, it starts as fast as a
// program can.
//
//   glyphoria_io_floor PICTURE TEXT_BYTES TEXT_OUT PICTURE_OUT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "io/atomic_file.h"

namespace glyphoria {
namespace {

bool ReadWhole(const char* path, std::unique_ptr<char[]>& bytes, std::size_t& size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (read) {
        size = static_cast<std::size_t>(status.st_size);
        bytes.reset(new char[size]);  // not zeroed: every byte is read over
        read = pread(fd, bytes.get(), size, 0) == static_cast<ssize_t>(size);
    }
    close(fd);
    return read;
}

bool WriteReplacing(const char* path, const char* data, std::size_t size) {
    AtomicFileWriter writer(path);
    if (!writer.Open()) return false;
    writer.Write(data, size);
    return writer.Commit().Ok();
}

int Run(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: glyphoria_io_floor PICTURE TEXT_BYTES TEXT_OUT PICTURE_OUT\n");
        return 2;
    }
    std::unique_ptr<char[]> picture;
    std::size_t pictureSize = 0;
    if (!ReadWhole(argv[1], picture, pictureSize)) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string text(std::strtoul(argv[2], nullptr, 10), 'x');
    if (!WriteReplacing(argv[3], text.data(), text.size()) ||
        !WriteReplacing(argv[4], picture.get(), pictureSize)) {
        std::perror("write");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace glyphoria

int main(int argc, char** argv) {
    return glyphoria::Run(argc, argv);
}
