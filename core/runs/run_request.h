#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/html/main_content.h"
#include "core/reading/folder_scan.h"
#include "core/runs/table_format.h"
#include "core/text/codepage.h"
#include "core/text/reading.h"
#include "core/words/stop_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

struct FileEntry {
    std::string path;
    bool checked = false;
};

// The folder whose files a run reads, as the command line names it.
struct FolderChoice {
    std::string path{};
    std::string mask = kDefaultMask;
    bool subfolders = false;
};

// How far a run goes: the table, or only its fragments or its words.
// Text: the page's text as read, one block a line (in the code-page reading
// the fragments its line rules cut, which is the text it reads).
enum class RunStage { Fragments, Words, Table, Text };

// A rule of which options of a request go together, broken. Listed in the
// order Validate checks them; each front words them in its own terms.
enum class RequestConflict {
    FileListWithResultFile,      // the files listed, no table to save
    FileListWithFormat,          // the files listed, no table to format
    FormatWithStage,             // a format is the table's
    PerPageWithStage,            // the pages per group are the table's
    FileListWithPerPage,         // the files listed, no table to add pages to
    ReportLanguageWithoutHtml,   // only the HTML report has texts of its own
    ContextWidthWithoutWord,     // a width without a word to show
    ContextWithFileList,         // the files listed, no group to show
    ContextWithStage,            // the context comes from the table's groups
    ContextWithFormat,           // the context is text or JSON
    ContextWithPerPage,          // the context lists the pages itself
    DropRepeatedWithoutChecked,  // repeated fragments need many pages
    LeftOutWordsWithStage,       // what is left out changes the table
    ExtraTablesWithTableLess,    // phrases and fields are tables of their own
    ExtraTablesWithContext,      // the context lists one word's group
};

// Everything a run asks for, built by either front and handed to the core's
// runs as it is. A plain value: it holds the code page by name, so it can
// cross to a worker thread that opens its own.
struct RunRequest {
    // The pages. The checked-files run reads the checked entries, in order;
    // the single-file run reads the first entry alone.
    bool checked = false;
    std::vector<FileEntry> entries{};
    // Where the command line takes its entries from; none: they are given.
    std::optional<FolderChoice> folder{};

    // How the pages are read.
    std::string codePageName{};
    Reading::Kind readingKind = Reading::Kind::CodePage;

    // What the run counts and leaves out.
    bool keywords = false;
    bool mainContent = false;  // only each page's main content; implies the Unicode reading
    std::string ignoreListPath = kIgnoreListName;
    bool ignoreListRequired = false;  // named by the user: it must exist
    StopWordChoice stopWords{};
    // Checked-files run: the fragments found on at least this share of the
    // pages read (in percent, and on three pages or more) are page furniture
    // and are left out; 0 keeps them.
    int dropRepeatedShare = 0;
    int phrases = 0;       // words per phrase (2 or 3): the phrase table; 0: none
    bool byField = false;  // each group's count by field besides
    unsigned threads = 0;  // pages worked on at once; 0: every core

    // What comes out.
    bool fileListOnly = false;  // the folder's files listed, no run
    RunStage stage = RunStage::Table;
    bool details = false;                 // the groups' members and pages gathered besides
    bool perPage = false;                 // the pages of each group shown
    std::optional<TableFormat> format{};  // none: the classic table
    std::optional<ReportLanguage> reportLanguage{};
    std::string resultFile{};   // the table saved there too; empty: not saved
    std::string contextWord{};  // every occurrence of its group shown (UTF-8); empty: none
    std::optional<std::size_t> contextWidth{};  // characters either side

    static constexpr std::size_t kDefaultContextWidth = 40;

    bool IsUnicode() const { return readingKind == Reading::Kind::Unicode || mainContent; }
    // What of each page's text the run reads.
    html::TextChoice TextChoice() const {
        return {.keywords = keywords, .mainContent = mainContent};
    }
    // The reading over the code page opened for codePageName.
    Reading ReadingWith(const CodePage& codePage) const;
    std::size_t ContextWidth() const { return contextWidth.value_or(kDefaultContextWidth); }
    // Phrases or fields: tables besides the groups.
    bool HasExtraTables() const { return phrases > 0 || byField; }

    // The first rule of which options go together that the request breaks,
    // in the order of RequestConflict; nothing when they all go together.
    std::optional<RequestConflict> Validate() const;
};

}  // namespace lexoscope
