// lexoscope-cli: the word-frequency analysis of Lexoscope on the command line.
// Exit status: 0 success, 1 a run error (its message on stderr, nothing on
// stdout, no result file), 2 a usage error.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/context_output.h"
#include "cli/options.h"
#include "cli/page_files.h"
#include "cli/progress_line.h"
#include "cli/site_reading.h"
#include "cli/terminal_text.h"
#include "core/reading/buffer_text.h"
#include "core/reading/buffers.h"
#include "core/reading/folder_scan.h"
#include "core/reading/page_loading.h"
#include "core/reading/regular_file.h"
#include "core/reading/result_file.h"
#include "core/runs/checked_run.h"
#include "core/runs/run_request.h"
#include "core/runs/runs.h"
#include "core/runs/unicode_run.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "core/words/word_list.h"
#include "formats/extra_formats.h"
#include "formats/table_formats.h"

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

// The files of the folder; a folder that cannot be read is an error, a
// subfolder that cannot be read is named on stderr and passed over.
std::vector<std::string> ListFolder(const lexoscope::FolderChoice& choice,
                                    const std::string& folder) {
    std::vector<std::string> items;
    lexoscope::ScanDir(
        folder, {
                    .includeSubfolders = [&] { return choice.subfolders; },
                    .mask = [&] { return choice.mask; },
                    .beforeFileEntry = {},
                    .addItem = [&](const std::string& item) { items.push_back(item); },
                    .skippedFolder =
                        [&](const std::string& subfolder, int error) {
                            if (subfolder.empty()) {
                                throw lexoscope::Error("Cannot open folder \"" +
                                                       lexoscope::FullPath(folder) + "\". " +
                                                       std::strerror(error));
                            }
                            std::cerr
                                << cli::EscapedMessage("lexoscope-cli: passed over folder \"" +
                                                       lexoscope::FullItemPath(folder, subfolder) +
                                                       "\": " + std::strerror(error))
                                << '\n';
                        },
                });
    return items;
}

// The fragments or words, one a line; control characters in them are shown,
// not obeyed.
std::string Lines(const std::vector<std::string>& lines, const lexoscope::BufferText& buffered) {
    std::string text;
    for (const std::string& line : lines) {
        text += cli::TerminalText(buffered.ToUtf8(line));
        text += '\n';
    }
    return text;
}

void RunChecked(const cli::Options& options, const lexoscope::RunRequest& request,
                const lexoscope::RunPlaces& places) {
    std::optional<cli::ProgressLine> progress;
    if (cli::ProgressLine::Wanted(options.quiet)) {
        progress.emplace();
    }
    lexoscope::CheckedRunOptions runOptions;
    // Only the earlier stages print the fragments.
    runOptions.keepFragments = request.stage != cli::Stage::Table;
    if (progress) {
        runOptions.onProgress = [&](const lexoscope::CheckedRunProgress& done) {
            progress->Show(done);
        };
    }
    lexoscope::RunCheckedPages(request, places, runOptions);
}

// The language of the messages the user reads, as gettext picks it: the
// locale of LC_ALL, LC_MESSAGES or LANG, whichever is set first, unless
// LANGUAGE names one (which counts only when the locale is not C).
lexoscope::formats::ReportLanguage LanguageOfLocale() {
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string_view(text != nullptr ? text : "");
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (locale.empty()) {
            locale = value(name);
        }
    }
    if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") {
        return lexoscope::formats::ReportLanguage::English;
    }
    const std::string_view chosen = value("LANGUAGE").empty() ? locale : value("LANGUAGE");
    return chosen.starts_with("ru") ? lexoscope::formats::ReportLanguage::Russian
                                    : lexoscope::formats::ReportLanguage::English;
}

// "1 word", "2 words": the nouns of the messages all add an s.
std::string Counted(std::int64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

void SayWhatWasLeftOut(const lexoscope::RunRequest& request,
                       const lexoscope::DroppedFragments& dropped) {
    std::cerr << "lexoscope-cli: left out " << Counted(dropped.fragments, "fragment")
              << " found on at least " << request.dropRepeatedShare
              << "% of the pages: " << Counted(dropped.occurrences, "occurrence") << ", "
              << Counted(dropped.words, "word") << "\n";
}

void SayWhereNoMainContentWas(std::int64_t pages) {
    std::cerr << "lexoscope-cli: no main content found on " << Counted(pages, "page")
              << ", counted whole\n";
}

// What a run produces: the text for stdout and the result file, written
// but not yet in place, so that a failing stdout leaves the file as it was.
struct Outcome {
    std::string text;
    std::unique_ptr<lexoscope::ResultFileWriter> resultFile;
};

std::string ListText(const cli::Options& options, const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (options.null) {
            text += item;
            text += '\0';
        } else {
            text += cli::ListedName(item);
            text += '\n';
        }
    }
    return text;
}

