#pragma once

#include <cstddef>
#include <string>

#include "core/reading/buffers.h"
#include "core/tables/group_details.h"
#include "core/tables/repeated_fragments.h"
#include "core/text/codepage.h"
#include "core/words/stop_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

struct RunSettings {
    const CodePage& codePage;
    bool keywords = false;
    bool unicode = false;
    std::string ignoreListPath = kIgnoreListName;
    // When set, the run also gathers what the detailed outputs show.
    GroupDetails* details = nullptr;
    // Checked-files runs: the fragments found on at least this share of the
    // pages read (in percent, and on three pages or more) are page furniture
    // and are left out; 0 keeps them. Told to dropped when it is set.
    int dropRepeatedShare = 0;
    DroppedFragments* dropped = nullptr;
    // Built-in stop words left out together with the ignore list.
    StopWordChoice stopWords{};
    int phrases = 0;
    bool byField = false;
};

// The single-file run: the page read as 8-bit lines, converted from UTF-8 when
// one of its first 21 lines declares a UTF charset. Expects empty buffers and
// a path that passed the existence test.
void RunSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers);

struct FileEntry {
    std::string path;
    bool checked = false;
};

}  // namespace lexoscope
