#include "core/reading/result_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/reading/page_loading.h"
#include "core/text/error.h"

namespace lexoscope {

namespace {

constexpr char kTemporaryPrefix[] = ".~lexoscope.";
constexpr int kMaxLinks = 40;  // as the system's own limit on link chains

// The temporary file a signal handler removes before the process ends: one
// at a time, the path written before the flag is set.
char gSignalTemporary[PATH_MAX];
std::atomic<bool> gSignalTemporarySet{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

extern "C" void RemoveTemporaryAndEnd(int signal) {
    const int savedErrno = errno;
    if (gSignalTemporarySet.load()) {
        unlink(gSignalTemporary);
    }
    // SA_RESETHAND restored the default action: the signal ends the process
    // as it would have without this handler.
    raise(signal);
    errno = savedErrno;
}

// Whether the path was taken: false when another temporary holds the place
// or the path is too long to keep.
bool KeepForSignals(const std::string& path) {
    if (gSignalTemporarySet.load() || path.size() >= sizeof gSignalTemporary) {
        return false;
    }
    std::memcpy(gSignalTemporary, path.c_str(), path.size() + 1);
    gSignalTemporarySet.store(true);
    return true;
}

void ForgetForSignals() {
    gSignalTemporarySet.store(false);
}

// Stands for the target's name in the temporary's name, so that a target
// name of any allowed length leaves room for the rest.
std::string NameTag(const std::string& fileName) {
    std::uint64_t hash = 14695981039346656037ULL;  // 64-bit FNV-1a
    for (const char c : fileName) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
    return tag;
}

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
    std::string suffix(1, '.');
    suffix += NameTag(fileName);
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
    return kTemporaryPrefix + std::to_string(processId) + "." + NameTag(fileName);
}

void RemoveResultTemporaryOnSignals() {
    for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;  // ignored from the start, as under nohup: stays so
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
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
    // Kept before the file exists, so that no moment leaves it unknown.
    keptForSignals_ = KeepForSignals(temporary_);
    // A new file gets the mode a file created in place would (the kernel
    // applies the umask); a replacement starts private and takes the old
    // file's mode below.
    const int fd =
        open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        Forget();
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
        Forget();
        WriteFailed(path_, error);
    }
}

ResultFileWriter::~ResultFileWriter() {
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        Forget();
    }
}

void ResultFileWriter::Forget() {
    // After the file is gone or renamed: a signal in between finds no file.
    if (keptForSignals_) {
        ForgetForSignals();
        keptForSignals_ = false;
    }
    temporary_.clear();
}

void ResultFileWriter::Commit() {
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            throw CannotCreateFile(path_, std::strerror(errno));
        }
        Forget();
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
