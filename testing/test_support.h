#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/tables/group_details.h"
#include "core/text/codepage.h"
#include "testing/temp_dir.h"

namespace lexoscope::testing {

// The code pages the tests speak in, opened once.
const CodePage& Cp1251();
const CodePage& Cp1252();

// windows-1251 bytes of UTF-8 text, so Cyrillic cases read naturally.
std::string Ru(const std::string& utf8);

// Bytes as test lists show them (ctest's names included), in single quotes:
// printable ASCII as it is, every other byte and the characters that a test
// name cannot hold as \xNN. A list shows as
// {'item', 'item'}.
std::string Printable(std::string_view bytes);
std::string Printable(const std::vector<std::string>& items);

// A group of the details as tests compare it: "head count: member=count ...
// | page=count ..." and, with its fields, " | title=count ...".
std::string DescribeGroup(const GroupDetail& group, bool withFields = false);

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
