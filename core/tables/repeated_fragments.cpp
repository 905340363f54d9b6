/*
 * Splits pages into fragments, notes on how many pages each distinct fragment stands, and replays
 * the words and phrases of those that are not on too large a share of them. A page first goes into
 * a PageFragments, which counts words once per distinct fragment and keeps the order of all
 * occurrences. RepeatedFragments then merges the pages one by one, turning page indexes into
 * run-wide ids. What is dropped depends on the number of pages merged so far, so the merging and
 * summing calls belong after the last page. Phrases follow the same path, with AddPagePhrases
 * called after AddPage for the same page.
 */
#include "core/tables/repeated_fragments.h"

#include <algorithm>
#include <limits>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/tables/phrase_counts.h"
#include "core/text/error.h"
#include "core/words/unicode_words.h"

namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;
constexpr std::int64_t kPercent = 100;

// Totals by id, and the ids in order of first occurrence.
class SumById {
  public:
    explicit SumById(std::size_t ids) : totals_(ids) {}
    // Expects positive counts: a total of zero is what marks an id as not seen yet, so adding zero
    // would let the id enter the order twice.
    void Add(std::uint32_t id, std::int32_t count) {
        if (totals_[id] == 0) {
            order_.push_back(id);
        }
        totals_[id] += count;
    }
    // Each id's total in order, cut into adds that fit the callee's count.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const std::uint32_t id : order_) {
            // A total of 3,000,000,000 is handed over as 2,147,483,647 and then 852,516,353.
            for (std::int64_t left = totals_[id]; left > 0;) {
                const auto count = static_cast<std::int32_t>(
                    std::min<std::int64_t>(left, std::numeric_limits<std::int32_t>::max()));
                visit(id, count);
                left -= count;
            }
        }
    }

  private:
    std::vector<std::int64_t> totals_;
    std::vector<std::uint32_t> order_;
};

}  // namespace

// The 128-bit hash stands for the text from here on: fragments with equal keys are taken as the
// same, and their texts are not compared.
FragmentKey KeyOfFragment(std::string_view fragment) {
    const XXH128_hash_t hash = XXH3_128bits(fragment.data(), fragment.size());
    return {hash.low64, hash.high64};
}

void PageFragments::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    // The cut comes before the key is taken, so fragments that differ only beyond the read-back
    // limit count as one.
    fragment = reading_.IsUnicode() ? ReadBackPart(fragment, Reading::Kind::Unicode)
                                    : fragment.substr(0, kReadFragmentLength);
    // The index is handed out before the entry exists. It holds because a new fragment appends
    // exactly one entry to fragments_ further down.
    const auto [at, added] = indexOf_.try_emplace(KeyOfFragment(fragment),
                                                  static_cast<std::uint32_t>(fragments_.size()));
    // Repeats are noted here too, so the order has one element per occurrence while fragments_ has
    // one per distinct text.
    order_.push_back(at->second);
    if (!added) {
        return;  // the same words again: counted once per page
    }
    Fragment entry{.key = at->first,
                   .words = 0,
                   .firstSpelling = static_cast<std::uint32_t>(spellings_.size()),
                   .spellingCount = 0};
    positionInFragment_.clear();
    const std::size_t start = spellings_.size();
    // The spellings are views, so the words are split from the page's own copy, which outlives the
    // caller's text.
    const std::string_view kept = text_.Add(fragment);
    const auto countWord = [&](std::string_view piece) {
        // The ignore list sees the word before its edits, as in PageWords. An ignored word is
        // missing from the fragment's word total as well.
        if (ignored.Contains(piece)) {
            return;
        }
        // Short words count here even when Count leaves them out below, so this total can exceed
        // the sum of the spelling counts.
        ++entry.words;
        if (!NeedsCharacterEdits(piece)) {
            Count(piece, start);
            return;
        }
        std::string word(piece);
        EditCharacters(word);
        // Count would turn a short word away as well; asking first keeps its text out of the
        // arena.
        if (keepShort_ || !IsShort(word)) {
            Count(text_.Add(word), start);
        }
    };
    if (reading_.IsUnicode()) {
        ForEachUnicodeWordOf(kept, countWord);
    } else {
        ForEachWordOf(kept, countWord);
    }
    entry.spellingCount = static_cast<std::uint32_t>(spellings_.size() - start);
    fragments_.push_back(entry);
    // With phrases on, every distinct fragment gets a range, even an empty one, which keeps
    // phraseRanges_ parallel to fragments_.
    if (phraseWords_ > 0) {
        KeepPhrasesOf(kept, ignored);
    }
}

