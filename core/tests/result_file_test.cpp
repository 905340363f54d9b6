/*
 * Checks the exact bytes a result table turns into and what saving does to files already on disk.
 * Saved files are read back and compared whole, and the failure cases check that an Error is
 * thrown and that a file in the blocking folder survives.
 */
#include "core/result_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/error.h"
#include "core/tests/test_support.h"

namespace lexoscope {
namespace {

using testing::TempDir;

// Binary mode keeps each CR LF as written. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Page3List ExampleTable() {
    Page3List table;
    table.AppendRow("window Windows windowing", "5");
    table.AppendRow("House housing houses", "4");
    return table;
}

TEST(ResultFile, IsKeyEqualsValueWithCrLfAndNoHeader) {
    const std::string bytes = ResultFileBytes(ExampleTable());
    EXPECT_EQ(bytes, "window Windows windowing=5\r\nHouse housing houses=4\r\n");
    // The rows take 26 and 22 bytes, plus two for each line end: 28 + 24 = 52.
    EXPECT_EQ(bytes.size(), 52u);
    EXPECT_EQ(ResultFileBytes(Page3List()), "");
}

TEST(ResultFile, ReplacesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "old content that is longer than the new");
    SaveResultFile(path, ExampleTable());
    EXPECT_EQ(ReadAll(path), ResultFileBytes(ExampleTable()));
}

TEST(ResultFile, AFailureLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    const std::string missingFolder = dir.Path() + "/none/out.txt";
    try {
        SaveResultFile(missingFolder, ExampleTable());
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + missingFolder + "\". No such file or directory");
    }

    // A folder in the way of the target: nothing is replaced.
    const std::string blocked = dir.Path() + "/blocked";
    // Writing this file also creates the folder blocked, and keeps it from being empty.
    dir.Write("blocked/keep.txt", "keep");
    EXPECT_THROW(SaveResultFile(blocked, ExampleTable()), Error);
    EXPECT_EQ(ReadAll(blocked + "/keep.txt"), "keep");
}

}  // namespace
}  // namespace lexoscope
