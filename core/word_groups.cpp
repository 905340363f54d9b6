#include "core/word_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "core/text.h"
#include "core/text_hash.h"
#include "core/word_list.h"

// The groups are those of the plain walk that compares every remaining word
// with every later one, where a word joins the first earlier head it matches.
// That walk is quadratic; this one gives the same groups in about linear time
// from three facts:
// - whether a word joins a head depends only on the upper-case forms of both
//   (and a digit in the word), so every occurrence of a form joins the group
//   its first occurrence joined, or the group that occurrence opened;
// - "one contains the other" between a head and a form can be answered from
//   indexes over the heads: a hash of their substrings, and a trie of their
//   cut forms; a form without digits never matches a part holding one;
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
// Every substring of a head up to this length is indexed. The substrings of
// a head cost the square of its length, so longer heads (compounds, tokens,
// fragments without a blank) are found through their 4-grams instead.
constexpr std::size_t kIndexedLength = 10;

constexpr std::int32_t kNoGroup = -1;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HoldsDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), IsDigit);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool EitherContainsOther(std::string_view a, std::string_view b) {
    return Contains(a, b) || Contains(b, a);
}

// For a text: per cut, the earliest head that the text relates to.
using EarliestPerCut = std::array<std::int32_t, kCuts>;
constexpr EarliestPerCut kNoHeads = {kNoGroup, kNoGroup, kNoGroup};

// Texts (views into the heads, which outlive it) to their earliest heads,
// with open addressing: one head adds dozens of substrings, and a node-based
// map spends most of its time allocating and waiting for memory.
class TextIndex {
  public:
    TextIndex() : slots_(kInitialCapacity) {}

    const EarliestPerCut* Find(std::string_view text) const {
        for (std::size_t slot = Slot(text);; slot = (slot + 1) & Mask()) {
            const Entry& entry = slots_[slot];
            if (entry.data == nullptr) {
                return nullptr;
            }
            if (entry.Text() == text) {
                return &entry.earliest;
            }
        }
    }

    EarliestPerCut& FindOrAdd(std::string_view text) {
        if ((size_ + 1) * 4 > slots_.size() * 3) {
            Grow();
        }
        std::size_t slot = Slot(text);
        for (; slots_[slot].data != nullptr; slot = (slot + 1) & Mask()) {
            if (slots_[slot].Text() == text) {
                return slots_[slot].earliest;
            }
        }
        ++size_;
        slots_[slot] = {text.data(), static_cast<std::uint32_t>(text.size()), kNoHeads};
        return slots_[slot].earliest;
    }

  private:
    struct Entry {
        const char* data = nullptr;
        std::uint32_t size = 0;
        EarliestPerCut earliest = kNoHeads;
        std::string_view Text() const { return {data, size}; }
    };
    static constexpr std::size_t kInitialCapacity = 1024;

    std::size_t Mask() const { return slots_.size() - 1; }
    std::size_t Slot(std::string_view text) const {
        return std::hash<std::string_view>()(text) & Mask();
    }

    void Grow() {
        std::vector<Entry> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Entry& entry : old) {
            if (entry.data != nullptr) {
                std::size_t slot = Slot(entry.Text());
                while (slots_[slot].data != nullptr) {
                    slot = (slot + 1) & Mask();
                }
                slots_[slot] = entry;
            }
        }
    }

    std::vector<Entry> slots_;
    std::size_t size_ = 0;
};

// Records head for the cuts below cuts that have no head yet.
void Remember(TextIndex& index, std::string_view key, std::size_t cuts, std::int32_t head) {
    EarliestPerCut& earliest = index.FindOrAdd(key);
    for (std::size_t cut = 0; cut < cuts; ++cut) {
        if (earliest[cut] == kNoGroup) {
            earliest[cut] = head;  // heads arrive in order: the first is the earliest
        }
    }
}

std::int32_t Earliest(std::int32_t a, std::int32_t b) {
    if (a == kNoGroup) {
        return b;
    }
    return b == kNoGroup ? a : std::min(a, b);
}

std::int32_t Lookup(const TextIndex& index, std::string_view key, std::size_t cut) {
    const EarliestPerCut* found = index.Find(key);
    return found == nullptr ? kNoGroup : (*found)[cut];
}

