#include "core/tables/phrase_counts.h"

#include <algorithm>

#include "core/grouping/unicode_groups.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

namespace lexoscope {

namespace {

// Phrases seen fewer times than this are not shown.
constexpr std::int64_t kMinShownCount = 3;

// A phrase's hash is a polynomial over the bytes of its upper-case form, so
// that it follows from the hashes of its words: each word is upper-cased and
// hashed once, however many phrases it stands in, and the hash stays a
// function of the text alone (an edit may leave a blank inside a word).
constexpr std::uint64_t kHashBase = 0x100000001B3ULL;

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash = 0) {
    for (const char byte : bytes) {
        hash = hash * kHashBase + static_cast<unsigned char>(byte);
    }
    return hash;
}

std::uint32_t FinishHash(std::uint64_t hash) {
    // The last step of MurmurHash3: every bit of the sum reaches the top.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ULL;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

int PhraseWords(int words) {
    return std::clamp(words, kMinPhraseWords, kMaxPhraseWords);
}

}  // namespace

bool PhraseFolding::Same(std::string_view a, std::string_view b) const {
    if (a == b) {
        return true;
    }
    if (reading_.IsUnicode()) {
        // Rare: only texts of equal hashes that differ in their bytes get here.
        return UpperUtf8(a) == UpperUtf8(b);
    }
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Page().UpperByte(static_cast<unsigned char>(a[i])) !=
                                Page().UpperByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

PagePhrases::PagePhrases(Reading reading, int words)
    : folding_(reading), words_(PhraseWords(words)), positions_(0, FoundHash{}, FoundEqual{this}) {}

bool PagePhrases::FoundEqual::operator()(const Found& a, const Found& b) const {
    const std::string_view text = page->text_;
    return a.hash == b.hash &&
           page->folding_.Same(text.substr(a.offset, a.size), text.substr(b.offset, b.size));
}

void PagePhrases::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    StartFragment();
    const auto addWord = [&](std::string_view piece) {
        // The ignore list sees the word before its edits, as in the word step.
        const bool ignoredWord = IsIgnoredWord(ignored, piece);
        if (!NeedsCharacterEdits(piece)) {
            AddWord(piece, ignoredWord);
            return;
        }
        std::string edited(piece);
        EditCharacters(edited);
        AddWord(edited, ignoredWord);
    };
    if (folding_.Utf8()) {
        ForEachUnicodeWordOf(fragment, addWord);
    } else {
        ForEachWordOf(fragment, addWord);
    }
    EndFragment();
}

void PagePhrases::StartFragment() {
    fragmentStart_ = text_.size();
    spans_.clear();
}

void PagePhrases::HashUpper(std::string_view upper, WordSpan& span) const {
    std::uint64_t power = 1;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        power *= kHashBase;
    }
    span.hash = HashBytes(upper);
    span.power = power;
}

void PagePhrases::AddWord(std::string_view word, bool ignored) {
    if (word.empty()) {
        return;  // nothing of it is left to stand in a phrase
    }
    if (text_.size() > fragmentStart_) {
        text_ += ' ';
    }
    WordSpan& span = spans_.emplace_back();
    span.begin = text_.size();
    span.end = text_.size() + word.size();
    span.ignored = ignored;
    text_ += word;
    if (folding_.Utf8()) {
        HashUpper(UpperUtf8(word), span);
        return;
    }
    const CodePage& codePage = folding_.Page();
    std::uint64_t hash = 0;
    std::uint64_t power = 1;
    for (const char byte : word) {
        hash = hash * kHashBase + codePage.UpperByte(static_cast<unsigned char>(byte));
        power *= kHashBase;
    }
    span.hash = hash;
    span.power = power;
}

