/*
 * Builds the texts of user-visible failures and returns them as Error objects for the caller to
 * throw. The file errors, and the memory errors that name a file, make the path absolute through
 * FullPath.
 */
#include "core/text/error.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lexoscope {

// Only prefixes the working directory: "..", links and missing files are left as they are.
std::string FullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::string directory(4096, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        // ERANGE means the buffer is too small, so it doubles; other failures give back the path
        // unchanged.
        if (errno != ERANGE) {
            return path;
        }
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory + path;
}

namespace {

Error FileError(const char* action, const std::string& path, const std::string& reason) {
    return Error(std::string("Cannot ") + action + " file \"" + FullPath(path) + "\". " + reason);
}

}  // namespace

Error CannotOpenFile(const std::string& path, const std::string& reason) {
    return FileError("open", path, reason);
}

Error CannotCreateFile(const std::string& path, const std::string& reason) {
    return FileError("create", path, reason);
}

Error NotEnoughMemoryTo(const std::string& task) {
    return Error("Not enough memory to " + task);
}

Error NotEnoughMemoryToRead(const std::string& path) {
    return NotEnoughMemoryTo("read the file \"" + FullPath(path) + "\"");
}

Error NotEnoughMemoryToCount(const std::string& path) {
    return NotEnoughMemoryTo("count the words of the file \"" + FullPath(path) + "\"");
}

std::string WithFullStop(const std::string& message) {
    // In ASCII order "?" (0x3F) gains a full stop while "!" and ")" do not; the cast makes bytes
    // above 0x7F gain one too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace lexoscope
