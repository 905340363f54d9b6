#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/buffers.h"
#include "core/text_arena.h"
#include "core/text_hash.h"
#include "core/word_list.h"

namespace lexoscope {

// The words of one page as the word step sees them (split, ignore list,
// character edits), counted by spelling in order of first occurrence. Words
// of three characters or fewer are left out: they never group (in UTF-8, but
// for the spaceless words, see IsSpacelessWord). The spellings are views into
// the page's own copy of its fragments.
class PageWords {
  public:
    struct Spelling {
        std::string_view text;
        std::int32_t count;
    };

    PageWords() = default;
    // utf8: the fragments are UTF-8, split and measured in characters.
    explicit PageWords(bool utf8) : utf8_(utf8) {}

    // Takes the words of one fragment (whole; the read-back limit is applied
    // here).
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);

    // In order of first occurrence on the page.
    const std::vector<Spelling>& Spellings() const { return spellings_; }

  private:
    void Count(std::string_view word);
    void AddUtf8Fragment(std::string_view fragment, const IgnoreSet& ignored);

    bool utf8_ = false;
    TextArena text_;
    TextViewMap<std::uint32_t> positions_;  // into spellings_
    std::vector<Spelling> spellings_;
};

}  // namespace lexoscope
