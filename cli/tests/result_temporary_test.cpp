// The temporary file behind -o: gone on every way out, however the run ends,
// and short enough for a target name of any allowed length.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

class CliTemporaryTest : public CliTest {
  protected:
    void SetUp() override {
        // Enough groups that the table fills any pipe: 3,000 made-up words,
        // each three times.
        std::string page;
        unsigned state = 12345;
        for (int word = 0; word < 3000; ++word) {
            std::string letters;
            for (int i = 0; i < 9; ++i) {
                state = state * 1103515245 + 12345;
                letters += static_cast<char>('a' + (state >> 16) % 26);
            }
            page += "<p>" + letters + " " + letters + " " + letters + "</p>\n";
        }
        Write("page.html", page);
        Write("out.json", "previous");
    }

    // Starts the command in the test's folder with stdout into the pipe's
    // writing end and with the signals' default actions (SIGPIPE ignored
    // when asked).
    pid_t Start(const std::vector<std::string>& args, int pipeFds[2], bool ignorePipeSignal) const {
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeFds[1], 1);
            const int errFd = open((dir_ / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errFd, 2);
            if (pipeFds[0] >= 0) {
                close(pipeFds[0]);
            }
            if (chdir(dir_.c_str()) != 0) {
                _exit(127);
            }
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                std::signal(signal, SIG_DFL);
            }
            std::signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
            setenv("LC_ALL", "C", 1);
            ExecCli(args);
        }
        close(pipeFds[1]);
        return child;
    }

    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with(".~lexoscope.")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    const std::vector<std::string> args_ = {"--format", "json", "-o", "out.json", "page.html"};
};

// As "... -o out.json | head -1": the reader is gone.
TEST_F(CliTemporaryTest, AClosedStdoutLeavesTheOldFileAndNoTemporary) {
    for (const bool ignorePipeSignal : {false, true}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[0]);  // before the fork: nobody reads
        fds[0] = -1;
        const pid_t child = Start(args_, fds, ignorePipeSignal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (ignorePipeSignal) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(ReadAll(dir_ / ".stderr"),
                      "lexoscope-cli: Stream write error. Broken pipe: standard output.\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << ignorePipeSignal;
        EXPECT_EQ(ReadAll(dir_ / "out.json"), "previous");
    }
}

// As Ctrl-C or kill while stdout waits for a reader that does not read.
TEST_F(CliTemporaryTest, ASignalWhileStdoutIsBlockedLeavesNoTemporary) {
    for (const int signal : {SIGINT, SIGTERM}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETPIPE_SZ, 4096);  // the least; the table is larger anyway
        const pid_t child = Start(args_, fds, false);
        // The temporary is written whole before stdout, which then blocks.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool exited = false;
        int status = 0;
        while (Temporaries().empty() && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(exited) << "ended before its output filled the pipe: " << status;
        ASSERT_EQ(Temporaries().size(), 1u) << "no temporary within a minute";
        kill(child, signal);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << strsignal(signal);
        EXPECT_EQ(ReadAll(dir_ / "out.json"), "previous");
    }
}

// A long name, within the system's limit: the temporary's name once was past it.
TEST_F(CliTest, SavesToANameOfTwoHundredAndFiftyBytes) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    const std::string name = std::string(246, 'n') + ".txt";
    ASSERT_EQ(name.size(), 250u);
    const Result result = Run({"-o", name, "a.html"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadAll(dir_ / name), "alpha=3\r\n");
}

}  // namespace
