#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "core/tables/page_words.h"
#include "core/text/codepage.h"
#include "core/text/growth_safe_table.h"
#include "core/text/huge_pages.h"
#include "core/text/reading.h"
#include "core/words/word_list.h"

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

// How phrases compare: by their upper-case forms, byte by byte in the code
// page, by code point in UTF-8 (as the Unicode grouping upper-cases).
class PhraseFolding {
  public:
    explicit PhraseFolding(Reading reading) : reading_(reading) {}
    Reading GetReading() const { return reading_; }
    bool Utf8() const { return reading_.IsUnicode(); }
    const CodePage& Page() const { return reading_.GetCodePage(); }
    bool Same(std::string_view a, std::string_view b) const;

  private:
    Reading reading_;
};

// The phrases of one page: the runs of a fixed number of words that stand
// in one fragment. The words are those of the word step, in order: split at
// spaces (a word before a space needs three characters; in UTF-8 as the
// Unicode reading splits them), character edits made; the words of three
// characters or fewer are words of a phrase like any other. A phrase that
// begins or ends with a word the ignore list removes is not counted; one
// with such a word inside is. The page counts its own phrases, each kept as
// first seen on it with the hash of its upper-case form, so that a page can
// be read on any thread and merged in order with one lookup per distinct
// phrase. Views into its own text: neither copied nor moved.
class PagePhrases final : public WordSink {
  public:
    PagePhrases(Reading reading, int words);
    PagePhrases(const PagePhrases&) = delete;
    PagePhrases& operator=(const PagePhrases&) = delete;

    // Splits the fragment itself.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);

    // The words of one fragment from a pass that splits it anyway: each word
    // after its edits, with whether the ignore list removes it (as seen
    // before the edits).
    void StartFragment() override;
    void AddWord(std::string_view word, bool ignored) override;
    void EndFragment() override;

    // Each distinct phrase as first seen, with its count, in that order.
    template <typename Visit>
    void ForEachDistinct(Visit visit) const {
        for (const Counted& phrase : distinct_) {
            visit(std::string_view(text_).substr(phrase.found.offset, phrase.found.size),
                  phrase.count);
        }
    }

  private:
    friend class PhraseCounter;
    struct WordSpan {
        std::size_t begin;  // into text_
        std::size_t end;
        std::uint64_t hash;   // of the upper-case form, see PhraseHash
        std::uint64_t power;  // the hash's base to the power of its length
        bool ignored;
    };
    struct Found {
        std::size_t offset;  // into text_
        std::uint32_t size;  // a fragment is read as at most 4,096 characters
        std::uint32_t hash;
    };
    struct FoundHash {
        std::size_t operator()(const Found& found) const { return found.hash; }
    };
    struct FoundEqual {
        const PagePhrases* page;
        bool operator()(const Found& a, const Found& b) const;
    };

    void HashUpper(std::string_view upper, WordSpan& span) const;

    PhraseFolding folding_;
    int words_;
    std::string text_;  // the words of each fragment joined by blanks
    std::size_t fragmentStart_ = 0;
    std::vector<WordSpan> spans_;  // of the fragment being added
    std::string scratch_;          // a word after its edits
    struct Counted {
        Found found;
        std::int64_t count;
    };
    // Each distinct phrase of the page with its count, in the order first
    // seen, and where it stands in that list.
    std::vector<Counted> distinct_;
    SafeHashMap<Found, std::uint32_t, FoundHash, FoundEqual> positions_;
    std::int64_t counted_ = 0;
};

// The phrases of a run, fed page by page in list order. Phrases are one when
// their upper-case forms are; each is kept once, as first seen, in an arena,
// with a 16-byte key and its count in a flat table, so memory follows the
// number of distinct phrases. In UTF-8, equal counts are ordered by the
// Unicode word table's collation.
class PhraseCounter {
  public:
    PhraseCounter(Reading reading, int words);

    void Add(const PagePhrases& page);
    // A phrase counted apart from its page (as its words joined by blanks).
    void AddPhrase(std::string_view text, std::int64_t count);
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
        PhraseFolding folding;
        bool operator()(const Key& a, const Key& b) const {
            return a.hash == b.hash && folding.Same(a.Text(), b.Text());
        }
    };

    PhraseFolding folding_;
    int words_;
    TextArena text_{kHugePageSize};
    SafeHashMap<Key, std::int64_t, KeyHash, KeyEqual,
                HugePageAllocator<std::pair<const Key, std::int64_t>>>
        counts_;
    std::int64_t counted_ = 0;
};

// Whether the word step leaves the word out; the phrases ask the same.
inline bool IsIgnoredWord(const IgnoreSet& ignored, std::string_view word) {
    return ignored.Contains(word);
}

}  // namespace lexoscope
