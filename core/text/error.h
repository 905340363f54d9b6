#pragma once

#include <stdexcept>
#include <string>

namespace lexoscope {

// The one error type of the core. Its message is the text the user sees,
// exactly as the desktop program's error box and the command line show it.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The error box appends a full stop when the message's last character comes
// after "." in code order; the command line prints the same text.
std::string WithFullStop(const std::string& message);

// "Cannot open file "<full path>". <reason>" and "Cannot create file ...":
// the errors of reading and of saving a file, the path made absolute.
Error CannotOpenFile(const std::string& path, const std::string& reason);
Error CannotCreateFile(const std::string& path, const std::string& reason);

// Running out of memory is told like any other error, with the step that ran
// out: "Not enough memory to <task>".
Error NotEnoughMemoryTo(const std::string& task);
// The steps of a page: reading it, and counting its words once read.
Error NotEnoughMemoryToRead(const std::string& path);
Error NotEnoughMemoryToCount(const std::string& path);

// The absolute form of a path as error messages show it.
std::string FullPath(const std::string& path);

}  // namespace lexoscope
