// Runs the lexoscope-cli binary in a folder of its own, as a user would.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/temp_dir.h"

namespace fs = std::filesystem;

struct Result {
    int status = -1;  // -1 when a signal ended the command
    int signal = 0;   // that signal
    std::string out;
    std::string err;
};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// In a forked child: becomes the command with the arguments.
[[noreturn]] inline void ExecCli(const std::vector<std::string>& args) {
    std::vector<char*> argv = {const_cast<char*>(LEXOSCOPE_CLI)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(LEXOSCOPE_CLI, argv.data());
    _exit(127);
}

class CliTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return folder_.Write(relative, bytes);
    }

    // Runs the command in the test's folder, with a neutral locale.
    // stdoutPath: where stdout goes instead of a file that is read back.
    Result Run(const std::vector<std::string>& args, const char* stdoutPath = nullptr) const {
        const fs::path out = stdoutPath != nullptr ? fs::path(stdoutPath) : dir_ / ".stdout";
        const fs::path err = dir_ / ".stderr";
        const pid_t child = fork();
        if (child == 0) {
            const int outFd = stdoutPath != nullptr
                                  ? open(out.c_str(), O_WRONLY)
                                  : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(outFd, 1);
            dup2(errFd, 2);
            if (chdir(dir_.c_str()) != 0) {
                _exit(127);
            }
            setenv("LC_ALL", "C", 1);
            for (const auto& [name, value] : environment_) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (addressSpace_ > 0) {
                const rlimit bound{addressSpace_, addressSpace_};
                setrlimit(RLIMIT_AS, &bound);
            }
            ExecCli(args);
        }
        int status = 0;
        waitpid(child, &status, 0);
        Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                      WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                      stdoutPath != nullptr ? "" : ReadAll(out), ReadAll(err)};
        if (stdoutPath == nullptr) {
            fs::remove(out);
        }
        fs::remove(err);
        return result;
    }

    // When set, the command's address space in bytes (RLIMIT_AS).
    rlim_t addressSpace_ = 0;
    // Set in the command's environment besides LC_ALL=C.
    std::vector<std::pair<std::string, std::string>> environment_;
    const lexoscope::testing::TempDir folder_{"lexoscope-cli"};
    const fs::path dir_ = folder_.Path();
};
