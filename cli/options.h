#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/reading/folder_scan.h"
#include "core/words/stop_words.h"
#include "formats/format.h"

namespace cli {

enum class Stage { Fragments, Words, Table };

using Format = lexoscope::formats::Format;

struct Options {
    std::vector<std::string> files;
    std::string dir;  // empty: the files are given
    std::string mask = lexoscope::kDefaultMask;
    bool subdirs = false;
    bool list = false;
    bool null = false;  // --list: names end in NUL, unquoted
    bool checked = false;
    bool keywords = false;
    bool unicode = false;
    std::string codePage;  // empty: from the locale
    Stage stage = Stage::Table;
    std::string output;  // empty: no result file
    // Given or not: -o alone keeps the classic result file.
    std::optional<Format> format;
    std::string ignoreList = "IgnoreList.txt";
    bool ignoreListNamed = false;  // then it must exist
    bool perPage = false;          // --format: each group's pages
    // The HTML report's language; not given: from the locale.
    std::optional<lexoscope::formats::ReportLanguage> language;
    unsigned threads = 0;    // pages worked on at once in a checked run; 0: every core
    bool quiet = false;      // no progress line
    std::string context;     // --context: the word, in UTF-8; empty: none
    std::size_t width = 40;  // --context: characters either side
    bool help = false;
    bool version = false;
    // --checked: leave out the fragments on at least this share (percent) of
    // the pages; 0: keep them.
    int dropRepeatedShare = 0;
    lexoscope::StopWordChoice stopWords;
    int phrases = 0;       // words per phrase: the phrase table instead
    bool byField = false;  // each group's count by field besides
};

// A command line that cannot be run as given.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace cli
