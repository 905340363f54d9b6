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

// The phrases of one page: the runs of a fixed number of words that stand
// in one fragment. The words are those of the word step, in order: split at
// spaces (a word before a space needs three characters), character edits
// made; the words of three characters or fewer are words of a phrase like
// any other. A phrase that begins or ends with a word the ignore list
// removes is not counted; one with such a word inside is. Each phrase found
// is kept with the hash of its upper-case form, made here, so that a page
// can be read on any thread and merged cheaply in order.
class PagePhrases {
  public:
    PagePhrases(const CodePage& codePage, int words);
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);

  private:
    friend class PhraseCounter;
    struct Found {
        std::size_t offset;  // into text_
        std::uint32_t size;  // a fragment is read as at most 4,096 characters
        std::uint32_t hash;
    };
    struct WordSpan {
        std::size_t begin;
        std::size_t end;
        bool ignored;
    };

    const CodePage* codePage_;
    int words_;
    std::string text_;  // the words of each fragment joined by blanks
    std::vector<Found> found_;
    std::string upper_;  // scratch: a fragment's words upper-cased
    std::vector<WordSpan> spans_;
};

// The phrases of a run, fed page by page in list order. Phrases are one when
// their upper-case forms are; each is kept once, as first seen, in an arena,
// with a 16-byte key and its count in a flat table, so memory follows the
// number of distinct phrases.
class PhraseCounter {
  public:
    PhraseCounter(const CodePage& codePage, int words);

    void Add(const PagePhrases& page);
    // One fragment as a page of its own.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);

    int Words() const { return words_; }
    std::int64_t Counted() const { return counted_; }
    std::size_t Distinct() const { return counts_.size(); }
    PhraseTable Table() const;

  private:
    // A phrase as first seen with the hash of its upper-case form: the table
    // grows without hashing any text again.
    struct Key {
        const char* data;
        std::uint32_t size;
        std::uint32_t hash;
        std::string_view Text() const { return {data, size}; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };
    struct KeyEqual {
        const CodePage* codePage;
        bool operator()(const Key& a, const Key& b) const;
    };

    const CodePage* codePage_;
    int words_;
    TextArena text_;
    absl::flat_hash_map<Key, std::int64_t, KeyHash, KeyEqual> counts_;
    std::int64_t counted_ = 0;
};

// Whether the word step leaves the word out; the phrases ask the same.
inline bool IsIgnoredWord(const IgnoreSet& ignored, std::string_view word) {
    return ignored.Contains(word);
}

}  // namespace lexoscope
