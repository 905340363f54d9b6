/*
 * Reads a regular file into memory under a size limit, checking type and size on the descriptor it
 * reads from, so that the checks and the data concern the same file. The limit is tested against
 * the reported size first and again as the bytes arrive.
 */
#include "core/reading/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/error.h"

namespace lexoscope {

namespace {

// Owns an open descriptor and closes it on every way out of ReadRegularFile, thrown errors
// included. Copying is deleted because two owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open leaves a negative number here, and there is nothing to close.
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string ReadRegularFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO without a writer returns at once;
    // the type is checked on the open file, not on a name that may change.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        throw CannotOpenFile(path, std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) {
        throw CannotOpenFile(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw CannotOpenFile(path, "Not a regular file");
    }
    // A limit of whole mebibytes is shown as such: 64 << 20 gives "64 MiB", while 1000 gives "1000
    // bytes".
    const std::string tooLarge =
        "Larger than " + (limit % (std::size_t{1} << 20) == 0 ? std::to_string(limit >> 20) + " MiB"
                                                              : std::to_string(limit) + " bytes");
    // Refused before memory is reserved for it.
    if (static_cast<std::size_t>(status.st_size) > limit) {
        throw CannotOpenFile(path, tooLarge);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t count = read(file.Get(), chunk, sizeof chunk);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw CannotOpenFile(path, std::strerror(errno));
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(count) > limit) {
            throw CannotOpenFile(path, tooLarge);
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    return bytes;
}

}  // namespace lexoscope
