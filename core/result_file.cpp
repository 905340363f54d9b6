#include "core/result_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "core/page_loading.h"

namespace lexoscope {

namespace {

constexpr char kTemporaryPrefix[] = ".~lexoscope.";
constexpr int kMaxLinks = 40;  // as the system's own limit on link chains

[[noreturn]] void WriteFailed(const std::string& path, int error) {
    throw Error("Stream write error. " + std::string(std::strerror(error)) + ": \"" +
                FullPath(path) + "\"");
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links ends at when its end does not exist yet;
// the path itself when it is no link.
std::string FollowDanglingLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return current;
        }
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    return current;  // the open reports the loop
}

// Writes all bytes; 0 or the error number.
int WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return EIO;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Removes the temporaries of this target left by processes that have ended.
void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;  // the creation below reports what is wrong with the folder
    }
    const std::string suffix = "." + fileName;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(suffix)) {
            continue;
        }
        const std::string_view digits =
            name.substr(sizeof kTemporaryPrefix - 1,
                        name.size() - suffix.size() - (sizeof kTemporaryPrefix - 1));
        long processId = 0;
        bool number = !digits.empty() && digits.size() < 10;
        for (char c : digits) {
            number = number && c >= '0' && c <= '9';
            processId = processId * 10 + (c - '0');
        }
        if (number && name == ResultTemporaryName(fileName, processId) &&
            (processId == getpid() ||
             (kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH))) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

}  // namespace

std::string ResultFileBytes(const ResultTable& table) {
    std::string bytes;
    for (const ResultRow& row : table.Rows()) {
        bytes += row.key;
        bytes += '=';
        bytes += row.value;
        bytes += "\r\n";
    }
    return bytes;
}

std::string ResultTemporaryName(const std::string& fileName, long processId) {
    return kTemporaryPrefix + std::to_string(processId) + "." + fileName;
}

ResultFileWriter::ResultFileWriter(const std::string& path, std::string bytes)
    : path_(path), target_(path), bytes_(std::move(bytes)) {
    struct stat status {};
    const bool exists = stat(path_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        throw CannotCreateFile(path_, std::strerror(errno));
    }
    if (exists && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
        // Opened by its name at commit, as the shell would (/dev/stdout names
        // whatever the output is); renaming would replace the device.
        return;
    }
    if (!exists) {
        target_ = FollowDanglingLinks(path_);
    } else if (char* real = realpath(path_.c_str(), nullptr)) {
        // The temporary file goes beside the file that a link names.
        target_ = real;
        std::free(real);
    }
    if (exists && !S_ISREG(status.st_mode)) {
        throw CannotCreateFile(path_, "Not a regular file, character device or FIFO");
    }
    // Root may write anything, but a file without write permission is meant
    // to be kept.
    if (exists && ((status.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0)) {
        throw CannotCreateFile(path_, std::strerror(EACCES));
    }

    const std::string folder = FolderOf(target_);
    const std::string name = NameOf(target_);
    RemoveStaleTemporaries(folder, name);
    temporary_ = folder + "/" + ResultTemporaryName(name, getpid());
    // A new file gets the mode a file created in place would (the kernel
    // applies the umask); a replacement starts private and takes the old
    // file's mode below.
    const int fd =
        open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        throw CannotCreateFile(path_, std::strerror(error));
    }
    int error = WriteAll(fd, bytes_);
    if (error == 0 && exists) {
        // The owner first: changing it clears set-id bits, which the mode restores.
        if (fchown(fd, status.st_uid, status.st_gid) != 0 && geteuid() == 0) {
            error = errno;
        }
        if (error == 0 && fchmod(fd, status.st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    bytes_.clear();
    if (error != 0) {
        unlink(temporary_.c_str());
        temporary_.clear();
        WriteFailed(path_, error);
    }
}

ResultFileWriter::~ResultFileWriter() {
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
    }
}

void ResultFileWriter::Commit() {
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            throw CannotCreateFile(path_, std::strerror(errno));
        }
        temporary_.clear();
        return;
    }
    // A device or FIFO: opened as the shell opens it for ">".
    const int fd = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw CannotCreateFile(path_, std::strerror(errno));
    }
    int error = WriteAll(fd, bytes_);
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        WriteFailed(path_, error);
    }
}

void SaveResultFile(const std::string& path, const ResultTable& table) {
    ResultFileWriter writer(path, ResultFileBytes(table));
    writer.Commit();
}

}  // namespace lexoscope
