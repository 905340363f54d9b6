#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/stripping/page_fields.h"
#include "core/tables/page_words.h"
#include "core/tables/phrase_counts.h"
#include "core/text/codepage.h"
#include "core/text/growth_safe_table.h"
#include "core/text/huge_pages.h"
#include "core/text/text_hash.h"

namespace lexoscope {

struct GroupMember {
    std::string spelling;
    std::int64_t count = 0;
};

struct PageCount {
    std::size_t page = 0;  // index into GroupDetails::Pages()
    std::int64_t count = 0;
};

// One row of the table with what its key text does not tell apart: the head
// and every spelling counted in the group with its own count.
struct GroupDetail {
    std::string head;
    std::int64_t count = 0;
    std::vector<GroupMember> members;  // in order of first occurrence
    std::vector<PageCount> pages;      // in page order
    FieldCounts fields{};              // when the words came with fields
};

struct WordTotals {
    std::int64_t words = 0;      // every word counted, the short ones too
    std::int64_t spellings = 0;  // distinct spellings among them
};

// Fed the same words as the grouping, and asked for the details once the
// grouping has them all. Its memory is one more copy of each spelling, so a
// run keeps one only when an output needs it.
class GroupDetails {
  public:
    // For outputs that show no page, asked before the words come: no list of
    // pages is kept per spelling, and every group's pages stay empty.
    void LeaveOutPages() { keepPages_ = false; }
    // The words added from now on are on this page.
    void StartPage(std::string name);
    void Add(std::string_view spelling, std::int32_t occurrences = 1);
    // The same with where the occurrences stood; then every group's count is
    // split by field.
    void Add(std::string_view spelling, std::int32_t occurrences, const SpellingFields& fields);
    // The distinct spellings of a page at once, as Add takes them one by one
    // (fields: empty, or one per spelling). The table outgrows the cache on
    // a big site: the places of the next spellings are fetched ahead.
    void AddPage(const std::vector<PageWords::Spelling>& spellings,
                 const std::vector<SpellingFields>& fields);
    // The shown groups in the order of the table's rows.
    void Finish(const WordGrouper& grouper);

    const WordTotals& Totals() const { return totals_; }
    const std::vector<GroupDetail>& Groups() const { return groups_; }
    // Every page that gave words, in the order read.
    const std::vector<std::string>& Pages() const { return pages_; }
    bool HasFields() const { return !fieldsOfSpelling_.empty(); }

    // The phrase table of the run, when phrases were counted.
    void SetPhrases(PhraseTable phrases) { phrases_ = std::move(phrases); }
    const std::optional<PhraseTable>& Phrases() const { return phrases_; }

    // Asks, before the words come, for the group a word (in the code page)
    // belongs to as WordGrouper::GroupOfWord finds it, shown or not.
    void Follow(std::string word) { followedWord_ = std::move(word); }
    // After Finish: that group with its members and pages; nothing when no
    // group holds the word or none was asked for.
    const std::optional<GroupDetail>& Followed() const { return followed_; }

  private:
    using PageCounts = SafeHashMap<std::size_t, std::int64_t>;
    // Adds what the members leave out of the group's count and puts its
    // pages in order.
    void Complete(GroupDetail& group, std::int64_t counted, PageCounts pages) const;
    void FindFollowed(const WordGrouper& grouper);
    std::size_t Count(std::string_view spelling, std::int32_t occurrences);
    std::size_t IndexOf(std::string_view spelling);
    void CountAt(std::size_t index, std::int32_t occurrences);
    void AddFields(std::size_t index, const SpellingFields& fields);

    // These grow with the site's vocabulary (see huge_pages.h).
    template <typename T>
    using Vector = std::vector<T, HugePageAllocator<T>>;
    SafeHashMap<std::string, std::size_t, TextHash, TextEqual,
                HugePageAllocator<std::pair<const std::string, std::size_t>>>
        indexOfSpelling_;
    Vector<GroupMember> spellings_;  // in order of first occurrence
    Vector<std::vector<PageCount>> pagesOfSpelling_;
    std::vector<std::string> pages_;
    WordTotals totals_;
    std::vector<GroupDetail> groups_;
    std::optional<std::string> followedWord_;
    std::optional<GroupDetail> followed_;
    Vector<SpellingFields> fieldsOfSpelling_;       // empty unless fields are given
    std::vector<std::size_t> indexOfPageSpelling_;  // AddPage's, kept for its capacity
    bool keepPages_ = true;
    std::optional<PhraseTable> phrases_;
};

// CalculateWords, with the details of the groups besides.
void CalculateWordsWithDetails(const CodePage& codePage, const FragmentList& fragments,
                               ResultTable& table, const std::string& ignoreListPath,
                               GroupDetails& details);

}  // namespace lexoscope
