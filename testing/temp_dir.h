#pragma once

#include <string>

namespace lexoscope::testing {

// A fresh folder under the system's temporary folder, removed with the object
// and everything in it. The prefix starts its name, so leftovers say whose
// they are.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "lexoscope-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes bytes to a file below the folder (making its folders) and
    // returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

  private:
    std::string path_;
};

}  // namespace lexoscope::testing
