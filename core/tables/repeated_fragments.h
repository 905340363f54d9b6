#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "core/stripping/page_fields.h"
#include "core/tables/page_words.h"
#include "core/text/growth_safe_table.h"
#include "core/text/reading.h"
#include "core/text/text_hash.h"
#include "core/words/word_list.h"

namespace lexoscope {

// A fragment's identity: a 128-bit hash of its text as the word step reads
// it. Two different fragments of a run share one with a chance of about
// n² / 2^129, so a match is taken as it is, without keeping the texts.
struct FragmentKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const FragmentKey&) const = default;
    template <typename H>
    friend H AbslHashValue(H state, const FragmentKey& key) {
        return H::combine(std::move(state), key.low);  // already well mixed
    }
};
FragmentKey KeyOfFragment(std::string_view fragment);

// One page's fragments as the word step sees them: each distinct fragment
// once, with its words counted by spelling (words of more than three
// characters, as PageWords keeps them), and the order of all of them.
class PageFragments {
  public:
    // In the Unicode reading the fragments are UTF-8 and split as it splits.
    explicit PageFragments(Reading reading) : reading_(reading) {}
    // keepShort: also the words that never group, as PageWords keeps them
    // for the totals of the detailed outputs.
    PageFragments(Reading reading, bool keepShort) : reading_(reading), keepShort_(keepShort) {}

    struct Fragment {
        FragmentKey key;
        std::int32_t words = 0;           // every word of the word list, the short ones too
        std::uint32_t firstSpelling = 0;  // into Spellings()
        std::uint32_t spellingCount = 0;
    };

    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);
    // The same, noting the field this occurrence stood in: the same text may
    // stand in a heading and in the body.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field);

    // Also keeps each distinct fragment's phrases of this many words, as
    // PagePhrases counts them; asked before the first fragment.
    void KeepPhrases(int words) { phraseWords_ = words; }
    struct Phrase {
        std::string_view text;
        std::int32_t count;
    };
    struct PhraseRange {
        std::uint32_t first = 0;  // into Phrases()
        std::uint32_t count = 0;
    };
    const std::vector<Phrase>& Phrases() const { return phrases_; }
    // Parallel to Fragments(), when phrases are kept.
    const std::vector<PhraseRange>& PhraseRanges() const { return phraseRanges_; }

    // Distinct, in order of first occurrence on the page.
    const std::vector<Fragment>& Fragments() const { return fragments_; }
    // Every fragment of the page in page order, as an index into Fragments().
    const std::vector<std::uint32_t>& Order() const { return order_; }
    const std::vector<PageWords::Spelling>& Spellings() const { return spellings_; }
    // Parallel to Order() when every fragment was added with its field, else
    // empty.
    const std::vector<PageField>& FieldsOfOrder() const { return fieldsOfOrder_; }

  private:
    bool IsShort(std::string_view word) const;
    void Count(std::string_view word, std::size_t fragmentStart);

    Reading reading_;
    bool keepShort_ = false;
    TextArena text_;
    SafeHashMap<FragmentKey, std::uint32_t> indexOf_;
    std::vector<Fragment> fragments_;
    std::vector<std::uint32_t> order_;
    std::vector<PageWords::Spelling> spellings_;
    TextViewMap<std::uint32_t> positionInFragment_;  // of the fragment being added
    std::vector<PageField> fieldsOfOrder_;
    void KeepPhrasesOf(std::string_view fragment, const IgnoreSet& ignored);
    int phraseWords_ = 0;
    std::vector<Phrase> phrases_;
    std::vector<PhraseRange> phraseRanges_;
};

// What a run left out as page furniture.
struct DroppedFragments {
    std::int64_t fragments = 0;    // distinct
    std::int64_t occurrences = 0;  // on all pages
    std::int64_t words = 0;        // in those occurrences
};

// Finds the fragments that stand on at least a share of the pages read (and
// on three pages or more) and hands on the words of all others. Keeps, for
// the whole run, every distinct fragment's spelling counts once and four
// bytes per fragment occurrence (five when the fields are kept); never a
// page's text.
class RepeatedFragments {
  public:
    // share: in percent, 1 to 100.
    explicit RepeatedFragments(int share) : share_(share) {}

