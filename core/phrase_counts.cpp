#include "core/phrase_counts.h"

#include <algorithm>

#include "absl/hash/hash.h"

namespace lexoscope {

namespace {

// Phrases seen fewer times than this are not shown.
constexpr std::int64_t kMinShownCount = 3;

}  // namespace

std::size_t PhraseCounter::UpperHash::operator()(std::string_view text) const {
    thread_local std::string upper;
    upper.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        upper[i] = static_cast<char>(codePage->UpperByte(static_cast<unsigned char>(text[i])));
    }
    return absl::Hash<std::string_view>()(upper);
}

bool PhraseCounter::UpperEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && codePage->UpperByte(static_cast<unsigned char>(a[i])) !=
                                codePage->UpperByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

PhraseCounter::PhraseCounter(const CodePage& codePage, int words)
    : codePage_(&codePage),
      words_(std::clamp(words, kMinPhraseWords, kMaxPhraseWords)),
      counts_(0, UpperHash{&codePage}, UpperEqual{&codePage}) {}

void PhraseCounter::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    joined_.clear();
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
        if (!joined_.empty()) {
            joined_ += ' ';
        }
        spans_.push_back({joined_.size(), joined_.size() + word.size(), ignoredWord});
        joined_ += word;
    });
    const auto length = static_cast<std::size_t>(words_);
    for (std::size_t first = 0; first + length <= spans_.size(); ++first) {
        const WordSpan& begin = spans_[first];
        const WordSpan& end = spans_[first + length - 1];
        if (begin.ignored || end.ignored) {
            continue;
        }
        Count(std::string_view(joined_).substr(begin.begin, end.end - begin.begin), 1);
    }
}

void PhraseCounter::Count(std::string_view phrase, std::int64_t occurrences) {
    counted_ += occurrences;
    // The text is copied only for a phrase not seen before.
    auto at = counts_.lazy_emplace(
        phrase, [&](const auto& construct) { construct(text_.Add(phrase), std::int64_t{0}); });
    at->second += occurrences;
}

void PhraseCounter::Merge(const PhraseCounter& later) {
    for (const auto& [phrase, count] : later.counts_) {
        Count(phrase, count);
    }
}

PhraseTable PhraseCounter::Table() const {
    struct Shown {
        std::string_view text;
        std::int64_t count;
        std::string sortKey;
    };
    std::vector<Shown> shown;
    for (const auto& [phrase, count] : counts_) {
        if (count >= kMinShownCount) {
            shown.push_back({phrase, count, codePage_->SortKey(phrase)});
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
    table.distinct = static_cast<std::int64_t>(counts_.size());
    for (const Shown& phrase : shown) {
        table.rows.push_back({std::string(phrase.text), phrase.count});
    }
    return table;
}

}  // namespace lexoscope