// A map from 64-bit keys to non-negative numbers with open addressing: the
// indexes below look keys up millions of times, and a node-based map spends
// most of that time waiting for memory.
class FlatIndex {
  public:
    FlatIndex() : keys_(kInitialCapacity, kEmpty), values_(kInitialCapacity, kNoGroup) {}

    std::int32_t Find(std::uint64_t key) const {
        for (std::size_t slot = Slot(key);; slot = (slot + 1) & Mask()) {
            if (keys_[slot] == key) {
                return values_[slot];
            }
            if (keys_[slot] == kEmpty) {
                return kNoGroup;
            }
        }
    }

    // The value of key, which is set to value first when the key is new.
    std::int32_t FindOrAdd(std::uint64_t key, std::int32_t value) {
        if ((size_ + 1) * 4 > keys_.size() * 3) {
            Grow();
        }
        std::size_t slot = Slot(key);
        for (; keys_[slot] != kEmpty; slot = (slot + 1) & Mask()) {
            if (keys_[slot] == key) {
                return values_[slot];
            }
        }
        keys_[slot] = key;
        values_[slot] = value;
        ++size_;
        return value;
    }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::size_t kInitialCapacity = 1024;

    std::size_t Mask() const { return keys_.size() - 1; }
    std::size_t Slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & Mask();
    }

    void Grow() {
        std::vector<std::uint64_t> keys(keys_.size() * 2, kEmpty);
        std::vector<std::int32_t> values(values_.size() * 2, kNoGroup);
        keys.swap(keys_);
        values.swap(values_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != kEmpty) {
                std::size_t slot = Slot(keys[i]);
                while (keys_[slot] != kEmpty) {
                    slot = (slot + 1) & Mask();
                }
                keys_[slot] = keys[i];
                values_[slot] = values[i];
            }
        }
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::int32_t> values_;
    std::size_t size_ = 0;
};

// The cut forms of the heads, in a trie of their upper-case forms: a cut form
// is a prefix of its head, so each head is one path, marked where each of its
// cut forms ends. Walking the trie from every position of a word finds every
// head whose cut form lies within the word, at the cost of the matches only.
class CutTrie {
  public:
    CutTrie() : ends_(1, kNoHeads) {}

    void Add(std::int32_t head, std::string_view upper) {
        std::int32_t node = kRoot;
        for (std::size_t depth = 1; depth <= upper.size(); ++depth) {
            const char c = upper[depth - 1];
            if (IsDigit(c)) {
                return;  // a cut form holding a digit lies within no word that can join
            }
            node = ChildOrNew(node, c);
            for (std::size_t cut = 0; cut < kCuts; ++cut) {
                if (depth + cut == upper.size() && depth >= kMinCompared &&
                    ends_[static_cast<std::size_t>(node)][cut] == kNoGroup) {
                    ends_[static_cast<std::size_t>(node)][cut] = head;
                }
            }
        }
    }

    // Per cut, the earliest head whose cut form lies within the word's.
    EarliestPerCut EarliestWithin(std::string_view word) const {
        EarliestPerCut first = kNoHeads;
        for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
            std::int32_t node = kRoot;
            for (std::size_t end = start + 1; end <= word.size(); ++end) {
                node = Child(node, word[end - 1]);
                if (node == kNoGroup) {
                    break;
                }
                const EarliestPerCut& ends = ends_[static_cast<std::size_t>(node)];
                for (std::size_t cut = 0; cut < kCuts && end + cut <= word.size(); ++cut) {
                    first[cut] = Earliest(first[cut], ends[cut]);
                }
            }
        }
        return first;
    }

  private:
    static constexpr std::int32_t kRoot = 0;

    static std::uint64_t Edge(std::int32_t node, char c) {
        return (static_cast<std::uint64_t>(node) << 8) | static_cast<unsigned char>(c);
    }

    std::int32_t Child(std::int32_t node, char c) const { return children_.Find(Edge(node, c)); }

    std::int32_t ChildOrNew(std::int32_t node, char c) {
        const auto next = static_cast<std::int32_t>(ends_.size());
        const std::int32_t child = children_.FindOrAdd(Edge(node, c), next);
        if (child == next) {
            ends_.push_back(kNoHeads);
        }
        return child;
    }

    FlatIndex children_;
    std::vector<EarliestPerCut> ends_;  // per node: the earliest head whose cut form ends there
};

