/*
 * Groups words, applies an ignore list and counts phrases by direct comparison, with plain vectors
 * and one ordered map. The two grouping functions own a copy of the words and hand it, with a
 * match rule and an order, to one shared walk that appends its rows to the ResultTable. The ignore
 * list instead edits the caller's vector in place, and phrase counting returns its rows together
 * with two totals. Nothing is kept from one call to the next.
 */
#include "testing/reference.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

#include "core/grouping/unicode_groups.h"
#include "core/grouping/word_groups.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"
#include "core/words/word_list.h"

namespace lexoscope::reference {

namespace {

// A group while it is being built. The count includes the head itself, and variants holds the
// other spellings, each followed by one blank.
struct Group {
    std::string head;
    std::int32_t count = 1;
    std::string variants;

    // The blank after the last variant is trimmed: head "cat" with variants "cats " gives "cat
    // cats".
    std::string Text() const {
        return variants.empty() ? head : head + " " + std::string(TrimBlank(variants));
    }
};

// The walk with the stem rule and the order of one character model.
template <typename Match, typename Compare>
void GroupWordsBy(Match match, Compare compare, std::vector<std::string> words,
                  ResultTable& table) {
    std::vector<Group> groups;
    std::size_t current = 0;
    // Everything before current is a finished head. Words are erased only behind it, so the index
    // stays good while the list shrinks.
    while (current < words.size()) {
        Group group{.head = words[current], .count = 1, .variants = {}};
        std::size_t candidate = current + 1;
        while (candidate < words.size()) {
            if (match(group.head, words[candidate])) {
                const std::string word = words[candidate];
                // The erase moves the next word into this position, so candidate must not advance
                // here or that word would be skipped. The word is copied first because its slot is
                // overwritten.
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(candidate));
                ++group.count;
                // A spelling already contained in the head or the variants, ASCII case aside,
                // raises the count but is not listed again.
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
        // Groups of one or two words give no row; three is the least count shown.
        if (group.count < 3) {
            continue;
        }
        auto before = [&](const Group& other) {
            return group.count > other.count ||
                   (group.count == other.count && compare(group.Text(), other.Text()) > 0);
        };
        // The group goes in front of the first one it beats, so groups equal in count and text
        // keep the order of the walk. The search ends before insert moves the group, so the
        // comparison still reads it whole.
        sorted.insert(std::find_if(sorted.begin(), sorted.end(), before), std::move(group));
    }
    for (const Group& group : sorted) {
        table.AppendRow(group.Text(), std::to_string(group.count));
    }
}

}  // namespace

void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table) {
    GroupWordsBy(
        [&](std::string_view head, std::string_view candidate) {
            return StemMatch(codePage, head, candidate);
        },
        [&](std::string_view a, std::string_view b) { return codePage.CompareNoCase(a, b); },
        std::move(words), table);
}

void GroupUtf8Words(std::vector<std::string> words, ResultTable& table) {
    // A spaceless word groups with its own spelling alone, whatever its length.
    auto match = [](std::string_view head, std::string_view candidate) {
        // One spaceless word on either side is enough for the exact comparison, which also tells
        // upper from lower case.
        if (IsSpacelessWord(head) || IsSpacelessWord(candidate)) {
            return head == candidate;
        }
        return UnicodeStemMatch(head, candidate);
    };
    GroupWordsBy(match, CompareUtf8NoCase, std::move(words), table);
}

void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words) {
    for (const std::string& entry : entries) {
        // The entry is converted once, the words again at each search. Both sides need the same
        // conversion, or equal words would differ by case.
        const std::string upperEntry = codePage.UpperLocale(entry);
        for (;;) {
            auto equal = std::find_if(words.begin(), words.end(), [&](const std::string& word) {
                return codePage.UpperLocale(word) == upperEntry;
            });
            if (equal == words.end()) {
                break;
            }
            // Erasing invalidates the iterator, and the next search starts afresh until no equal
            // word is left, so duplicates go too.
            words.erase(equal);
        }
    }
}

PhraseRows CountPhrases(const CodePage& codePage, const std::vector<std::string>& fragments,
                        const std::vector<std::string>& ignoreEntries, int words, bool utf8) {
    const auto upper = [&](std::string_view text) {
        if (utf8) {
            return UpperUtf8(text);
        }
        std::string upperText(text);
        for (char& byte : upperText) {
            // The byte goes through unsigned char so that values above 127 do not reach UpperByte
            // as negative numbers.
            byte = static_cast<char>(codePage.UpperByte(static_cast<unsigned char>(byte)));
        }
        return upperText;
    };
    struct Word {
        std::string text;
        bool ignored;
    };
    std::map<std::string, std::pair<std::string, std::int64_t>> byUpper;  // first seen, count
    PhraseRows result;
    for (const std::string& fragment : fragments) {
        std::vector<Word> list;
        const auto take = [&](std::string_view piece) {
            bool ignored = false;
            for (const std::string& entry : ignoreEntries) {
                // The piece is compared as it was split, before EditCharacters changes it. The
                // mark then travels with the edited word.
                ignored = ignored || upper(entry) == upper(piece);
            }
            std::string word(piece);
            EditCharacters(word);
            // A word that editing leaves empty drops out of the list, so its neighbours become
            // adjacent and can form a phrase.
            if (!word.empty()) {
                list.push_back({word, ignored});
            }
        };
        if (utf8) {
            ForEachUnicodeWordOf(fragment, take);
        } else {
            ForEachWordOf(fragment, take);
        }
        const auto length = static_cast<std::size_t>(words);
        // Adding on the left avoids an unsigned subtraction that would wrap for short fragments.
        // Five words and a length of 3 give starts 0, 1 and 2; two words give none.
        for (std::size_t first = 0; first + length <= list.size(); ++first) {
            // Only the two ends bar a phrase: an ignored word in the middle stays in its text.
            if (list[first].ignored || list[first + length - 1].ignored) {
                continue;
            }
            std::string text = list[first].text;
            for (std::size_t i = first + 1; i < first + length; ++i) {
                text += " " + list[i].text;
            }
            auto& [firstSeen, count] = byUpper[upper(text)];
            // A new map entry starts with an empty text and a count of 0, so the first spelling
            // met is kept for display while later ones only add to the count.
            if (count == 0) {
                firstSeen = text;
            }
            ++count;
            ++result.counted;
        }
    }
    struct Shown {
        std::string text;
        std::int64_t count;
        std::string sortKey;
    };
    std::vector<Shown> shown;
    for (const auto& [key, phrase] : byUpper) {
        // The threshold applies to the rows alone; counted and distinct also include the rarer
        // phrases.
        if (phrase.second >= 3) {
            shown.push_back({phrase.first, phrase.second,
                             utf8 ? Utf8SortKey(phrase.first) : codePage.SortKey(phrase.first)});
        }
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        // Comparing with greater puts all three keys in descending order. The text comes last to
        // settle equal sort keys, since std::sort does not keep the order of equal elements.
        return std::tie(a.count, a.sortKey, a.text) > std::tie(b.count, b.sortKey, b.text);
    });
    for (const Shown& phrase : shown) {
        result.rows.push_back(phrase.text + "=" + std::to_string(phrase.count));
    }
    result.distinct = static_cast<std::int64_t>(byUpper.size());
    return result;
}

}  // namespace lexoscope::reference