Outcome Present(const lexoscope::RunRequest& request, const CodePage& codePage,
                const std::string& contextWord, std::int64_t pagesRead, lexoscope::Buffers& buffers,
                const lexoscope::GroupDetails& details);

// Runs the analysis; throws lexoscope::Error (and cli::NoGroupForWord for
// a contextWord, written as the pages' words are, that no group holds).
Outcome Run(const cli::Options& options, const CodePage& codePage, const std::string& contextWord) {
    lexoscope::RunRequest request = options.request;
    if (request.folder) {
        const std::string folder = WithoutTrailingSeparator(request.folder->path);
        std::vector<std::string> items;
        try {
            items = ListFolder(*request.folder, folder);
        } catch (const std::bad_alloc&) {
            throw lexoscope::NotEnoughMemoryTo("list the folder \"" + lexoscope::FullPath(folder) +
                                               "\"");
        }
        if (request.fileListOnly) {
            return {ListText(options, items), nullptr};
        }
        request.entries.clear();
        for (const std::string& item : items) {
            request.entries.push_back({lexoscope::FullItemPath(folder, item), true});
        }
    }
    std::vector<std::string> paths;
    for (const lexoscope::FileEntry& entry : request.entries) {
        paths.push_back(entry.path);
    }

    if (request.ignoreListRequired) {
        // A named list that is not there is a mistake, not an empty list.
        lexoscope::ReadRegularFile(request.ignoreListPath);
    }
    lexoscope::Buffers buffers(codePage);
    // The classic table alone needs no details.
    const bool plainText = request.format.value_or(cli::Format::Text) == cli::Format::Text;
    request.details =
        !plainText || request.perPage || !contextWord.empty() || request.HasExtraTables();
    lexoscope::GroupDetails details;
    if (!contextWord.empty()) {
        details.Follow(contextWord);
    }
    // The fields' text table shows no page.
    if (request.byField && request.phrases == 0 && !request.perPage && contextWord.empty() &&
        plainText) {
        details.LeaveOutPages();
    }
    lexoscope::DroppedFragments dropped;
    std::int64_t pagesWithoutMainContent = 0;
    const lexoscope::RunPlaces places{.codePage = codePage,
                                      .buffers = buffers,
                                      .details = &details,
                                      .dropped = &dropped,
                                      .pagesWithoutMainContent = &pagesWithoutMainContent};
    // Without --checked only the first file is read.
    const std::int64_t pagesRead = cli::CheckPageFiles(
        request.checked || paths.empty() ? paths : std::vector<std::string>{paths.front()},
        !request.folder);
    if (request.checked) {
        RunChecked(options, request, places);
        if (request.dropRepeatedShare > 0 && !options.quiet) {
            SayWhatWasLeftOut(request, dropped);
        }
    } else if (pagesRead > 0) {
        lexoscope::RunSingleFile(request, places);
    }
    if (pagesWithoutMainContent > 0 && !options.quiet) {
        SayWhereNoMainContentWas(pagesWithoutMainContent);
    }
    try {
        return Present(request, codePage, contextWord, pagesRead, buffers, details);
    } catch (const std::bad_alloc&) {
        throw lexoscope::NotEnoughMemoryTo("make the result");
    }
}

// The outputs of a run that has ended: stdout's text and the result file.
Outcome Present(const lexoscope::RunRequest& request, const CodePage& codePage,
                const std::string& contextWord, std::int64_t pagesRead, lexoscope::Buffers& buffers,
                const lexoscope::GroupDetails& details) {
    // What the outputs turn into UTF-8: code page bytes, or UTF-8 already.
    const lexoscope::BufferText buffered(request.ReadingWith(codePage));
    Outcome outcome;
    if (!contextWord.empty()) {
        outcome.text = cli::ContextOutput(request, details, codePage);
        if (!request.resultFile.empty()) {
            outcome.resultFile =
                std::make_unique<lexoscope::ResultFileWriter>(request.resultFile, outcome.text);
        }
        return outcome;
    }
    const lexoscope::formats::RunReport report{
        .pagesRead = pagesRead,
        .pagesPassedOver = static_cast<std::int64_t>(request.entries.size()) - pagesRead,
        .details = details,
        .request = request,
        .language = request.reportLanguage.value_or(LanguageOfLocale()),
        .extraTables = {},
    };
    const cli::Format format = request.format.value_or(cli::Format::Text);
    if (format != cli::Format::Text || request.HasExtraTables()) {
        if (request.phrases > 0 && request.byField) {
            outcome.text =
                lexoscope::formats::FormatFieldsAndPhrases(format, buffers.table, report, buffered);
        } else if (request.phrases > 0) {
            outcome.text = lexoscope::formats::FormatPhrases(format, report, buffered);
        } else if (format == cli::Format::Text) {
            outcome.text = lexoscope::formats::FieldTableText(buffers.table, details, buffered);
        } else {
            outcome.text = lexoscope::formats::FormatTable(format, report, buffered);
        }
        if (!request.resultFile.empty()) {
            outcome.resultFile =
                std::make_unique<lexoscope::ResultFileWriter>(request.resultFile, outcome.text);
        }
        return outcome;
    }
    if (!request.resultFile.empty()) {
        std::string bytes = lexoscope::ResultFileBytes(buffers.table);
        if (request.format) {
            // --format text: the file as stdout shows it.
            bytes = lexoscope::formats::TextTable(buffers.table.RowTexts(), report, buffered);
        }
        outcome.resultFile =
            std::make_unique<lexoscope::ResultFileWriter>(request.resultFile, bytes);
    }
    switch (request.stage) {
        case cli::Stage::Text:
        case cli::Stage::Fragments:
            outcome.text = Lines(buffers.fragments.Lines(), buffered);
            break;
        case cli::Stage::Words:
            outcome.text =
                Lines(request.IsUnicode()
                          ? lexoscope::BuildUnicodeWordList(codePage, buffers.fragments.Lines(),
                                                            request.ignoreListPath)
                          : lexoscope::BuildWordList(codePage, buffers.fragments.Lines(),
                                                     request.ignoreListPath),
                      buffered);
            break;
        case cli::Stage::Table:
            outcome.text =
                lexoscope::formats::TextTable(buffers.table.RowTexts(), report, buffered);
            break;
    }
    return outcome;
}

