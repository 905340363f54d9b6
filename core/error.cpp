/*
 * Words the failures to open, create, read or count a file, with its path passed through FullPath,
 * and returns each as an Error instead of throwing it.
 */
#include "core/error.h"

#include "core/page_loading.h"

namespace lexoscope {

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
    // A final letter, digit or byte from 0x80 up gets the stop; '.' and '!' do not. Without the
    // cast, high bytes would be negative where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace lexoscope
