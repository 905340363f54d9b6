/*
 * Checks the bytes of a saved result and the way they reach their target: through a temporary file
 * renamed into place for a regular file, directly for a device or FIFO. Tests of the whole save
 * call SaveResultFile; those about the state between the two steps hold a ResultFileWriter and let
 * it go, or end the process, without Commit. ResultTemporaryName predicts the names to look for or
 * to plant. Some tests fork, because they need the id of an ended process or a process that a
 * signal may end.
 */
#include "core/reading/result_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/text/error.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::TempDir;

// Binary mode keeps CR LF as it is. A file that cannot be opened reads as empty, the same as an
// empty one.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ResultTable ExampleTable() {
    ResultTable table;
    table.AppendRow("window Windows windowing", "5");
    table.AppendRow("House housing houses", "4");
    return table;
}

TEST(ResultFile, IsKeyEqualsValueWithCrLfAndNoHeader) {
    const std::string bytes = ResultFileBytes(ExampleTable());
    EXPECT_EQ(bytes, "window Windows windowing=5\r\nHouse housing houses=4\r\n");
    // The rows take 28 and 24 bytes, each including '=', the value and the two bytes of CR LF.
    EXPECT_EQ(bytes.size(), 52u);
    EXPECT_EQ(ResultFileBytes(ResultTable()), "");
}

// A Unicode run leaves UTF-8 keys: they are saved as they are, without a
// byte-order mark, the lines ending in CR LF as in the classic file.
TEST(ResultFile, AUnicodeTableIsSavedAsUtf8WithCrLf) {
    TempDir dir;
    ResultTable table;
    table.AppendRow("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "7");                       // 日本語
    table.AppendRow("\xD0\xB4\xD0\xBE\xD0\xBC \xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0", "4");  // дом дома
    table.AppendRow("caf\xC3\xA9", "3");                                                // café
    const std::string path = dir.Path() + "/out.txt";
    SaveResultFile(path, table);
    EXPECT_EQ(ReadAll(path),
              "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E=7\r\n"
              "\xD0\xB4\xD0\xBE\xD0\xBC \xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0=4\r\n"
              "caf\xC3\xA9=3\r\n");
}

TEST(ResultFile, ReplacesAnExistingFile) {
    TempDir dir;
    // Longer than the new content, so that writing over it without cutting the rest would show.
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
        // The temporary file cannot be made in a folder that does not exist, yet the message names
        // the path the caller gave.
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + missingFolder + "\". No such file or directory");
    }

    // A folder in the way of the target: nothing is replaced.
    const std::string blocked = dir.Path() + "/blocked";
    dir.Write("blocked/keep.txt", "keep");
    EXPECT_THROW(SaveResultFile(blocked, ExampleTable()), Error);
    EXPECT_EQ(ReadAll(blocked + "/keep.txt"), "keep");
}

// Uses lstat, so a symbolic link reports itself and not its target. The result holds the file type
// as well as the permissions; a caller who wants just the permissions masks it with 07777.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

