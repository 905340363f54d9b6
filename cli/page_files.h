// The page files of a run, checked before it starts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A run that stops because files named on the command line cannot be read;
// each of them has been named on stderr already.
class FilesNotRead : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Names on stderr each of the paths that the run will not read, with the
// reason: one that cannot be read (missing, a folder, ...) or one passed
// over for its date (outside 1980 to 2107, as the desktop program passes it
// over). Returns how many will be read.
// namedFiles: the paths are the user's FILEs, not a folder's listing; then
// a FILE that cannot be read throws FilesNotRead, and so does a run left
// with no page at all.
std::int64_t CheckPageFiles(const std::vector<std::string>& paths, bool namedFiles);

}  // namespace cli
