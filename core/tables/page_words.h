#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/buffers.h"
#include "core/stripping/page_fields.h"
#include "core/text/growth_safe_table.h"
#include "core/text/reading.h"
#include "core/text/text_arena.h"
#include "core/text/text_hash.h"
#include "core/words/word_list.h"

namespace lexoscope {

// Takes the words of a page's fragments as a word pass splits them: each
// word after its character edits, with whether the ignore list removes it
// (as seen before the edits).
class WordSink {
  public:
    virtual ~WordSink() = default;
    virtual void StartFragment() = 0;
    virtual void AddWord(std::string_view word, bool ignored) = 0;
    virtual void EndFragment() = 0;
};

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

    // In the Unicode reading the fragments are UTF-8, split and measured in
    // characters.
    explicit PageWords(Reading reading) : reading_(reading.GetKind()) {}
    // keepShort: also the words that never group (three characters or fewer,
    // or emptied by the edits), for the totals of the detailed outputs.
    PageWords(Reading reading, bool keepShort)
        : reading_(reading.GetKind()), keepShort_(keepShort) {}
    // The table of positions reads the spellings through this object.
    PageWords(const PageWords&) = delete;
    PageWords& operator=(const PageWords&) = delete;

    // Takes the words of one fragment (whole; the read-back limit is applied
    // here).
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored);
    // The same, noting the field the fragment stood in; fields are kept once
    // a fragment is added this way.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field);
    // The same, handing the fragment's words to others as well (the
    // phrases): the fragment is split once for all.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored, WordSink& words);
    // Any of these: field, when not null, as the one above; words, when not
    // null, as the one above.
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored, const PageField* field,
                     WordSink* words);

    // In order of first occurrence on the page.
    const std::vector<Spelling>& Spellings() const { return spellings_; }
    // Parallel to Spellings(), when fields are kept.
    const std::vector<SpellingFields>& Fields() const { return fields_; }

  private:
    void Count(std::string_view word);
    void AddCodePageFragment(std::string_view fragment, const IgnoreSet& ignored, WordSink* words);
    void AddUtf8Fragment(std::string_view fragment, const IgnoreSet& ignored, WordSink* words);
    // One word as split: longEnough, whether it has the length to be counted
    // before its edits.
    void TakeWord(std::string_view piece, bool longEnough, const IgnoreSet& ignored,
                  WordSink* words);
    // Whether a word is counted: long enough, or short words are kept.
    bool Counts(std::string_view word) const;

    Reading::Kind reading_ = Reading::Kind::CodePage;
    bool keepShort_ = false;
    // The positions in spellings_, hashed by the spelling they hold: four
    // bytes a slot where a table keyed by the text takes 24.
    struct PositionHash {
        using is_transparent = void;
        const PageWords* words;
        std::size_t operator()(std::string_view text) const { return TextHash()(text); }
        std::size_t operator()(std::uint32_t at) const {
            return TextHash()(words->spellings_[at].text);
        }
    };
    struct PositionEqual {
        using is_transparent = void;
        const PageWords* words;
        bool operator()(std::uint32_t a, std::uint32_t b) const { return a == b; }
        bool operator()(std::string_view a, std::uint32_t b) const {
            return a == words->spellings_[b].text;
        }
        bool operator()(std::uint32_t a, std::string_view b) const {
            return words->spellings_[a].text == b;
        }
    };

    TextArena text_;
    std::vector<Spelling> spellings_;
    SafeHashSet<std::uint32_t, PositionHash, PositionEqual> positions_{0, PositionHash{this},
                                                                       PositionEqual{this}};
    bool byField_ = false;
    PageField field_ = PageField::Body;  // of the fragment being added
    std::vector<SpellingFields> fields_;
    std::string edited_;  // scratch: a word after its edits
};

}  // namespace lexoscope