std::string MessageOf(const std::string& path) {
    try {
        SaveResultFile(path, ExampleTable());
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(ResultFile, KeepsTheModeOfAnExistingFile) {
    TempDir dir;
    const std::string path = dir.Write("private.txt", "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    SaveResultFile(path, ExampleTable());
    // The rename puts a new file under the old name, so the mode survives only if it is carried
    // over to the temporary first.
    EXPECT_EQ(ModeOf(path) & 07777, 0600u);
    EXPECT_EQ(ReadAll(path), ResultFileBytes(ExampleTable()));
}

TEST(ResultFile, WritesThroughASymbolicLink) {
    TempDir dir;
    const std::string target = dir.Write("real/target.txt", "old");
    const std::string link = dir.Path() + "/link.txt";
    // The link's text is relative and counts from the link's own folder, not from the current
    // directory, so the save has to resolve it that way.
    ASSERT_EQ(symlink("real/target.txt", link.c_str()), 0);
    SaveResultFile(link, ExampleTable());
    // Renaming over the link itself would leave a regular file here and the old content in the
    // target.
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(ReadAll(target), ResultFileBytes(ExampleTable()));
}

TEST(ResultFile, WritesACharacterDeviceInPlace) {
    SaveResultFile("/dev/null", ExampleTable());
    // A rename would have put a regular file in the device's place.
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
}

TEST(ResultFile, WritesAFifoInPlace) {
    TempDir dir;
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Written by the reader's thread; it may be looked at only after the join. The thread itself
    // is needed because opening a FIFO for writing waits until someone opens it for reading.
    std::string received;
    // The reader's open pairs with the writer's; both end when the bytes are through.
    std::thread reader([&] { received = ReadAll(fifo); });
    SaveResultFile(fifo, ExampleTable());
    reader.join();
    EXPECT_EQ(received, ResultFileBytes(ExampleTable()));
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

struct RefusedTarget {
    const char* name;
    std::string (*make)(const TempDir& dir);
    const char* reason;
};

void PrintTo(const RefusedTarget& c, std::ostream* out) {
    *out << c.name;
}

class ResultFileRefusesTest : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(ResultFileRefusesTest, WithAMessageAndLeavesTheTargetAlone) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    // Type and permissions are taken before the attempt and compared afterwards, so a refusal that
    // had already replaced or altered the target would fail.
    const mode_t before = ModeOf(path);
    EXPECT_EQ(MessageOf(path), "Cannot create file \"" + path + "\". " + GetParam().reason);
    EXPECT_EQ(ModeOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ResultFileRefusesTest,
    ::testing::Values(RefusedTarget{"Folder",
                                    [](const TempDir& dir) {
                                        dir.Write("folder/keep.txt", "keep");
                                        return dir.Path() + "/folder";
                                    },
                                    "Not a regular file, character device or FIFO"},
                      RefusedTarget{"Socket",
                                    [](const TempDir& dir) {
                                        return testing::MakeUnopenableFile(dir.Path() + "/socket");
                                    },
                                    "Not a regular file, character device or FIFO"},
                      RefusedTarget{"ReadOnlyFile",
                                    [](const TempDir& dir) {
                                        const std::string path = dir.Write("read-only.txt", "keep");
                                        // Renaming needs write permission on the folder, not on
                                        // the file, so the save must look at the file's own
                                        // permission to refuse this one.
                                        chmod(path.c_str(), 0444);
                                        return path;
                                    },
                                    "Permission denied"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ResultFile, AFullDeviceGivesTheCause) {
    // This device can be opened, but writing to it fails for lack of space, so the error is the
    // one for writing and not the one for creating.
    EXPECT_EQ(MessageOf("/dev/full"), "Stream write error. No space left on device: \"/dev/full\"");
}

TEST(ResultFile, RemovesTheTemporariesOfEndedSavesOnly) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "old");
    // A process that has ended, and one that runs (this one's parent).
    const pid_t ended = fork();
    if (ended == 0) {
        // _exit skips the exit handlers and the buffered output that the child has inherited from
        // the test program.
        _exit(0);
    }
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still holds its process id and would look like a
    // running one.
    waitpid(ended, nullptr, 0);
    // Only this leftover meets both conditions, the same target and an ended process. The next one
    // belongs to a running process and the third to another target, so both must stay.
    const std::string stale = dir.Write(ResultTemporaryName("out.txt", ended), "");
    const std::string running = dir.Write(ResultTemporaryName("out.txt", getppid()), "");
    const std::string other = dir.Write(ResultTemporaryName("other.txt", ended), "");
    SaveResultFile(path, ExampleTable());
    EXPECT_FALSE(std::ifstream(stale).good());
    EXPECT_TRUE(std::ifstream(running).good());
    EXPECT_TRUE(std::ifstream(other).good());
    // This process's own temporary has become the target through the rename.
    EXPECT_FALSE(std::ifstream(dir.Path() + "/" + ResultTemporaryName("out.txt", getpid())).good());
}

TEST(ResultFile, NothingChangesBeforeTheCommit) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "old");
    {
        // Leaving the block destroys the writer without a commit, which must remove the temporary
        // and leave the old content alone.
        ResultFileWriter writer(path, "new");
        EXPECT_EQ(ReadAll(path), "old");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(std::ifstream(dir.Path() + "/" + ResultTemporaryName("out.txt", getpid())).good());
}

// The temporaries in a folder: none may stay behind.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".~lexoscope.")) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

TEST(ResultFile, ATargetNameOfAnyAllowedLengthGetsATemporary) {
    TempDir dir;
    // 254 bytes, one below the usual limit for a file name, so a temporary name made by adding to
    // it would be too long.
    const std::string name = std::string(250, 'n') + ".txt";
    // Prefix, seven-digit id, dot and 16 hex digits make 12 + 7 + 1 + 16 = 36 bytes, whatever the
    // target's length.
    EXPECT_LE(ResultTemporaryName(name, 4194304).size(), 64u);
    // Names that differ only at their end must still get different temporaries, so the digits have
    // to depend on the whole name.
    EXPECT_NE(ResultTemporaryName(name, 1), ResultTemporaryName(name + "x", 1));
    const std::string path = dir.Write(name, "old");
    SaveResultFile(path, ExampleTable());
    EXPECT_EQ(ReadAll(path), ResultFileBytes(ExampleTable()));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
}

struct SignalCase {
    const char* name;
    int signal;
    bool ignoredBefore;  // then it stays ignored
};

class ResultFileSignalTest : public ::testing::TestWithParam<SignalCase> {};

// In a child: a temporary written, then the signal.
TEST_P(ResultFileSignalTest, RemovesTheTemporaryAndEndsAsTheSignalWould) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set before the handlers are installed, since that call looks at whether the signal is
        // ignored. The test program may itself have been started with SIGHUP ignored, and the
        // child would inherit that.
        std::signal(GetParam().signal, GetParam().ignoredBefore ? SIG_IGN : SIG_DFL);
        RemoveResultTemporaryOnSignals();
        ResultFileWriter writer(path, "new");
        raise(GetParam().signal);
        // Reached when the signal was ignored: 0 says that the temporary is still there, 3 that it
        // is not. _exit runs no destructors, so the file stays behind for the parent to remove.
        _exit(Temporaries(dir.Path()).size() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam().ignoredBefore) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::filesystem::remove(dir.Path() + "/" + ResultTemporaryName("out.txt", child));
    } else {
        // Ending by an ordinary exit, even after removing the file, would not do: whoever waits
        // for the process must see the signal as the cause.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    }
    // Holds for both kinds of case, as the parent has removed the file that an ignored signal
    // left.
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(path), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, ResultFileSignalTest,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, false},
                                           SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"HangUp", SIGHUP, false},
                                           SignalCase{"BrokenPipe", SIGPIPE, false},
                                           SignalCase{"IgnoredHangUp", SIGHUP, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lexoscope
