#include "core/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "core/page_loading.h"

namespace lexoscope {

std::string ResultFileBytes(const Page3List& table) {
    std::string bytes;
    for (const ResultRow& row : table.Rows()) {
        bytes += row.key;
        bytes += '=';
        bytes += row.value;
        bytes += "\r\n";
    }
    return bytes;
}

void SaveResultFile(const std::string& path, const Page3List& table) {
    // Written beside the target and renamed over it, so a failure never
    // leaves a half-written file in place of the old one.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        throw Error("Cannot create file \"" + FullPath(path) + "\". " + std::strerror(errno));
    }
    const std::string bytes = ResultFileBytes(table);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    const bool complete = written == bytes.size() && fsync(fd) == 0;
    const mode_t umaskBits = umask(0);
    umask(umaskBits);
    fchmod(fd, 0666 & ~umaskBits);  // as a file created in place would be
    if (close(fd) != 0 || !complete) {
        unlink(temporary.c_str());
        throw Error("Stream write error");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        throw Error("Cannot create file \"" + FullPath(path) + "\". " + std::strerror(error));
    }
}

}  // namespace lexoscope
