/*
 * Sorts the paths of a run into those that will be read and those that will not, and writes one
 * stderr line for each of the latter. A helper gives each path a verdict, and CheckPageFiles turns
 * the verdicts into a count or, for files named by the user, an exception. It throws only after
 * the loop, so that each bad path is named and not just the first.
 */
#include "cli/page_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>

#include "cli/terminal_text.h"
#include "core/reading/page_loading.h"

namespace cli {

namespace {

void Say(const std::string& message) {
    std::cerr << EscapedMessage("lexoscope-cli: " + message) << '\n';
}

enum class Verdict { Read, PassedOver, CannotRead };

Verdict CheckPageFile(const std::string& path) {
    if (lexoscope::PassesExistenceTest(path)) {
        return Verdict::Read;
    }
    // Reached only when the existence test has failed; stat then finds out why. The date is blamed
    // for whatever the checks before it leave over, so it comes last.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        Say("cannot read \"" + path + "\": " + std::strerror(errno));
        return Verdict::CannotRead;
    }
    if (S_ISDIR(status.st_mode)) {
        Say("cannot read \"" + path + "\": " + std::strerror(EISDIR));
        return Verdict::CannotRead;
    }
    if (!S_ISREG(status.st_mode)) {
        Say("cannot read \"" + path + "\": not a regular file");
        return Verdict::CannotRead;
    }
    // A regular file that fails the test: its date is out of range.
    const std::time_t modified = status.st_mtime;
    // tm_year counts from 1900, so 79 prints as 1979; "?" stands for a time that localtime_r
    // cannot convert.
    std::tm local{};
    const std::string year =
        localtime_r(&modified, &local) != nullptr ? std::to_string(local.tm_year + 1900) : "?";
    Say("passed over \"" + path + "\": its date (" + year + ") is outside the years 1980 to 2107");
    return Verdict::PassedOver;
}

}  // namespace

std::int64_t CheckPageFiles(const std::vector<std::string>& paths, bool namedFiles) {
    std::int64_t toRead = 0;
    bool cannotRead = false;
    for (const std::string& path : paths) {
        const Verdict verdict = CheckPageFile(path);
        toRead += verdict == Verdict::Read ? 1 : 0;
        cannotRead = cannotRead || verdict == Verdict::CannotRead;
    }
    if (namedFiles && cannotRead) {
        // As cat or grep with a missing operand: no partial table that a
        // script would take for the whole.
        throw FilesNotRead("a FILE cannot be read");
    }
    if (namedFiles && toRead == 0 && !paths.empty()) {
        Say("no page to read: every FILE was passed over");
        throw FilesNotRead("no page to read");
    }
    return toRead;
}

}  // namespace cli
