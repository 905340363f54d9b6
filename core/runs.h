#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/buffers.h"
#include "core/codepage.h"
#include "core/group_details.h"
#include "core/word_list.h"

namespace lexoscope {

struct RunSettings {
    const CodePage& codePage;
    bool keywords = false;
    std::string ignoreListPath = kIgnoreListName;
    // When set, the run also gathers what the detailed outputs show.
    GroupDetails* details = nullptr;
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

// The checked-files run over count entries, each read when the run reaches it.
// beforeEntry is called before every entry, checked or not.
void RunCheckedFiles(std::size_t count, const std::function<FileEntry(std::size_t)>& entryAt,
                     const std::function<void()>& beforeEntry, const RunSettings& settings,
                     Buffers& buffers);

}  // namespace lexoscope
