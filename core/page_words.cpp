#include "core/page_words.h"

#include <algorithm>
#include <cstring>

namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;

}  // namespace

std::string_view TextArena::Add(std::string_view text) {
    if (kBlockSize - used_ < text.size()) {
        // A text longer than a block gets a block of its own.
        blocks_.push_back(std::make_unique<char[]>(std::max(kBlockSize, text.size())));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored) {
    fragment = fragment.substr(0, kReadFragmentLength);
    // Nothing of at most three characters is counted, and every word is at
    // most as long as its fragment.
    if (fragment.size() <= kShortWord) {
        return;
    }
    const std::string_view kept = text_.Add(fragment);
    ForEachWordOf(kept, [&](std::string_view piece) {
        if (piece.size() <= kShortWord && !NeedsCharacterEdits(piece)) {
            return;  // the edits only shorten a word
        }
        if (ignored.Contains(piece)) {
            return;
        }
        if (!NeedsCharacterEdits(piece)) {
            Count(piece);
            return;
        }
        std::string word(piece);
        EditCharacters(word);
        if (word.size() > kShortWord) {
            Count(text_.Add(word));
        }
    });
}

void PageWords::AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field) {
    byField_ = true;
    field_ = field;
    AddFragment(fragment, ignored);
}

void PageWords::Count(std::string_view word) {
    if (word.size() <= kShortWord) {
        return;
    }
    const auto [at, added] =
        positions_.try_emplace(word, static_cast<std::uint32_t>(spellings_.size()));
    if (added) {
        spellings_.push_back({word, 1});
    } else {
        ++spellings_[at->second].count;
    }
    if (byField_) {
        if (added) {
            fields_.push_back({{}, field_});
        }
        ++fields_[at->second].counts[static_cast<std::size_t>(field_)];
    }
}

}  // namespace lexoscope
