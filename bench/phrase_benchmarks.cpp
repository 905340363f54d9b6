// The phrase counter on distinct phrases: its speed and the memory it holds
// per distinct phrase (glibc's count of bytes in use and the blocks in huge
// pages, before and after).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tables/phrase_counts.h"
#include "core/text/huge_pages.h"
#include "core/words/word_list.h"
#include "testing/test_support.h"

namespace {

std::size_t MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + lexoscope::HugeBytesInUse();
}

// Six letters a to z from a number: distinct numbers, distinct words.
std::string WordOf(std::size_t number) {
    std::string word(6, 'a');
    for (char& letter : word) {
        letter = static_cast<char>('a' + number % 26);
        number /= 26;
    }
    return word;
}

constexpr std::size_t kPageFragments = 1000;

// Fragments of two words each, every phrase of them distinct: the case that
// costs most memory, 13 characters a phrase.
void BM_CountDistinctPhrases(benchmark::State& state) {
    const auto phrases = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> fragments;
    fragments.reserve(phrases);
    for (std::size_t i = 0; i < phrases; ++i) {
        fragments.push_back(WordOf(2 * i) + " " + WordOf(2 * i + 1));
    }
    const lexoscope::IgnoreSet none(lexoscope::testing::Cp1251(), {});
    double bytesPerPhrase = 0;
    for (auto _ : state) {
        const std::size_t before = MemoryInUse();
        lexoscope::PhraseCounter counter(
            lexoscope::Reading::OfCodePage(lexoscope::testing::Cp1251()), 2);
        // Pages of a thousand fragments, merged in order as a run does.
        for (std::size_t first = 0; first < fragments.size(); first += kPageFragments) {
            lexoscope::PagePhrases page(
                lexoscope::Reading::OfCodePage(lexoscope::testing::Cp1251()), 2);
            const std::size_t end = std::min(fragments.size(), first + kPageFragments);
            for (std::size_t i = first; i < end; ++i) {
                page.AddFragment(fragments[i], none);
            }
            counter.Add(page);
        }
        bytesPerPhrase =
            static_cast<double>(MemoryInUse() - before) / static_cast<double>(counter.Distinct());
        benchmark::DoNotOptimize(counter.Distinct());
    }
    state.counters["bytes_per_phrase"] = bytesPerPhrase;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(phrases));
}
BENCHMARK(BM_CountDistinctPhrases)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