void PageFragments::KeepPhrasesOf(std::string_view fragment, const IgnoreSet& ignored) {
    PagePhrases phrases(reading_, phraseWords_);
    phrases.AddFragment(fragment, ignored);
    PhraseRange range{.first = static_cast<std::uint32_t>(phrases_.size()), .count = 0};
    phrases.ForEachDistinct([&](std::string_view text, std::int64_t count) {
        // The phrases are views into the local PagePhrases, which ends with this method, so their
        // text is copied.
        phrases_.push_back({text_.Add(text), static_cast<std::int32_t>(count)});
    });
    range.count = static_cast<std::uint32_t>(phrases_.size() - range.first);
    phraseRanges_.push_back(range);
}

bool PageFragments::IsShort(std::string_view word) const {
    return reading_.IsUnicode() ? !IsCountedUnicodeWord(word) : word.size() <= kShortWord;
}

void PageFragments::AddFragment(std::string_view fragment, const IgnoreSet& ignored,
                                PageField field) {
    AddFragment(fragment, ignored);
    // One field per occurrence, repeats included. Mixing this overload with the one without a
    // field leaves fewer fields than occurrences, which MergeKeptWithFields refuses.
    fieldsOfOrder_.push_back(field);
}

void PageFragments::Count(std::string_view word, std::size_t fragmentStart) {
    if (!keepShort_ && IsShort(word)) {
        return;
    }
    // Positions count from the fragment's first spelling. If that is at 10, the fragment's second
    // distinct word gets position 1 and is stored at 11; seeing it again raises the count at 10 +
    // 1.
    const auto [at, added] = positionInFragment_.try_emplace(
        word, static_cast<std::uint32_t>(spellings_.size() - fragmentStart));
    if (added) {
        spellings_.push_back({word, 1});
    } else {
        ++spellings_[fragmentStart + at->second].count;
    }
}

// Ids are dense and equal the index in spellingTexts_, which lets SumKept use a plain array for
// its totals.
std::uint32_t RepeatedFragments::SpellingId(std::string_view text) {
    const auto found = spellingIds_.find(text);
    if (found != spellingIds_.end()) {
        return found->second;
    }
    // Copied into the run's own text, since the view passed in may point into a page.
    const std::string_view kept = spellingText_.Add(text);
    const auto id = static_cast<std::uint32_t>(spellingTexts_.size());
    spellingIds_.emplace(kept, id);
    spellingTexts_.push_back(kept);
    return id;
}

