#include "core/word_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/text.h"
#include "core/word_list.h"

// The groups are those of the plain walk that compares every remaining word
// with every later one, where a word joins the first earlier head it matches.
// That walk is quadratic; this one gives the same groups in about linear time
// from three facts:
// - whether a word joins a head depends only on the upper-case forms of both
//   (and a digit in the word), so every occurrence of a form joins the group
//   its first occurrence joined, or the group that occurrence opened;
// - "one contains the other" between a head and a form can be answered from
//   hash indexes over the heads: their substrings, and their cut forms whole;
// - whether a joining form is listed is decided at its first occurrence in
//   the group: the gathered text only grows, so the answer never changes.
namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;
// The containment tests compare words whole, then without their last one or
// two characters, as long as both keep more than kShortWord characters.
constexpr std::size_t kCuts = 3;
constexpr std::size_t kMinCompared = kShortWord + 1;
// Groups seen fewer times than this are not shown.
constexpr std::int32_t kMinShownCount = 3;
// Every substring of a head up to this length is indexed; longer heads are
// rare (fragments without a blank) and are searched through 4-grams.
constexpr std::size_t kIndexedLength = 32;

constexpr std::int32_t kNoGroup = -1;

bool HoldsDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool EitherContainsOther(std::string_view a, std::string_view b) {
    return Contains(a, b) || Contains(b, a);
}

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};

// For a text: per cut, the earliest head that the text relates to.
using EarliestPerCut = std::array<std::int32_t, kCuts>;
using TextIndex =
    std::unordered_map<std::string_view, EarliestPerCut, TransparentHash, std::equal_to<>>;

void Remember(TextIndex& index, std::string_view key, std::size_t cut, std::int32_t head) {
    auto [slot, added] = index.try_emplace(key, EarliestPerCut{kNoGroup, kNoGroup, kNoGroup});
    if (slot->second[cut] == kNoGroup) {
        slot->second[cut] = head;  // heads arrive in order: the first is the earliest
    }
}

std::int32_t Earliest(std::int32_t a, std::int32_t b) {
    if (a == kNoGroup) {
        return b;
    }
    return b == kNoGroup ? a : std::min(a, b);
}

std::int32_t Lookup(const TextIndex& index, std::string_view key, std::size_t cut) {
    const auto found = index.find(key);
    return found == index.end() ? kNoGroup : found->second[cut];
}

// Finds, for the upper-case form of a word, the earliest head that StemMatch
// would join it to.
class HeadIndex {
  public:
    // upper must outlive the index.
    void Add(std::int32_t head, std::string_view upper) {
        for (std::size_t cut = 0; cut < kCuts && upper.size() >= cut + kMinCompared; ++cut) {
            Remember(wholeCuts_, upper.substr(0, upper.size() - cut), cut, head);
        }
        if (upper.size() > kIndexedLength) {
            AddLongHead(head, upper);
            return;
        }
        for (std::size_t start = 0; start + kMinCompared <= upper.size(); ++start) {
            for (std::size_t end = start + kMinCompared; end <= upper.size(); ++end) {
                for (std::size_t cut = 0;
                     cut < kCuts && end + cut <= upper.size() && upper.size() >= cut + kMinCompared;
                     ++cut) {
                    Remember(substrings_, upper.substr(start, end - start), cut, head);
                }
            }
        }
    }

    std::int32_t FirstMatch(std::string_view upper) const {
        std::int32_t first = kNoGroup;
        for (std::size_t cut = 0; cut < kCuts && upper.size() >= cut + kMinCompared; ++cut) {
            const std::string_view word = upper.substr(0, upper.size() - cut);
            first = Earliest(first, HeadHolding(word, cut));
            first = Earliest(first, HeadWithin(word, cut));
        }
        return first;
    }

  private:
    struct LongHead {
        std::int32_t head;
        std::string_view upper;
        std::string_view Cut(std::size_t cut) const {
            return upper.size() >= cut + kMinCompared ? upper.substr(0, upper.size() - cut)
                                                      : std::string_view();
        }
    };

    void AddLongHead(std::int32_t head, std::string_view upper) {
        longHeads_.push_back({head, upper});
        const std::int32_t position = static_cast<std::int32_t>(longHeads_.size() - 1);
        for (std::size_t start = 0; start + kMinCompared <= upper.size(); ++start) {
            std::vector<std::int32_t>& posting = grams_[upper.substr(start, kMinCompared)];
            if (posting.empty() || posting.back() != position) {
                posting.push_back(position);
            }
        }
    }

    // The earliest head whose cut form holds the word's cut form.
    std::int32_t HeadHolding(std::string_view word, std::size_t cut) const {
        std::int32_t first =
            word.size() <= kIndexedLength ? Lookup(substrings_, word, cut) : kNoGroup;
        // Long heads: walk the rarest 4-gram's heads in order; the first that
        // holds the word is the earliest of them.
        const std::vector<std::int32_t>* rarest = nullptr;
        for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
            const auto found = grams_.find(word.substr(start, kMinCompared));
            if (found == grams_.end()) {
                return first;
            }
            if (rarest == nullptr || found->second.size() < rarest->size()) {
                rarest = &found->second;
            }
        }
        if (rarest != nullptr) {
            for (std::int32_t position : *rarest) {
                const LongHead& head = longHeads_[static_cast<std::size_t>(position)];
                if (first != kNoGroup && head.head > first) {
                    break;
                }
                if (Contains(head.Cut(cut), word)) {
                    return Earliest(first, head.head);
                }
            }
        }
        return first;
    }

    // The earliest head whose cut form lies within the word's cut form.
    std::int32_t HeadWithin(std::string_view word, std::size_t cut) const {
        std::int32_t first = kNoGroup;
        const std::size_t longest = std::min(word.size(), kIndexedLength);
        for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
            for (std::size_t length = kMinCompared;
                 length <= longest && start + length <= word.size(); ++length) {
                first = Earliest(first, Lookup(wholeCuts_, word.substr(start, length), cut));
            }
        }
        if (word.size() > kIndexedLength) {
            for (const LongHead& head : longHeads_) {
                if (first != kNoGroup && head.head > first) {
                    break;
                }
                const std::string_view headCut = head.Cut(cut);
                if (headCut.size() > kIndexedLength && Contains(word, headCut)) {
                    return Earliest(first, head.head);
                }
            }
        }
        return first;
    }

    TextIndex substrings_;  // substrings of short heads' cut forms
    TextIndex wholeCuts_;   // the cut forms of every head
    std::vector<LongHead> longHeads_;
    std::unordered_map<std::string_view, std::vector<std::int32_t>, TransparentHash,
                       std::equal_to<>>
        grams_;  // 4-gram -> long heads holding it, in order
};

