/*
 * Checks that ReadRegularFile returns a regular file's bytes unchanged up to a size limit, and
 * refuses everything else with an Error that names the path and the reason. The refusals form a
 * table: each entry makes its path in the test's temporary folder, and MessageOf turns the error
 * into text to compare.
 */
#include "core/reading/regular_file.h"

#include <sys/stat.h>

#include <string>

#include "core/text/error.h"
#include "testing/test_support.h"

#include <gtest/gtest.h>

namespace lexoscope {
namespace {

using testing::TempDir;

// A read that succeeds gives the empty string, so a path that should have been refused shows up as
// a differing message.
std::string MessageOf(const std::string& path, std::size_t limit = kMaxRegularFileSize) {
    try {
        ReadRegularFile(path, limit);
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(ReadRegularFile, ReadsARegularFileWhole) {
    TempDir dir;
    // The length is given because the NUL at index 8 would otherwise end the string; 5 + 3 + 1 + 5
    // bytes make 14.
    const std::string bytes("one\r\ntwo\0three", 14);
    EXPECT_EQ(ReadRegularFile(dir.Write("list.txt", bytes)), bytes);
    // The limit is inclusive: four bytes pass a limit of 4, and the five of "TooLarge" below do
    // not.
    EXPECT_EQ(ReadRegularFile(dir.Write("limit.txt", "1234"), 4), "1234");
}

struct SpecialFile {
    const char* name;
    // Creates the file, where one is needed, and returns its path.
    std::string (*make)(const TempDir& dir);
    const char* reason;
};

void PrintTo(const SpecialFile& c, std::ostream* out) {
    *out << c.name;
}

class ReadRegularFileRefusesTest : public ::testing::TestWithParam<SpecialFile> {};

// Each of these hung the reader or grew without end.
TEST_P(ReadRegularFileRefusesTest, NamingTheFile) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    EXPECT_EQ(MessageOf(path, 4), "Cannot open file \"" + path + "\". " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFileRefusesTest,
    ::testing::Values(
        SpecialFile{"Fifo",
                    [](const TempDir& dir) {
                        const std::string path = dir.Path() + "/fifo";
                        mkfifo(path.c_str(), 0600);
                        return path;
                    },
                    "Not a regular file"},
        SpecialFile{"EndlessDevice", [](const TempDir&) { return std::string("/dev/zero"); },
                    "Not a regular file"},
        SpecialFile{"Folder", [](const TempDir& dir) { return dir.Path(); }, "Not a regular file"},
        SpecialFile{
            "Socket",
            [](const TempDir& dir) { return testing::MakeUnopenableFile(dir.Path() + "/socket"); },
            "No such device or address"},
        SpecialFile{"TooLarge", [](const TempDir& dir) { return dir.Write("big.txt", "12345"); },
                    "Larger than 4 bytes"},
        SpecialFile{"Missing", [](const TempDir& dir) { return dir.Path() + "/none"; },
                    "No such file or directory"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadRegularFile, TheDefaultLimitIs64MiB) {
    EXPECT_EQ(kMaxRegularFileSize, std::size_t{64} << 20);
    EXPECT_EQ(MessageOf("/dev/zero"), "Cannot open file \"/dev/zero\". Not a regular file");
}

}  // namespace
}  // namespace lexoscope
