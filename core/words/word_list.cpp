/*
 * Turns fragments into the words of a run: each piece is looked up in the ignore list as it
 * stands, and those that stay then have their quotes and "@" signs edited. BuildWordList and both
 * forms of VisitWordList share one path, which ends in the form that takes an IgnoreSet.
 * SplitWords, ApplyIgnoreList and EditWordCharacters do the same steps over kept vectors and give
 * the same list when called in that order.
 */
#include "core/words/word_list.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/reading/regular_file.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

namespace lexoscope {

namespace {

bool IgnoreListExists(const std::string& path) {
    struct stat status {};
    // A name that stat cannot reach, for whatever reason, counts as no list. A FIFO or a device
    // counts as a list here and is left to ReadRegularFile.
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace

void EditCharacters(std::string& word) {
    std::erase(word, '"');
    std::replace(word.begin(), word.end(), '@', ' ');
}

std::vector<std::string> ReadIgnoreList(const std::string& path) {
    if (!IgnoreListExists(path)) {
        return {};
    }
    return SplitTextLines(ReadRegularFile(path));
}

IgnoreSet::IgnoreSet(Reading reading, const std::vector<std::string>& entries) : reading_(reading) {
    for (const std::string& entry : entries) {
        // Contains must upper-case words to the same bytes as this does for entries, in either
        // reading, or an entry would never match.
        upperEntries_.insert(reading.IsUnicode() ? UpperUtf8(entry)
                                                 : reading.GetCodePage().UpperLocale(entry));
    }
}

bool IgnoreSet::Contains(std::string_view word) const {
    if (upperEntries_.empty()) {
        return false;
    }
    if (reading_.IsUnicode()) {
        // Upper-casing UTF-8 can change the number of bytes, so the byte by byte way below serves
        // code pages alone.
        return upperEntries_.contains(std::string_view(UpperUtf8(word)));
    }
    // Each thread keeps its own buffer between calls, so a lookup allocates only when a word is
    // longer than the buffer has held before.
    thread_local std::string upper;
    upper.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        upper[i] = static_cast<char>(
            reading_.GetCodePage().UpperByte(static_cast<unsigned char>(word[i])));
    }
    return upperEntries_.contains(std::string_view(upper));
}

std::vector<std::string> SplitWords(const std::vector<std::string>& fragments) {
    std::vector<std::string> words;
    for (const std::string& fragment : fragments) {
        // The pieces are views into the fragment, so they are copied to outlive it.
        ForEachWordOf(fragment, [&](std::string_view word) { words.emplace_back(word); });
    }
    return words;
}

void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words) {
    const IgnoreSet ignored(codePage, entries);
    std::erase_if(words, [&](const std::string& word) { return ignored.Contains(word); });
}

void EditWordCharacters(std::vector<std::string>& words) {
    for (std::string& word : words) {
        EditCharacters(word);
    }
}

void VisitWordList(const CodePage& codePage, const std::vector<std::string>& fragments,
                   const std::string& ignoreListPath,
                   const std::function<void(std::string&&)>& visit) {
    // The list is read in full before the first word is visited, so a list that cannot be read
    // throws with nothing handed over. The temporary set lives until the call returns.
    VisitWordList(fragments, IgnoreSet(codePage, ReadIgnoreList(ignoreListPath)), visit);
}

void VisitWordList(const std::vector<std::string>& fragments, const IgnoreSet& ignored,
                   const std::function<void(std::string&&)>& visit) {
    // The ignore list sees each word before its double quotes and "@" signs
    // are edited.
    for (const std::string& fragment : fragments) {
        ForEachWordOf(fragment, [&](std::string_view piece) {
            if (!ignored.Contains(piece)) {
                // Only a word that stays is copied. It may be empty after the edits and is still
                // handed over.
                std::string word(piece);
                EditCharacters(word);
                visit(std::move(word));
            }
        });
    }
}

std::vector<std::string> BuildWordList(const CodePage& codePage,
                                       const std::vector<std::string>& fragments,
                                       const std::string& ignoreListPath) {
    std::vector<std::string> words;
    VisitWordList(codePage, fragments, ignoreListPath,
                  [&](std::string&& word) { words.push_back(std::move(word)); });
    return words;
}

}  // namespace lexoscope
