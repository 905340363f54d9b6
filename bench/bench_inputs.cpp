#include "bench/bench_inputs.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "bench/word_corpus.h"
#include "core/buffers.h"
#include "core/tests/reference/reference.h"
#include "core/word_groups.h"

namespace lexoscope::bench {

const CodePage& Cp1251() {
    static const CodePage codePage = CodePage::Open("windows-1251");
    return codePage;
}

std::vector<std::string> MakeWords(std::uint64_t seed, std::size_t count, double longWordShare) {
    corpus::WordCorpus corpus({.seed = seed, .longWordShare = longWordShare});
    return corpus.Words(count);
}

const std::vector<std::string>& WordsOf(std::size_t count, double longWordShare) {
    static std::map<std::pair<std::size_t, double>, std::vector<std::string>> lists;
    auto [list, added] = lists.try_emplace({count, longWordShare});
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

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexoscope-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lexoscope::bench
