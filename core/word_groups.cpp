#include "core/word_groups.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"
#include "core/word_list.h"

namespace lexoscope {

namespace {

// Words of this many characters or fewer never join or gather anything.
constexpr std::size_t kShortWord = 3;
// Groups seen fewer times than this are not shown.
constexpr std::int32_t kMinShownCount = 3;

bool HoldsDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EitherContainsOther(std::string_view a, std::string_view b) {
    return a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos;
}

struct Group {
    std::string head;
    std::int32_t count = 1;
    std::string variants;  // each listed form followed by one blank

    std::string Text() const {
        return variants.empty() ? head : head + " " + std::string(TrimBlank(variants));
    }
};

void AppendShownGroups(const CodePage& codePage, std::vector<Group>& groups, Page3List& table) {
    struct Shown {
        std::int32_t count;
        std::string text;
        std::string sortKey;
    };
    std::vector<Shown> shown;
    for (const Group& group : groups) {
        if (group.count >= kMinShownCount) {
            std::string text = group.Text();
            std::string key = codePage.SortKey(text);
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

}  // namespace

bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate) {
    if (HoldsDigit(candidate)) {
        return false;
    }
    const std::string upperHead = codePage.UpperLocale(head);
    const std::string upperCandidate = codePage.UpperLocale(candidate);
    // Whole words, then both without their last character, then without two.
    for (std::size_t cut = 0; cut <= 2; ++cut) {
        if (upperHead.size() < cut + kShortWord + 1 ||
            upperCandidate.size() < cut + kShortWord + 1) {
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
    std::vector<Group> groups;
    std::vector<bool> joined(words.size(), false);
    for (std::size_t current = 0; current < words.size(); ++current) {
        if (joined[current]) {
            continue;
        }
        Group group{.head = words[current], .count = 1, .variants = {}};
        for (std::size_t candidate = current + 1; candidate < words.size(); ++candidate) {
            if (joined[candidate] || !StemMatch(codePage, group.head, words[candidate])) {
                continue;
            }
            joined[candidate] = true;
            ++group.count;
            if (PosOf(UpperAscii(words[candidate]), UpperAscii(group.head + group.variants)) == 0) {
                group.variants += words[candidate] + " ";
            }
        }
        groups.push_back(std::move(group));
    }
    AppendShownGroups(codePage, groups, table);
}

void CalculateWords(const CodePage& codePage, const Page2List& fragments, Page3List& table,
                    const std::string& ignoreListPath) {
    GroupWords(codePage, BuildWordList(codePage, fragments.Lines(), ignoreListPath), table);
}

}  // namespace lexoscope
