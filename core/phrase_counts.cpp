/*
 * Counts phrases of a fixed number of words in two stages. PagePhrases joins the words of each
 * fragment in its own text and notes every phrase as an offset, a size and a hash;
 * PhraseCounter::Add then merges a page into the run's table, where phrases that differ only in
 * case share one entry. Pages must be added in list order, since the first spelling met is the one
 * kept. Table can be called at any point and leaves the counts as they are.
 */
#include "core/phrase_counts.h"

#include <algorithm>

#include "absl/hash/hash.h"

namespace lexoscope {

namespace {

// Phrases seen fewer times than this are not shown.
constexpr std::int64_t kMinShownCount = 3;

// Both constructors clamp through this, so a page and a counter given the same number agree on the
// length: 1 becomes 2, and 5 becomes 3.
int PhraseWords(int words) {
    return std::clamp(words, kMinPhraseWords, kMaxPhraseWords);
}

}  // namespace

PagePhrases::PagePhrases(const CodePage& codePage, int words)
    : codePage_(&codePage), words_(PhraseWords(words)) {}

void PagePhrases::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    // Fragments share text_, so this marks where the current one begins. Phrases are kept as
    // offsets because text_ may move as it grows.
    const std::size_t start = text_.size();
    spans_.clear();
    std::string edited;
    ForEachWordOf(fragment, [&](std::string_view piece) {
        // The ignore list sees the word before its edits, as in the word step.
        const bool ignoredWord = IsIgnoredWord(ignored, piece);
        std::string_view word = piece;
        if (NeedsCharacterEdits(piece)) {
            edited.assign(piece);
            EditCharacters(edited);
            word = edited;
        }
        if (word.empty()) {
            return;  // nothing of it is left to stand in a phrase
        }
        // The blank goes in before the span is recorded, so no span begins with it.
        if (text_.size() > start) {
            text_ += ' ';
        }
        spans_.push_back({text_.size(), text_.size() + word.size(), ignoredWord});
        text_ += word;
    });
    const auto length = static_cast<std::size_t>(words_);
    if (spans_.size() < length) {
        // Cutting back to start leaves earlier fragments, and the offsets into them, intact.
        text_.resize(start);  // no phrase: nothing of it is needed
        return;
    }
    // Upper-casing goes byte for byte, so a position in upper_ is the one in text_ less start.
    upper_.resize(text_.size() - start);
    for (std::size_t i = start; i < text_.size(); ++i) {
        upper_[i - start] =
            static_cast<char>(codePage_->UpperByte(static_cast<unsigned char>(text_[i])));
    }
    for (std::size_t first = 0; first + length <= spans_.size(); ++first) {
        const WordSpan& begin = spans_[first];
        const WordSpan& end = spans_[first + length - 1];
        // With three words a phrase and "the" ignored, "red the fox ran" yields "red the fox" but
        // not "the fox ran".
        if (begin.ignored || end.ignored) {
            continue;
        }
        const std::size_t size = end.end - begin.begin;
        const std::string_view upper = std::string_view(upper_).substr(begin.begin - start, size);
        // The hash is cut to 32 bits, so different phrases may share one; KeyEqual tells them
        // apart.
        found_.push_back({begin.begin, static_cast<std::uint32_t>(size),
                          static_cast<std::uint32_t>(absl::Hash<std::string_view>()(upper))});
    }
}

bool PhraseCounter::KeyEqual::operator()(const Key& keyA, const Key& keyB) const {
    // Phrases equal but for case have the same hash and size, so a difference in either settles it
    // without reading the text.
    if (keyA.hash != keyB.hash || keyA.size != keyB.size) {
        return false;
    }
    const std::string_view a = keyA.Text();
    const std::string_view b = keyB.Text();
    if (a == b) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && codePage->UpperByte(static_cast<unsigned char>(a[i])) !=
                                codePage->UpperByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The table's KeyEqual holds a pointer to the code page too, so the code page must outlive the
// counter.
PhraseCounter::PhraseCounter(const CodePage& codePage, int words)
    : codePage_(&codePage),
      words_(PhraseWords(words)),
      counts_(0, KeyHash{}, KeyEqual{&codePage}) {}

void PhraseCounter::Add(const PagePhrases& page) {
    for (const PagePhrases::Found& found : page.found_) {
        const Key key{page.text_.data() + found.offset, found.size, found.hash};
        // The text is copied only for a phrase not seen before.
        auto at = counts_.lazy_emplace(key, [&](const auto& construct) {
            // The lookup key points into the page's text, so the stored key gets the arena's copy
            // and the page may go once Add returns. The count starts at 0 because the line after
            // the lookup adds one for new and known phrases alike.
            construct(Key{text_.Add(key.Text()).data(), key.size, key.hash}, std::int64_t{0});
        });
        ++at->second;
    }
    counted_ += static_cast<std::int64_t>(page.found_.size());
}

void PhraseCounter::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    PagePhrases page(*codePage_, words_);
    page.AddFragment(fragment, ignored);
    Add(page);
}

PhraseTable PhraseCounter::Table() const {
    // The sort key is made once a row, not in each comparison. The text is still a view into the
    // arena and is copied only into the finished rows.
    struct Shown {
        std::string_view text;
        std::int64_t count;
        std::string sortKey;
    };
    std::vector<Shown> shown;
    for (const auto& [phrase, count] : counts_) {
        if (count >= kMinShownCount) {
            shown.push_back({phrase.Text(), count, codePage_->SortKey(phrase.Text())});
        }
    }
    // As the word table: most frequent first, equal counts in descending
    // collation order; the bytes decide between texts that collate equal,
    // so the order never depends on the table's.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        if (a.count != b.count) {
            return a.count > b.count;
        }
        if (a.sortKey != b.sortKey) {
            return a.sortKey > b.sortKey;
        }
        return a.text > b.text;
    });
    PhraseTable table;
    table.words = words_;
    table.counted = counted_;
    // Both totals include the phrases too rare to be shown, so they can exceed what the rows add
    // up to.
    table.distinct = static_cast<std::int64_t>(counts_.size());
    for (const Shown& phrase : shown) {
        table.rows.push_back({std::string(phrase.text), phrase.count});
    }
    return table;
}

}  // namespace lexoscope