void PagePhrases::EndFragment() {
    const auto length = static_cast<std::size_t>(words_);
    if (spans_.size() < length) {
        text_.resize(fragmentStart_);  // no phrase: nothing of it is needed
        return;
    }
    for (std::size_t first = 0; first + length <= spans_.size(); ++first) {
        const WordSpan& begin = spans_[first];
        const WordSpan& end = spans_[first + length - 1];
        if (begin.ignored || end.ignored) {
            continue;
        }
        // The hash of the words joined by blanks.
        std::uint64_t hash = begin.hash;
        for (std::size_t next = first + 1; next < first + length; ++next) {
            hash = (hash * kHashBase + ' ') * spans_[next].power + spans_[next].hash;
        }
        const Found found{begin.begin, static_cast<std::uint32_t>(end.end - begin.begin),
                          FinishHash(hash)};
        const auto [at, added] =
            positions_.try_emplace(found, static_cast<std::uint32_t>(distinct_.size()));
        if (added) {
            distinct_.push_back({found, 1});
        } else {
            ++distinct_[at->second].count;
        }
        ++counted_;
    }
}

PhraseCounter::PhraseCounter(Reading reading, int words)
    : folding_(reading), words_(PhraseWords(words)), counts_(0, KeyHash{}, KeyEqual{folding_}) {}

void PhraseCounter::Add(const PagePhrases& page) {
    const std::vector<PagePhrases::Counted>& distinct = page.distinct_;
    const auto keyAt = [&](std::size_t i) {
        const PagePhrases::Found& found = distinct[i].found;
        return Key{page.text_.data() + found.offset, found.size, found.hash};
    };
    // The table outgrows the cache: the places of the next phrases are
    // fetched while this one is looked up.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < std::min(kAhead, distinct.size()); ++i) {
        counts_.prefetch(keyAt(i));
    }
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        if (i + kAhead < distinct.size()) {
            counts_.prefetch(keyAt(i + kAhead));
        }
        const Key key = keyAt(i);
        // The text is copied only for a phrase not seen before.
        auto at = counts_.lazy_emplace(key, [&](const auto& construct) {
            construct(Key{text_.Add(key.Text()).data(), key.size, key.hash}, std::int64_t{0});
        });
        at->second += distinct[i].count;
    }
    counted_ += page.counted_;
}

void PhraseCounter::AddPhrase(std::string_view text, std::int64_t count) {
    std::uint64_t hash = 0;
    if (folding_.Utf8()) {
        hash = HashBytes(UpperUtf8(text));
    } else {
        for (const char byte : text) {
            hash = hash * kHashBase + folding_.Page().UpperByte(static_cast<unsigned char>(byte));
        }
    }
    const Key key{text.data(), static_cast<std::uint32_t>(text.size()), FinishHash(hash)};
    auto at = counts_.lazy_emplace(key, [&](const auto& construct) {
        construct(Key{text_.Add(text).data(), key.size, key.hash}, std::int64_t{0});
    });
    at->second += count;
    counted_ += count;
}

void PhraseCounter::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    PagePhrases page(folding_.GetReading(), words_);
    page.AddFragment(fragment, ignored);
    Add(page);
}

PhraseTable PhraseCounter::Table() const {
    // Counted first, so that nothing is moved while the rows grow.
    std::size_t shownCount = 0;
    for (const auto& [phrase, count] : counts_) {
        shownCount += count >= kMinShownCount ? 1 : 0;
    }
    struct Shown {
        std::string_view text;
        std::int64_t count;
        std::string_view sortKey;
    };
    std::vector<Shown> shown;
    shown.reserve(shownCount);
    TextArena sortKeys;
    for (const auto& [phrase, count] : counts_) {
        if (count >= kMinShownCount) {
            shown.push_back(
                {phrase.Text(), count,
                 sortKeys.Add(folding_.Utf8() ? Utf8SortKey(phrase.Text())
                                              : folding_.Page().SortKey(phrase.Text()))});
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
    table.rows.reserve(shown.size());
    for (const Shown& phrase : shown) {
        table.rows.push_back({std::string(phrase.text), phrase.count});
    }
    return table;
}

}  // namespace lexoscope
