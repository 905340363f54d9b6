#include "core/tables/page_words.h"

#include <algorithm>
#include <cstring>

#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;

}  // namespace

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    AddFragment(fragment, ignored, nullptr, nullptr);
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field) {
    AddFragment(fragment, ignored, &field, nullptr);
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored, WordSink& words) {
    AddFragment(fragment, ignored, nullptr, &words);
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored,
                            const PageField* field, WordSink* words) {
    if (field != nullptr) {
        byField_ = true;
        field_ = *field;
    }
    if (words != nullptr) {
        words->StartFragment();
    }
    if (reading_ == Reading::Kind::Unicode) {
        AddUtf8Fragment(fragment, ignored, words);
    } else {
        AddCodePageFragment(fragment, ignored, words);
    }
    if (words != nullptr) {
        words->EndFragment();
    }
}

void PageWords::AddCodePageFragment(std::string_view fragment, const IgnoreSet& ignored,
                                    WordSink* words) {
    fragment = fragment.substr(0, kReadFragmentLength);
    // Nothing of at most three characters is counted, and every word is at
    // most as long as its fragment; nor does such a fragment hold two words.
    if (fragment.size() <= kShortWord && !keepShort_) {
        return;
    }
    const std::string_view kept = text_.Add(fragment);
    ForEachWordOf(kept, [&](std::string_view piece) {
        TakeWord(piece, piece.size() > kShortWord, ignored, words);
    });
}

void PageWords::AddUtf8Fragment(std::string_view fragment, const IgnoreSet& ignored,
                                WordSink* words) {
    // Even a short fragment may hold a spaceless word.
    fragment = ReadBackPart(fragment, Reading::Kind::Unicode);
    const std::string_view kept = text_.Add(fragment);
    ForEachUnicodeWordOf(kept, [&](std::string_view piece) {
        TakeWord(piece, IsCountedUnicodeWord(piece), ignored, words);
    });
}

void PageWords::TakeWord(std::string_view piece, bool longEnough, const IgnoreSet& ignored,
                         WordSink* words) {
    const bool edits = NeedsCharacterEdits(piece);
    // The edits only shorten a word; a phrase takes the short ones too.
    const bool tooShort = !longEnough && !edits && !keepShort_;
    if (tooShort && words == nullptr) {
        return;
    }
    const bool ignoredWord = ignored.Contains(piece);
    std::string_view word = piece;
    if (edits) {
        edited_.assign(piece);
        EditCharacters(edited_);
        word = edited_;
    }
    if (words != nullptr) {
        words->AddWord(word, ignoredWord);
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
    return keepShort_ || (reading_ == Reading::Kind::Unicode ? IsCountedUnicodeWord(word)
                                                             : word.size() > kShortWord);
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