int RunFailure(const std::string& message) {
    std::cerr << cli::EscapedMessage("lexoscope-cli: " + lexoscope::WithFullStop(message)) << '\n';
    return kRunError;
}

// A classic run stops at a page line of more than 65,535 characters, as
// minified pages have; the Unicode reading has no such limit.
int RunFailure(const std::string& message, const cli::Options& options) {
    const int status = RunFailure(message);
    if (!options.request.IsUnicode() && message == "Line too long") {
        std::cerr << "lexoscope-cli: --unicode reads pages with lines of any length\n";
    }
    return status;
}

int UsageFailure(const std::string& why) {
    std::cerr << cli::EscapedMessage("lexoscope-cli: " + why) << "\n"
              << "Try 'lexoscope-cli --help'.\n";
    return kUsageError;
}

// The last resort for an exception that nothing could catch, such as one
// thrown on a thread of the pool when it cannot start another: a message and
// exit 1 like any run error, not an abort. It comes only during the run,
// before any result file is written.
[[noreturn]] void EndOnUncaughtException() {
    static std::atomic_flag entered;
    if (entered.test_and_set()) {
        // Another thread is ending the process already.
        for (;;) {
            pause();
        }
    }
    const char* what = "Unexpected error";
    try {
        if (const std::exception_ptr error = std::current_exception()) {
            std::rethrow_exception(error);
        }
    } catch (const std::bad_alloc&) {
        what = "Not enough memory";
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    // No memory asked for on the way out.
    std::fputs("lexoscope-cli: ", stderr);
    std::fputs(what, stderr);
    std::fputs(".\n", stderr);
    std::_Exit(kRunError);
}

int Main(int argc, char** argv) {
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

    // Ctrl-C, a closed pipe and the like leave no half-saved result file.
    lexoscope::RemoveResultTemporaryOnSignals();
    if (options.request.codePageName.empty()) {
        options.request.codePageName = CodePage::DefaultName();
    }
    Outcome outcome;
    try {
        const CodePage codePage = CodePage::Open(options.request.codePageName);
        const std::string contextWord =
            options.request.contextWord.empty()
                ? std::string()
                : cli::ContextWord(options.request.contextWord,
                                   options.request.ReadingWith(codePage));
        try {
            if (options.site) {
                // The site first, then its folder as --dir DIR --subdirs --checked.
                options.request.folder->path = cli::ReadSite(*options.site, options.quiet);
            }
            outcome = Run(options, codePage, contextWord);
        } catch (const cli::FilesNotRead&) {
            return kRunError;  // each named already
        } catch (const std::bad_alloc&) {
            throw;  // told by main, as anywhere else
        } catch (const cli::NoGroupForWord& error) {
            // Nothing to show is not success; the command line itself was fine.
            std::cerr << cli::EscapedMessage(std::string("lexoscope-cli: ") + error.what()) << '\n';
            return kUsageError;
        } catch (const std::exception& error) {
            return RunFailure(error.what(), options);
        }
    } catch (const lexoscope::Error& error) {
        return UsageFailure(error.what());
    } catch (const cli::UsageError& error) {
        return UsageFailure(error.what());
    }

    std::fwrite(outcome.text.data(), 1, outcome.text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return RunFailure(std::string("Stream write error. ") + std::strerror(errno) +
                          ": standard output");
    }
    if (outcome.resultFile) {
        try {
            outcome.resultFile->Commit();
        } catch (const lexoscope::Error& error) {
            return RunFailure(error.what());
        }
    }
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(EndOnUncaughtException);
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // Where no step names itself; the message costs no memory.
        std::fputs("lexoscope-cli: Not enough memory.\n", stderr);
        return kRunError;
    }
}