void RepeatedFragments::AddPage(std::string name, const PageFragments& page) {
    // Each distinct fragment of the page counts once toward its pages.
    std::vector<std::uint32_t> known(page.Fragments().size());
    for (std::size_t i = 0; i < page.Fragments().size(); ++i) {
        const PageFragments::Fragment& fragment = page.Fragments()[i];
        // Spellings are copied only when the fragment is new to the run; a later page with the
        // same key adds just to the page count.
        const auto [at, added] =
            indexOf_.try_emplace(fragment.key, static_cast<std::uint32_t>(known_.size()));
        if (added) {
            known_.push_back({.pages = 0,
                              .words = fragment.words,
                              .firstSpelling = static_cast<std::uint32_t>(spellings_.size()),
                              .spellingCount = fragment.spellingCount});
            for (std::uint32_t s = 0; s < fragment.spellingCount; ++s) {
                const PageWords::Spelling& spelling = page.Spellings()[fragment.firstSpelling + s];
                spellings_.push_back({SpellingId(spelling.text), spelling.count});
            }
        }
        ++known_[at->second].pages;
        // Maps the fragment's index on this page to its index in the run, used next to translate
        // the order.
        known[i] = at->second;
    }
    for (const std::uint32_t index : page.Order()) {
        order_.push_back(known[index]);
    }
    fieldsOfOrder_.insert(fieldsOfOrder_.end(), page.FieldsOfOrder().begin(),
                          page.FieldsOfOrder().end());
    // Ends are exclusive and run over all pages: pages of 3 and 2 occurrences give 3 and 5. A page
    // without fragments repeats the previous end and still counts as a page.
    pageEnds_.push_back(order_.size());
    pageNames_.push_back(std::move(name));
}

// Multiplies instead of dividing, so nothing is rounded. With a share of 50 and 7 pages, 3 pages
// give 300 against 350 and the fragment stays; 4 give 400 and it is dropped, provided kFewestPages
// is reached too.
bool RepeatedFragments::IsFurniture(const Known& fragment) const {
    return fragment.pages >= kFewestPages &&
           std::int64_t{fragment.pages} * kPercent >=
               std::int64_t{share_} * static_cast<std::int64_t>(pageEnds_.size());
}

// Walks the occurrences page by page and reports what was left out: distinct fragments, their
// occurrences and the words in them.
DroppedFragments RepeatedFragments::ForEachKept(
    const std::function<void(const std::string& page)>& startPage,
    const std::function<void(const Known& fragment, std::size_t occurrence)>& keep) const {
    DroppedFragments dropped;
    for (const Known& fragment : known_) {
        dropped.fragments += IsFurniture(fragment) ? 1 : 0;
    }
    // Not reset between pages: it is the position in the whole run's order, which is also the
    // index into fieldsOfOrder_.
    std::size_t at = 0;
    for (std::size_t page = 0; page < pageEnds_.size(); ++page) {
        // Called for every page, even one whose fragments are all dropped; an empty function is
        // allowed.
        if (startPage) {
            startPage(pageNames_[page]);
        }
        for (; at < pageEnds_[page]; ++at) {
            const Known& fragment = known_[order_[at]];
            if (IsFurniture(fragment)) {
                ++dropped.occurrences;
                dropped.words += fragment.words;
                continue;
            }
            keep(fragment, at);
        }
    }
    return dropped;
}

// Calls add for each kept occurrence, so a spelling comes again with every fragment that holds it,
// after the startPage of its page.
DroppedFragments RepeatedFragments::MergeKept(
    const std::function<void(const std::string& page)>& startPage,
    const std::function<void(std::string_view spelling, std::int32_t count)>& add) const {
    return ForEachKept(startPage, [&](const Known& fragment, std::size_t /*occurrence*/) {
        for (std::uint32_t s = 0; s < fragment.spellingCount; ++s) {
            const SpellingCount& spelling = spellings_[fragment.firstSpelling + s];
            add(spellingTexts_[spelling.spelling], spelling.count);
        }
    });
}

// Calls add with run totals, after startPage has run for all pages, so the counts can't be
// assigned to a page. Spellings come in the order MergeKept would first give them.
DroppedFragments RepeatedFragments::SumKept(
    const std::function<void(const std::string& page)>& startPage,
    const std::function<void(std::string_view spelling, std::int32_t count)>& add) const {
    SumById sum(spellingTexts_.size());
    const DroppedFragments dropped =
        ForEachKept(startPage, [&](const Known& fragment, std::size_t /*occurrence*/) {
            for (std::uint32_t s = 0; s < fragment.spellingCount; ++s) {
                const SpellingCount& spelling = spellings_[fragment.firstSpelling + s];
                sum.Add(spelling.spelling, spelling.count);
            }
        });
    sum.ForEach([&](std::uint32_t id, std::int32_t count) { add(spellingTexts_[id], count); });
    return dropped;
}