    // The next page read, in list order, under its name.
    void AddPage(std::string name, const PageFragments& page);

    // After the last page: the words of every fragment that is not furniture,
    // page by page in list order and within a page in the order they stand,
    // so the spellings come in order of first occurrence.
    DroppedFragments MergeKept(
        const std::function<void(const std::string& page)>& startPage,
        const std::function<void(std::string_view spelling, std::int32_t count)>& add) const;
    // The same with the field each kept occurrence stood in; every page must
    // have been added with its fields.
    DroppedFragments MergeKeptWithFields(
        const std::function<void(const std::string& page)>& startPage,
        const std::function<void(std::string_view spelling, std::int32_t count, PageField field)>&
            add) const;

    // The same words as MergeKept, each spelling once with all its kept
    // occurrences, in order of first occurrence: the grouping fixes a
    // spelling's group at its first occurrence, so it gives the same table
    // with one lookup per distinct spelling instead of one per occurrence.
    // startPage is still called for every page, before any add.
    DroppedFragments SumKept(
        const std::function<void(const std::string& page)>& startPage,
        const std::function<void(std::string_view spelling, std::int32_t count)>& add) const;

    static constexpr std::uint32_t kFewestPages = 3;

    // The phrases of the page just added (after AddPage), kept once for each
    // fragment not seen before.
    void AddPagePhrases(const PageFragments& page);
    // After the last page: the phrases of every fragment that is not
    // furniture, in the order MergeKept hands on the words.
    void MergeKeptPhrases(
        const std::function<void(std::string_view phrase, std::int32_t count)>& add) const;
    // The same phrases, each once with all its kept occurrences, in order of
    // first occurrence.
    void SumKeptPhrases(
        const std::function<void(std::string_view phrase, std::int32_t count)>& add) const;

  private:
    struct Known {
        std::uint32_t pages = 0;
        std::int32_t words = 0;
        std::uint32_t firstSpelling = 0;  // into spellings_
        std::uint32_t spellingCount = 0;
    };
    struct SpellingCount {
        std::uint32_t spelling;  // into spellingTexts_
        std::int32_t count;
    };

    bool IsFurniture(const Known& fragment) const;
    std::uint32_t SpellingId(std::string_view text);
    // Calls keep for every occurrence that is not furniture, in list order,
    // with its index into order_.
    DroppedFragments ForEachKept(
        const std::function<void(const std::string& page)>& startPage,
        const std::function<void(const Known& fragment, std::size_t occurrence)>& keep) const;
    // Calls visit for every phrase of every occurrence that is not furniture,
    // in list order, with its id.
    void ForEachKeptPhrase(
        const std::function<void(std::uint32_t phrase, std::int32_t count)>& visit) const;

    int share_;
    SafeHashMap<FragmentKey, std::uint32_t> indexOf_;
    std::vector<Known> known_;
    std::vector<SpellingCount> spellings_;
    TextArena spellingText_;
    TextViewMap<std::uint32_t> spellingIds_;
    std::vector<std::string_view> spellingTexts_;
    std::vector<std::uint32_t> order_;   // every occurrence, into known_
    std::vector<std::size_t> pageEnds_;  // into order_
    std::vector<std::string> pageNames_;
    // Parallel to order_ when the pages came with their fields: one byte per
    // occurrence, as one text may stand in different fields.
    std::vector<PageField> fieldsOfOrder_;
    // Phrases, when kept: each known fragment's, by text id.
    struct PhraseCount {
        std::uint32_t phrase;  // into phraseTexts_
        std::int32_t count;
    };
    std::vector<PageFragments::PhraseRange> knownPhrases_;  // parallel to known_
    std::vector<PhraseCount> phrases_;
    TextArena phraseText_;
    TextViewMap<std::uint32_t> phraseIds_;
    std::vector<std::string_view> phraseTexts_;
};

}  // namespace lexoscope
