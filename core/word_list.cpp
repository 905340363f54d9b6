#include "core/word_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>

#include "core/buffers.h"
#include "core/page_loading.h"
#include "core/text.h"

namespace lexoscope {

namespace {

// A word that stands before a space needs more than this many characters.
constexpr std::size_t kShortPiece = 2;

bool IgnoreListExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void AppendWordsOf(std::string_view fragment, std::vector<std::string>& words) {
    std::string_view rest = TrimBlank(fragment.substr(0, Page2List::kMaxReadBack));
    if (rest.empty()) {
        return;
    }
    for (std::size_t space = rest.find(' '); space != std::string_view::npos;
         space = rest.find(' ')) {
        const std::string_view piece = rest.substr(0, space);
        if (piece.size() > kShortPiece) {
            words.emplace_back(TrimBlank(piece));
        }
        rest.remove_prefix(space + 1);
    }
    words.emplace_back(TrimBlank(rest));
}

}  // namespace

std::vector<std::string> SplitWords(const std::vector<std::string>& fragments) {
    std::vector<std::string> words;
    for (const std::string& fragment : fragments) {
        AppendWordsOf(fragment, words);
    }
    return words;
}

void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words) {
    if (entries.empty()) {
        return;
    }
    std::unordered_set<std::string> ignored;
    for (const std::string& entry : entries) {
        ignored.insert(codePage.UpperLocale(entry));
    }
    std::erase_if(words, [&](const std::string& word) {
        return ignored.contains(codePage.UpperLocale(word));
    });
}

void EditWordCharacters(std::vector<std::string>& words) {
    for (std::string& word : words) {
        std::erase(word, '"');
        std::replace(word.begin(), word.end(), '@', ' ');
    }
}

std::vector<std::string> BuildWordList(const CodePage& codePage,
                                       const std::vector<std::string>& fragments,
                                       const std::string& ignoreListPath) {
    std::vector<std::string> words = SplitWords(fragments);
    if (IgnoreListExists(ignoreListPath)) {
        ApplyIgnoreList(codePage, ReadTextLines(ignoreListPath), words);
    }
    EditWordCharacters(words);
    return words;
}

}  // namespace lexoscope
