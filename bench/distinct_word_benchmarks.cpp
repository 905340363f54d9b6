// Pages of many distinct words (a dictionary, product codes): the memory the
// word step holds per distinct word, measured as glibc's count of bytes in
// use plus the blocks in huge pages, before and after, and its speed, which
// should stay linear in the number of words.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/tables/page_words.h"
#include "core/text/huge_pages.h"
#include "core/words/word_list.h"
#include "testing/test_support.h"

namespace {

std::size_t MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + lexoscope::HugeBytesInUse();
}

// "w" and six letters a to z counted up from "waaaaaa": distinct words that
// fall into groups of up to 676 spellings (all share their first five
// letters), as on a page of generated codes.
std::string WordOf(std::size_t number) {
    std::string word(7, 'a');
    word[0] = 'w';
    for (std::size_t i = word.size() - 1; i > 0; --i) {
        word[i] = static_cast<char>('a' + number % 26);
        number /= 26;
    }
    return word;
}

// Fragments of twenty words, as the lines of the page in bench/README.md.
std::vector<std::string> DistinctFragments(std::size_t words) {
    std::vector<std::string> fragments;
    for (std::size_t first = 0; first < words; first += 20) {
        std::string fragment;
        for (std::size_t i = first; i < first + 20 && i < words; ++i) {
            if (i != first) {
                fragment += ' ';
            }
            fragment += WordOf(i);
        }
        fragments.push_back(std::move(fragment));
    }
    return fragments;
}

// The grouping alone, every word new: what it keeps per distinct word until
// the rows are made (arg 1: the Unicode grouping).
void BM_GroupDistinctWords(benchmark::State& state) {
    const auto words = static_cast<std::size_t>(state.range(0));
    const bool unicode = state.range(1) != 0;
    std::vector<std::string> spellings;
    spellings.reserve(words);
    for (std::size_t i = 0; i < words; ++i) {
        spellings.push_back(WordOf(i));
    }
    double bytesPerWord = 0;
    for (auto _ : state) {
        const std::size_t before = MemoryInUse();
        lexoscope::WordGrouper grouper(
            unicode ? lexoscope::Reading::Unicode(lexoscope::testing::Cp1251())
                    : lexoscope::Reading::OfCodePage(lexoscope::testing::Cp1251()));
        for (const std::string& spelling : spellings) {
            grouper.Add(spelling);
        }
        bytesPerWord = static_cast<double>(MemoryInUse() - before) / static_cast<double>(words);
        lexoscope::ResultTable table;
        grouper.AppendRows(table);
        benchmark::DoNotOptimize(table.Count());
    }
    state.counters["bytes_per_distinct_word"] = bytesPerWord;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words));
}
BENCHMARK(BM_GroupDistinctWords)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The words of one page as the checked-files run counts them before the
// grouping: the page's copy of its fragments, the spellings and their table.
void BM_PageWordsDistinct(benchmark::State& state) {
    const auto words = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> fragments = DistinctFragments(words);
    const lexoscope::IgnoreSet none(lexoscope::testing::Cp1251(), {});
    double bytesPerWord = 0;
    for (auto _ : state) {
        const std::size_t before = MemoryInUse();
        lexoscope::PageWords page(lexoscope::Reading::OfCodePage(lexoscope::testing::Cp1251()));
        for (const std::string& fragment : fragments) {
            page.AddFragment(fragment, none);
        }
        bytesPerWord = static_cast<double>(MemoryInUse() - before) /
                       static_cast<double>(page.Spellings().size());
        benchmark::DoNotOptimize(page.Spellings().size());
    }
    state.counters["bytes_per_distinct_word"] = bytesPerWord;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words));
}
BENCHMARK(BM_PageWordsDistinct)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
