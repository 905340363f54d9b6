#pragma once

#include <string>
#include <vector>

#include "core/codepage.h"

namespace lexoscope::testing {

// The code pages the tests speak in, opened once.
const CodePage& Cp1251();
const CodePage& Cp1252();

// windows-1251 bytes of UTF-8 text, so Cyrillic cases read naturally.
std::string Ru(const std::string& utf8);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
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

// Runs a function with the process's current directory set to a folder.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::string& path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::string previous_;
};

// Makes an entry that exists and is no folder but that nobody, root
// included, can open for reading (a socket), and returns its path.
std::string MakeUnopenableFile(const std::string& path);

}  // namespace lexoscope::testing
