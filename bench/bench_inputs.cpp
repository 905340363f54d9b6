/*
 * Generates word lists and groups them with two implementations, each into a fresh table, so that
 * their row texts can be compared. WordsOf keeps its lists for the life of the process; the other
 * functions compute theirs anew.
 */
#include "bench/bench_inputs.h"

#include <map>
#include <utility>

#include "bench/word_corpus.h"
#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "testing/reference.h"

namespace lexoscope::bench {

std::vector<std::string> MakeWords(std::uint64_t seed, std::size_t count, double longWordShare) {
    corpus::WordCorpus corpus({.seed = seed, .longWordShare = longWordShare});
    return corpus.Words(count);
}

const std::vector<std::string>& WordsOf(std::size_t count, double longWordShare) {
    // Adding to a map does not move its entries, so references handed out earlier stay valid.
    static std::map<std::pair<std::size_t, double>, std::vector<std::string>> lists;
    auto [list, added] = lists.try_emplace({count, longWordShare});
    // try_emplace leaves an empty list for a new key, and only then are the words generated.
    if (added) {
        list->second = MakeWords(kSeed, count, longWordShare);
    }
    return list->second;
}

std::vector<std::string> ProductTable(const std::vector<std::string>& words) {
    ResultTable table;
    GroupWords(Cp1251(), words, table);
    return table.RowTexts();
}

std::vector<std::string> ReferenceTable(const std::vector<std::string>& words) {
    ResultTable table;
    reference::GroupWords(Cp1251(), words, table);
    return table.RowTexts();
}

}  // namespace lexoscope::bench