struct Group {
    std::string head;
    std::int32_t count = 1;
    std::string variants;     // each listed form followed by one blank
    std::string listingText;  // UpperAscii of head and variants

    std::string Text() const {
        return variants.empty() ? head : head + " " + std::string(TrimBlank(variants));
    }
};

// Takes the words in list order and keeps only what decides the groups.
class WordGrouper {
  public:
    explicit WordGrouper(const CodePage& codePage) : codePage_(codePage) {}

    void Add(std::string&& word) {
        if (word.size() <= kShortWord) {
            return;  // a group of its own that never grows and is never shown
        }
        std::string upper = codePage_.UpperLocale(word);
        if (HoldsDigit(word)) {
            // Never joins anything; only the first head of a form can gather.
            if (digitHeads_.insert(upper).second) {
                OpenGroup(std::move(word), std::move(upper));
            }
            return;
        }
        auto known = groupOfForm_.find(upper);
        if (known == groupOfForm_.end()) {
            const std::int32_t head = heads_.FirstMatch(upper);
            if (head == kNoGroup) {
                groupOfForm_.emplace(upper, OpenGroup(std::move(word), std::move(upper)));
                return;
            }
            known = groupOfForm_.emplace(std::move(upper), head).first;
        }
        Join(groups_[static_cast<std::size_t>(known->second)], word);
    }

    void AppendRows(Page3List& table) const {
        struct Shown {
            std::int32_t count;
            std::string text;
            std::string sortKey;
        };
        std::vector<Shown> shown;
        for (const Group& group : groups_) {
            if (group.count >= kMinShownCount) {
                std::string text = group.Text();
                std::string key = codePage_.SortKey(text);
                shown.push_back({group.count, std::move(text), std::move(key)});
            }
        }
        // Most frequent first; equal counts in descending collation order.
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
            return a.count != b.count ? a.count > b.count : a.sortKey > b.sortKey;
        });
        for (Shown& group : shown) {
            table.AppendRow(std::move(group.text), std::to_string(group.count));
        }
    }

  private:
    std::int32_t OpenGroup(std::string&& word, std::string&& upper) {
        const auto index = static_cast<std::int32_t>(groups_.size());
        groups_.push_back(
            {.head = word, .count = 1, .variants = {}, .listingText = UpperAscii(word)});
        heads_.Add(index, headUppers_.emplace_back(std::move(upper)));
        return index;
    }

    void Join(Group& group, const std::string& word) {
        ++group.count;
        // A form is looked for in the gathered text once: afterwards it is
        // there, either found or appended.
        std::string listed = UpperAscii(word);
        if (checkedForms_.contains(listed)) {
            return;
        }
        if (!Contains(group.listingText, listed)) {
            group.variants += word + " ";
            group.listingText += listed + " ";
        }
        checkedForms_.insert(std::move(listed));
    }

    const CodePage& codePage_;
    std::vector<Group> groups_;
    std::deque<std::string> headUppers_;  // stable storage the index points into
    HeadIndex heads_;
    std::unordered_map<std::string, std::int32_t, TransparentHash, std::equal_to<>> groupOfForm_;
    std::unordered_set<std::string> digitHeads_;
    // The listing test folds a to z only, and a form folded so belongs to
    // one group, so one set serves all groups.
    std::unordered_set<std::string> checkedForms_;
};

}  // namespace

bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate) {
    if (HoldsDigit(candidate)) {
        return false;
    }
    const std::string upperHead = codePage.UpperLocale(head);
    const std::string upperCandidate = codePage.UpperLocale(candidate);
    for (std::size_t cut = 0; cut < kCuts; ++cut) {
        if (upperHead.size() < cut + kMinCompared || upperCandidate.size() < cut + kMinCompared) {
            break;
        }
        if (EitherContainsOther(
                std::string_view(upperHead).substr(0, upperHead.size() - cut),
                std::string_view(upperCandidate).substr(0, upperCandidate.size() - cut))) {
            return true;
        }
    }
    return false;
}

void GroupWords(const CodePage& codePage, std::vector<std::string> words, Page3List& table) {
    WordGrouper grouper(codePage);
    for (std::string& word : words) {
        grouper.Add(std::move(word));
    }
    grouper.AppendRows(table);
}

void CalculateWords(const CodePage& codePage, const Page2List& fragments, Page3List& table,
                    const std::string& ignoreListPath) {
    WordGrouper grouper(codePage);
    VisitWordList(codePage, fragments.Lines(), ignoreListPath,
                  [&](std::string&& word) { grouper.Add(std::move(word)); });
    grouper.AppendRows(table);
}

}  // namespace lexoscope
