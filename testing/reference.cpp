#include "testing/reference.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"
#include "core/word_groups.h"

namespace lexoscope::reference {

namespace {

struct Group {
    std::string head;
    std::int32_t count = 1;
    std::string variants;

    std::string Text() const {
        return variants.empty() ? head : head + " " + std::string(TrimBlank(variants));
    }
};

}  // namespace

void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table) {
    std::vector<Group> groups;
    std::size_t current = 0;
    while (current < words.size()) {
        Group group{.head = words[current], .count = 1, .variants = {}};
        std::size_t candidate = current + 1;
        while (candidate < words.size()) {
            if (StemMatch(codePage, group.head, words[candidate])) {
                const std::string word = words[candidate];
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(candidate));
                ++group.count;
                if (FindOneBased(UpperAscii(word), UpperAscii(group.head + group.variants)) == 0) {
                    group.variants += word + " ";
                }
            } else {
                ++candidate;
            }
        }
        groups.push_back(std::move(group));
        ++current;
    }

    // A plain insertion sort by count, then descending collation of the texts.
    std::vector<Group> sorted;
    for (Group& group : groups) {
        if (group.count < 3) {
            continue;
        }
        auto before = [&](const Group& other) {
            return group.count > other.count ||
                   (group.count == other.count &&
                    codePage.CompareNoCase(group.Text(), other.Text()) > 0);
        };
        sorted.insert(std::find_if(sorted.begin(), sorted.end(), before), std::move(group));
    }
    for (const Group& group : sorted) {
        table.AppendRow(group.Text(), std::to_string(group.count));
    }
}

void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words) {
    for (const std::string& entry : entries) {
        const std::string upperEntry = codePage.UpperLocale(entry);
        for (;;) {
            auto equal = std::find_if(words.begin(), words.end(), [&](const std::string& word) {
                return codePage.UpperLocale(word) == upperEntry;
            });
            if (equal == words.end()) {
                break;
            }
            words.erase(equal);
        }
    }
}

}  // namespace lexoscope::reference
