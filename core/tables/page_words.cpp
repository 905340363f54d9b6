#include "core/tables/page_words.h"

#include <algorithm>
#include <cstring>

#include "core/tables/phrase_counts.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;

}  // namespace

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    if (utf8_) {
        AddUtf8Fragment(fragment, ignored, nullptr);
    } else {
        AddCodePageFragment(fragment, ignored, nullptr);
    }
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored,
                            PagePhrases& phrases) {
    phrases.StartFragment();
    if (utf8_) {
        AddUtf8Fragment(fragment, ignored, &phrases);
    } else {
        AddCodePageFragment(fragment, ignored, &phrases);
    }
    phrases.EndFragment();
}

void PageWords::AddCodePageFragment(std::string_view fragment, const IgnoreSet& ignored,
                                    PagePhrases* phrases) {
    fragment = fragment.substr(0, kReadFragmentLength);
    // Nothing of at most three characters is counted, and every word is at
    // most as long as its fragment; nor does such a fragment hold two words.
    if (fragment.size() <= kShortWord && !keepShort_) {
        return;
    }
    const std::string_view kept = text_.Add(fragment);
    ForEachWordOf(kept, [&](std::string_view piece) {
        TakeWord(piece, piece.size() > kShortWord, ignored, phrases);
    });
}

void PageWords::AddUtf8Fragment(std::string_view fragment, const IgnoreSet& ignored,
                                PagePhrases* phrases) {
    // Even a short fragment may hold a spaceless word.
    fragment = ReadBackPart(fragment, true);
    const std::string_view kept = text_.Add(fragment);
    ForEachUnicodeWordOf(kept, [&](std::string_view piece) {
        TakeWord(piece, IsCountedUnicodeWord(piece), ignored, phrases);
    });
}

void PageWords::TakeWord(std::string_view piece, bool longEnough, const IgnoreSet& ignored,
                         PagePhrases* phrases) {
    const bool edits = NeedsCharacterEdits(piece);
    // The edits only shorten a word; a phrase takes the short ones too.
    const bool tooShort = !longEnough && !edits && !keepShort_;
    if (tooShort && phrases == nullptr) {
        return;
    }
    const bool ignoredWord = ignored.Contains(piece);
    std::string_view word = piece;
    if (edits) {
        edited_.assign(piece);
        EditCharacters(edited_);
        word = edited_;
    }
    if (phrases != nullptr) {
        phrases->AddWord(word, ignoredWord);
    }
    if (tooShort || ignoredWord) {
        return;
    }
    if (!edits) {
        Count(piece);
    } else if (Counts(word)) {
        Count(text_.Add(word));
    }
}

bool PageWords::Counts(std::string_view word) const {
    return keepShort_ || (utf8_ ? IsCountedUnicodeWord(word) : word.size() > kShortWord);
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field) {
    byField_ = true;
    field_ = field;
    AddFragment(fragment, ignored);
}

void PageWords::Count(std::string_view word) {
    if (!Counts(word)) {
        return;
    }
    std::uint32_t at = 0;
    if (const auto found = positions_.find(word); found != positions_.end()) {
        at = *found;
    } else {
        // The spelling goes in before its position, which hashes through
        // it; running out of memory in between leaves a spelling no
        // position names, which nothing reads.
        at = static_cast<std::uint32_t>(spellings_.size());
        spellings_.push_back({word, 0});
        if (byField_) {
            fields_.push_back({{}, field_});
        }
        positions_.insert(at);
    }
    ++spellings_[at].count;
    if (byField_) {
        ++fields_[at].counts[static_cast<std::size_t>(field_)];
    }
}

}  // namespace lexoscope