// Finds, for the upper-case form of a word without digits, the earliest head
// that StemMatch would join it to. Only what such a word can match is kept:
// nothing that holds a digit.
class HeadIndex {
  public:
    // upper must outlive the index.
    void Add(std::int32_t head, std::string_view upper) {
        cuts_.Add(head, upper);
        if (upper.size() > kIndexedLength) {
            AddLongHead(head, upper);
            return;
        }
        for (std::size_t start = 0; start + kMinCompared <= upper.size(); ++start) {
            for (std::size_t end = start + 1; end <= upper.size(); ++end) {
                if (IsDigit(upper[end - 1])) {
                    break;
                }
                if (end - start < kMinCompared) {
                    continue;
                }
                // The cut forms that still hold this substring.
                std::size_t cuts = 0;
                while (cuts < kCuts && end + cuts <= upper.size() &&
                       upper.size() >= cuts + kMinCompared) {
                    ++cuts;
                }
                Remember(substrings_, upper.substr(start, end - start), cuts, head);
            }
        }
    }

    std::int32_t FirstMatch(std::string_view upper) const {
        const EarliestPerCut within = cuts_.EarliestWithin(upper);
        std::int32_t first = kNoGroup;
        for (std::size_t cut = 0; cut < kCuts && upper.size() >= cut + kMinCompared; ++cut) {
            first = Earliest(first, within[cut]);
            first = Earliest(first, HeadHolding(upper.substr(0, upper.size() - cut), cut));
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

    // The four bytes of a 4-gram as one number.
    static std::uint32_t Gram(std::string_view text, std::size_t start) {
        std::uint32_t gram = 0;
        for (std::size_t i = start; i < start + kMinCompared; ++i) {
            gram = (gram << 8) | static_cast<unsigned char>(text[i]);
        }
        return gram;
    }

    void AddLongHead(std::int32_t head, std::string_view upper) {
        longHeads_.push_back({head, upper});
        const std::int32_t position = static_cast<std::int32_t>(longHeads_.size() - 1);
        std::size_t digitFreeFrom = 0;  // the 4-gram ending here holds no digit from here on
        for (std::size_t end = 1; end <= upper.size(); ++end) {
            if (IsDigit(upper[end - 1])) {
                digitFreeFrom = end + kMinCompared;
                continue;
            }
            if (end < kMinCompared || end < digitFreeFrom) {
                continue;
            }
            const auto next = static_cast<std::int32_t>(postings_.size());
            const std::int32_t id = grams_.FindOrAdd(Gram(upper, end - kMinCompared), next);
            if (id == next) {
                postings_.emplace_back();
            }
            Posting& posting = postings_[static_cast<std::size_t>(id)];
            if (posting.count > 0 &&
                links_[static_cast<std::size_t>(posting.last)].position == position) {
                continue;  // the gram occurs in this head more than once
            }
            const auto link = static_cast<std::int32_t>(links_.size());
            links_.push_back({position, kNoGroup});
            if (posting.count++ == 0) {
                posting.first = link;
            } else {
                links_[static_cast<std::size_t>(posting.last)].next = link;
            }
            posting.last = link;
        }
    }

    // The earliest head whose cut form holds the word's cut form.
    std::int32_t HeadHolding(std::string_view word, std::size_t cut) const {
        std::int32_t first =
            word.size() <= kIndexedLength ? Lookup(substrings_, word, cut) : kNoGroup;
        // Long heads: walk the rarest 4-gram's heads in order; the first that
        // holds the word is the earliest of them.
        const Posting* rarest = nullptr;
        for (std::size_t start = 0; !longHeads_.empty() && start + kMinCompared <= word.size();
             ++start) {
            const std::int32_t id = grams_.Find(Gram(word, start));
            if (id == kNoGroup) {
                return first;
            }
            const Posting& posting = postings_[static_cast<std::size_t>(id)];
            if (rarest == nullptr || posting.count < rarest->count) {
                rarest = &posting;
            }
        }
        if (rarest != nullptr) {
            for (std::int32_t link = rarest->first; link != kNoGroup;
                 link = links_[static_cast<std::size_t>(link)].next) {
                const LongHead& head = longHeads_[static_cast<std::size_t>(
                    links_[static_cast<std::size_t>(link)].position)];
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

    CutTrie cuts_;
    TextIndex substrings_;  // digit-free substrings of short heads' cut forms
    std::vector<LongHead> longHeads_;
    // The long heads holding a 4-gram, in order, as a chain through links_:
    // one shared array instead of a small vector for every 4-gram.
    struct Posting {
        std::int32_t first = kNoGroup;
        std::int32_t last = kNoGroup;
        std::int32_t count = 0;
    };
    struct Link {
        std::int32_t position;  // in longHeads_
        std::int32_t next;
    };
    FlatIndex grams_;  // digit-free 4-gram -> its posting
    std::vector<Posting> postings_;
    std::vector<Link> links_;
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

}  // namespace

// Takes the spellings in order of first occurrence and keeps only what
// decides the groups.
class WordGrouper::Grouping {
  public:
    explicit Grouping(const CodePage& codePage) : codePage_(codePage) {}

    void Add(std::string_view word, std::int32_t occurrences) {
        if (word.size() <= kShortWord) {
            return;  // a group of its own that never grows and is never shown
        }
        // A spelling met before joins the same group again, and its listing
        // is decided: it is in the gathered text now.
        if (const auto seen = groupOfSpelling_.find(word); seen != groupOfSpelling_.end()) {
            if (seen->second != kNoGroup) {
                groups_[static_cast<std::size_t>(seen->second)].count += occurrences;
            }
            return;
        }
        const std::int32_t group = FirstOccurrence(std::string(word));
        if (group != kNoGroup) {
            groups_[static_cast<std::size_t>(group)].count += occurrences - 1;
        }
        groupOfSpelling_.emplace(word, group);
    }

    void AppendRows(ResultTable& table) const {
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

    // The group the first occurrence of a spelling ends in, or kNoGroup for
    // a word that holds a digit, which never joins anything.
    std::int32_t FirstOccurrence(std::string&& word) {
        std::string upper = codePage_.UpperLocale(word);
        if (HoldsDigit(word)) {
            // Only the first head of an upper-case form can gather words.
            if (digitHeads_.insert(upper).second) {
                OpenGroup(std::move(word), std::move(upper));
            }
            return kNoGroup;
        }
        auto known = groupOfForm_.find(upper);
        if (known == groupOfForm_.end()) {
            const std::int32_t head = heads_.FirstMatch(upper);
            if (head == kNoGroup) {
                const std::int32_t opened = OpenGroup(std::move(word), std::string(upper));
                groupOfForm_.emplace(std::move(upper), opened);
                return opened;
            }
            known = groupOfForm_.emplace(std::move(upper), head).first;
        }
        Join(groups_[static_cast<std::size_t>(known->second)], word);
        return known->second;
    }

    void Join(Group& group, const std::string& word) {
        ++group.count;
        const std::string listed = UpperAscii(word);
        if (!Contains(group.listingText, listed)) {
            group.variants += word + " ";
            group.listingText += listed + " ";
        }
    }

    const CodePage& codePage_;
    std::vector<Group> groups_;
    std::deque<std::string> headUppers_;  // stable storage the index points into
    HeadIndex heads_;
    TextMap<std::int32_t> groupOfForm_;
    TextSet digitHeads_;
    TextMap<std::int32_t> groupOfSpelling_;
};

WordGrouper::WordGrouper(const CodePage& codePage)
    : grouping_(std::make_unique<Grouping>(codePage)) {}
WordGrouper::~WordGrouper() = default;

void WordGrouper::Add(std::string_view word, std::int32_t occurrences) {
    grouping_->Add(word, occurrences);
}

void WordGrouper::AppendRows(ResultTable& table) const {
    grouping_->AppendRows(table);
}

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

void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table) {
    WordGrouper grouper(codePage);
    for (const std::string& word : words) {
        grouper.Add(word);
    }
    grouper.AppendRows(table);
}

void CalculateWords(const CodePage& codePage, const FragmentList& fragments, ResultTable& table,
                    const std::string& ignoreListPath) {
    WordGrouper grouper(codePage);
    VisitWordList(codePage, fragments.Lines(), ignoreListPath,
                  [&](std::string&& word) { grouper.Add(word); });
    grouper.AppendRows(table);
}

}  // namespace lexoscope
