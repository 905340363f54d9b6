#pragma once

#include <string>

#include "core/reading/buffers.h"

namespace lexoscope {

// The saved result: every row text "key=value" followed by CR LF, no header,
// the keys' bytes as the run left them: code page bytes after a classic run,
// UTF-8 (without a byte-order mark) after a Unicode run.
std::string ResultFileBytes(const ResultTable& table);

// Saving in two steps, so that a caller can check its other outputs before
// the file changes. A symbolic link is followed to the file it names.
//  - a regular file, or none: the bytes go to a temporary file beside it,
//    which Commit renames over the target, keeping an existing file's mode
//    and owner; a failure leaves the old file untouched;
//  - a character device or FIFO (such as /dev/stdout): Commit writes it in
//    place;
//  - anything else, or a file without write permission, is refused.
// Errors: Error("Cannot create file \"%s\". <reason>") or
// Error("Stream write error. <reason> \"%s\"").
class ResultFileWriter {
  public:
    ResultFileWriter(const std::string& path, std::string bytes);
    ~ResultFileWriter();  // removes the temporary file unless committed
    ResultFileWriter(const ResultFileWriter&) = delete;
    ResultFileWriter& operator=(const ResultFileWriter&) = delete;

    void Commit();

  private:
    void Forget();  // the temporary is gone or in place

    std::string path_;       // as given, for messages
    std::string target_;     // after symbolic links
    std::string bytes_;      // for a device or FIFO, written at commit
    std::string temporary_;  // empty when the target is written in place
    bool keptForSignals_ = false;
};

void SaveResultFile(const std::string& path, const ResultTable& table);

// The name of this process's temporary file for a target's file name:
// ".~lexoscope.<pid>.<16 hex digits from the name>", short enough for a
// target name of any allowed length. Other processes' leftovers of the same
// target are removed when those processes have ended.
std::string ResultTemporaryName(const std::string& fileName, long processId);

// From now on SIGHUP, SIGINT, SIGPIPE and SIGTERM remove the temporary file
// of a ResultFileWriter (the first of several at once) before they end the
// process as they would have; a signal ignored when this is called stays
// ignored.
void RemoveResultTemporaryOnSignals();

}  // namespace lexoscope
