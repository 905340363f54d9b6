#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "core/codepage.h"
#include "core/page_words.h"
#include "core/word_list.h"

namespace lexoscope {

// Phrase lengths the counter takes.
inline constexpr int kMinPhraseWords = 2;
inline constexpr int kMaxPhraseWords = 3;

struct PhraseRow {
    std::string text;  // as first seen
    std::int64_t count = 0;
};

// The phrase table of a run: every phrase seen three times or more, most
// frequent first, and what its share is taken of.
struct PhraseTable {
    int words = 0;             // per phrase
    std::int64_t counted = 0;  // every phrase counted
    std::int64_t distinct = 0;
    std::vector<PhraseRow> rows;
};

// Counts the runs of a fixed number of words that stand in one fragment. The
// words are those of the word step, in order: split at spaces (a word before
// a space needs three characters), character edits made; the words of three
// characters or fewer are words of a phrase like any other. A phrase that
// begins or ends with a word the ignore list removes is not counted; one
// with such a word inside is. Phrases are one when their upper-case forms
// are; each is kept once, as first seen, in an arena, so memory follows the
// number of distinct phrases.
class PhraseCounter {
  public:
    PhraseCounter(const CodePage& codePage, int words);
    PhraseCounter(PhraseCounter&&) = default;

    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);
    // Adds the counts of a later part of the run (a later page).
    void Merge(const PhraseCounter& later);

    std::int64_t Counted() const { return counted_; }
    std::size_t Distinct() const { return counts_.size(); }
    PhraseTable Table() const;

  private:
    // Hash and equality of the upper-case forms, without making them.
    struct UpperHash {
        const CodePage* codePage;
        std::size_t operator()(std::string_view text) const;
    };
    struct UpperEqual {
        const CodePage* codePage;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void Count(std::string_view phrase, std::int64_t occurrences);

    const CodePage* codePage_;
    int words_;
    TextArena text_;
    absl::flat_hash_map<std::string_view, std::int64_t, UpperHash, UpperEqual> counts_;
    std::int64_t counted_ = 0;
    // Scratch of AddFragment: the fragment's words joined by blanks.
    std::string joined_;
    struct WordSpan {
        std::size_t begin;
        std::size_t end;
        bool ignored;
    };
    std::vector<WordSpan> spans_;
};

// Whether the word step leaves the word out; the phrases ask the same.
inline bool IsIgnoredWord(const IgnoreSet& ignored, std::string_view word) {
    return ignored.Contains(word);
}

}  // namespace lexoscope
