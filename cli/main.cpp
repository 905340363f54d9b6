// lexoscope-cli: the word-frequency analysis of Lexoscope on the command line.
// Exit status: 0 success, 1 a run error (its message on stderr, nothing on
// stdout, no result file), 2 a usage error.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/progress_line.h"
#include "core/buffers.h"
#include "core/checked_run.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/folder_scan.h"
#include "core/page_loading.h"
#include "core/result_file.h"
#include "core/runs.h"
#include "core/word_list.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kRunError = 1;
constexpr int kUsageError = 2;

using lexoscope::CodePage;

// The folder as the desktop program keeps it: no trailing separator, except
// for the root itself.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::vector<std::string> ListFolder(const cli::Options& options, const std::string& folder) {
    std::vector<std::string> items;
    lexoscope::ScanDir(folder,
                       {
                           .includeSubfolders = [&] { return options.subdirs; },
                           .mask = [&] { return options.mask; },
                           .beforeFileEntry = {},
                           .addItem = [&](const std::string& item) { items.push_back(item); },
                       });
    return items;
}

bool ExistsOrSayWhy(const std::string& path) {
    if (lexoscope::PassesExistenceTest(path)) {
        return true;
    }
    std::cerr << "lexoscope-cli: passed over \"" << path
              << "\": not a regular file dated 1980 to 2107\n";
    return false;
}

std::string Lines(const std::vector<std::string>& lines, const CodePage& codePage) {
    std::string text;
    for (const std::string& line : lines) {
        text += codePage.ToUtf8(line);
        text += '\n';
    }
    return text;
}

void RunChecked(const cli::Options& options, const std::vector<std::string>& paths,
                const lexoscope::RunSettings& settings, lexoscope::Buffers& buffers) {
    std::vector<lexoscope::FileEntry> entries;
    entries.reserve(paths.size());
    for (const std::string& path : paths) {
        entries.push_back({path, true});
    }
    std::optional<cli::ProgressLine> progress;
    if (cli::ProgressLine::Wanted(options.quiet)) {
        progress.emplace();
    }
    lexoscope::CheckedRunOptions runOptions;
    runOptions.threads = options.threads;
    // Only the earlier stages print the fragments.
    runOptions.keepFragments = options.stage != cli::Stage::Table;
    if (progress) {
        runOptions.onProgress = [&](const lexoscope::CheckedRunProgress& done) {
            progress->Show(done);
        };
    }
    lexoscope::RunCheckedPages(entries, settings, buffers, runOptions);
}

// Runs the analysis and returns what goes to stdout; throws lexoscope::Error.
std::string Run(const cli::Options& options, const CodePage& codePage) {
    std::vector<std::string> paths = options.files;
    if (!options.dir.empty()) {
        const std::string folder = WithoutTrailingSeparator(options.dir);
        const std::vector<std::string> items = ListFolder(options, folder);
        if (options.list) {
            std::string text;
            for (const std::string& item : items) {
                text += item + '\n';
            }
            return text;
        }
        paths.clear();
        for (const std::string& item : items) {
            paths.push_back(lexoscope::FullItemPath(folder, item));
        }
    }

    lexoscope::Buffers buffers(codePage);
    const lexoscope::RunSettings settings{codePage, options.keywords};
    if (options.checked) {
        for (const std::string& path : paths) {
            ExistsOrSayWhy(path);
        }
        RunChecked(options, paths, settings, buffers);
    } else if (!paths.empty() && ExistsOrSayWhy(paths.front())) {
        lexoscope::RunSingleFile(paths.front(), settings, buffers);
    }

    if (!options.output.empty()) {
        lexoscope::SaveResultFile(options.output, buffers.table);
    }
    switch (options.stage) {
        case cli::Stage::Fragments:
            return Lines(buffers.fragments.Lines(), codePage);
        case cli::Stage::Words:
            return Lines(lexoscope::BuildWordList(codePage, buffers.fragments.Lines()), codePage);
        case cli::Stage::Table:
            break;
    }
    return Lines(buffers.table.RowTexts(), codePage);
}

int UsageFailure(const std::string& why) {
    std::cerr << "lexoscope-cli: " << why << "\n\n" << cli::kUsage;
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    cli::Options options;
    try {
        options = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        return UsageFailure(error.what());
    }
    if (options.help) {
        std::cout << cli::kUsage;
        return kSuccess;
    }
    if (options.version) {
        std::cout << "lexoscope-cli 1.0\n";
        return kSuccess;
    }

    std::string codePageName =
        options.codePage.empty() ? CodePage::DefaultName() : options.codePage;
    std::string output;
    try {
        const CodePage codePage = CodePage::Open(codePageName);
        try {
            output = Run(options, codePage);
        } catch (const std::exception& error) {
            std::cerr << lexoscope::WithFullStop(error.what()) << '\n';
            return kRunError;
        }
    } catch (const lexoscope::Error& error) {
        return UsageFailure(error.what());
    }

    std::fwrite(output.data(), 1, output.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << lexoscope::WithFullStop("Stream write error") << '\n';
        return kRunError;
    }
    return kSuccess;
}