DroppedFragments RepeatedFragments::MergeKeptWithFields(
    const std::function<void(const std::string& page)>& startPage,
    const std::function<void(std::string_view spelling, std::int32_t count, PageField field)>& add)
    const {
    // Checked before any callback runs, so a caller gets either all the words or none.
    if (fieldsOfOrder_.size() != order_.size()) {
        throw Error("The fields of the fragments were not kept");
    }
    return ForEachKept(startPage, [&](const Known& fragment, std::size_t occurrence) {
        for (std::uint32_t s = 0; s < fragment.spellingCount; ++s) {
            const SpellingCount& spelling = spellings_[fragment.firstSpelling + s];
            add(spellingTexts_[spelling.spelling], spelling.count, fieldsOfOrder_[occurrence]);
        }
    });
}

void RepeatedFragments::AddPagePhrases(const PageFragments& page) {
    for (std::size_t i = 0; i < page.Fragments().size(); ++i) {
        // The result of find is used unchecked: AddPage must already have taken this page.
        const std::uint32_t known = indexOf_.find(page.Fragments()[i].key)->second;
        if (known < knownPhrases_.size()) {
            continue;  // seen on an earlier page, or earlier on this one
        }
        // Fragments new to the run come in page order, as AddPage added them.
        const PageFragments::PhraseRange range = page.PhraseRanges()[i];
        // Lands at index known, because new fragments have consecutive indexes. With five entries
        // held, a page whose fragments are 2, 5 and 6 skips 2 and appends 5 and 6. Leaving out a
        // page that brought new fragments would shift all later entries.
        knownPhrases_.push_back({static_cast<std::uint32_t>(phrases_.size()), range.count});
        for (std::uint32_t p = 0; p < range.count; ++p) {
            const PageFragments::Phrase& phrase = page.Phrases()[range.first + p];
            const auto found = phraseIds_.find(phrase.text);
            std::uint32_t id = 0;
            if (found != phraseIds_.end()) {
                id = found->second;
            } else {
                id = static_cast<std::uint32_t>(phraseTexts_.size());
                const std::string_view kept = phraseText_.Add(phrase.text);
                phraseIds_.emplace(kept, id);
                phraseTexts_.push_back(kept);
            }
            phrases_.push_back({id, phrase.count});
        }
    }
}

// Goes by occurrence, so a kept fragment that stands twice gives its phrases twice. Needs
// AddPagePhrases to have run for every page added.
void RepeatedFragments::ForEachKeptPhrase(
    const std::function<void(std::uint32_t phrase, std::int32_t count)>& visit) const {
    for (const std::uint32_t known : order_) {
        if (IsFurniture(known_[known])) {
            continue;
        }
        const PageFragments::PhraseRange range = knownPhrases_[known];
        for (std::uint32_t p = 0; p < range.count; ++p) {
            const PhraseCount& phrase = phrases_[range.first + p];
            visit(phrase.phrase, phrase.count);
        }
    }
}

void RepeatedFragments::MergeKeptPhrases(
    const std::function<void(std::string_view phrase, std::int32_t count)>& add) const {
    ForEachKeptPhrase(
        [&](std::uint32_t phrase, std::int32_t count) { add(phraseTexts_[phrase], count); });
}

// Gives each phrase's total after the walk, in order of first kept occurrence; only a total beyond
// 32 bits comes in several adds.
void RepeatedFragments::SumKeptPhrases(
    const std::function<void(std::string_view phrase, std::int32_t count)>& add) const {
    SumById sum(phraseTexts_.size());
    ForEachKeptPhrase([&](std::uint32_t phrase, std::int32_t count) { sum.Add(phrase, count); });
    sum.ForEach([&](std::uint32_t id, std::int32_t count) { add(phraseTexts_[id], count); });
}

}  // namespace lexoscope
