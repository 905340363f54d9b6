// The steps of the analysis one by one, on generated input of a fixed seed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/stripping/fragment_cleaner.h"
#include "core/stripping/tag_stripper.h"
#include "core/words/word_list.h"
#include "testing/reference.h"

namespace lexoscope::bench {

namespace {

// accumulate adds in the type of its start value, so the zero has to be 64 bits wide; a plain 0
// would make the sum an int.
std::int64_t TotalBytes(const std::vector<std::string>& texts) {
    return std::accumulate(texts.begin(), texts.end(), std::int64_t{0},
                           [](std::int64_t sum, const std::string& text) {
                               return sum + static_cast<std::int64_t>(text.size());
                           });
}

// Holds only if one iteration handles every text of the list once, so pass the same list that the
// timed loop went through.
void ReportVolume(benchmark::State& state, const std::vector<std::string>& texts) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
}

const std::vector<std::string>& RawCandidates() {
    // Each input list comes from a corpus of its own with the same seed, so it is the same
    // whichever benchmarks run and in whatever order. With one shared corpus, each list would
    // depend on what was drawn before it.
    static const std::vector<std::string> candidates =
        corpus::WordCorpus({.seed = kSeed}).RawCandidates(20000);
    return candidates;
}

// Fifty pages of forty paragraphs, one after the other.
const std::vector<std::string>& HtmlLines() {
    static const std::vector<std::string> lines = [] {
        // One corpus draws on through all fifty pages, so the pages differ. A new corpus for each
        // page would start from the seed again and repeat the first page.
        corpus::WordCorpus corpus({.seed = kSeed});
        std::vector<std::string> all;
        for (int page = 0; page < 50; ++page) {
            const std::vector<std::string> pageLines = corpus.HtmlPage(40);
            all.insert(all.end(), pageLines.begin(), pageLines.end());
        }
        return all;
    }();
    return lines;
}

const std::vector<std::string>& Fragments() {
    static const std::vector<std::string> fragments =
        corpus::WordCorpus({.seed = kSeed}).Fragments(20000);
    return fragments;
}

const std::vector<std::string>& IgnoreEntries() {
    // The vocabulary is the one behind Fragments, since the constructor makes it from the same
    // seed before anything else is drawn. Its first 25 ranks are the function words, 14 Latin and
    // 11 Cyrillic, so fifty entries take these and 25 forms of the shuffled rest.
    static const std::vector<std::string> entries =
        corpus::WordCorpus({.seed = kSeed}).IgnoreEntries(50);
    return entries;
}

void BM_CleanFragment(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& candidate : RawCandidates()) {
            // DoNotOptimize makes the result count as used; without it the compiler could drop
            // work whose result nothing reads.
            benchmark::DoNotOptimize(CleanFragment(candidate));
        }
    }
    ReportVolume(state, RawCandidates());
}
BENCHMARK(BM_CleanFragment)->Unit(benchmark::kMillisecond);

void BM_RemoveTags(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew in each iteration, so no fragments pile up from one to the next; making and
        // freeing the list is part of the measured time.
        FragmentList fragments;
        RemoveTags(HtmlLines(), false, fragments);
        benchmark::DoNotOptimize(fragments.Count());
    }
    ReportVolume(state, HtmlLines());
}
BENCHMARK(BM_RemoveTags)->Unit(benchmark::kMillisecond);

void BM_SplitWords(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitWords(Fragments()));
    }
    ReportVolume(state, Fragments());
}
BENCHMARK(BM_SplitWords)->Unit(benchmark::kMillisecond);

// Split, an ignore list of fifty frequent words read from its file, edits.
void BM_BuildWordList(benchmark::State& state) {
    const TempDir folder(kScratchPrefix);
    const std::string ignoreListPath = folder.Path() + "/" + kIgnoreListName;
    {
        // The stream ends with this block, which writes out its buffer and closes the file before
        // BuildWordList reads the path. Binary mode keeps the two line-end bytes as written.
        std::ofstream file(ignoreListPath, std::ios::binary);
        for (const std::string& entry : IgnoreEntries()) {
            file << entry << "\r\n";
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildWordList(Cp1251(), Fragments(), ignoreListPath));
    }
    ReportVolume(state, Fragments());
}
BENCHMARK(BM_BuildWordList)->Unit(benchmark::kMillisecond);

using IgnoreListFunction = void (*)(const CodePage&, const std::vector<std::string>&,
                                    std::vector<std::string>&);

void RunIgnoreList(benchmark::State& state, IgnoreListFunction apply) {
    const std::vector<std::string>& words = WordsOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The function gets the list by reference to change it in place, so each iteration needs a
        // fresh copy; otherwise it would start from what the last one left. The copying is not
        // timed, but the list is freed at the end of the loop body, after timing has resumed.
        std::vector<std::string> list = words;
        state.ResumeTiming();
        apply(Cp1251(), IgnoreEntries(), list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ApplyIgnoreList(benchmark::State& state) {
    RunIgnoreList(state, &ApplyIgnoreList);
}
BENCHMARK(BM_ApplyIgnoreList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ApplyIgnoreListReference(benchmark::State& state) {
    RunIgnoreList(state, &reference::ApplyIgnoreList);
}
BENCHMARK(BM_ApplyIgnoreListReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

using GroupFunction = void (*)(const CodePage&, std::vector<std::string>, ResultTable&);

// The list is copied outside the timing, as the grouping consumes its own.
void RunGrouping(benchmark::State& state, GroupFunction group, double longWordShare) {
    const std::vector<std::string>& words =
        WordsOf(static_cast<std::size_t>(state.range(0)), longWordShare);
    // Stands outside the loop because its row count is read afterwards. It is cleared while the
    // clock is stopped, so the rows of one iteration neither mix with the next nor cost it time.
    ResultTable table;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> list = words;
        table.Clear();
        state.ResumeTiming();
        group(Cp1251(), std::move(list), table);
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows"] = static_cast<double>(table.Count());
}

// The reference's table is checked against the product's, since a fast
// grouping that gives other rows measures nothing.
void CheckSameAsProduct(benchmark::State& state, double longWordShare) {
    // Needs the share of long words that the timed run had, or it would compare tables of other
    // words. It groups the words anew both ways, after the timed loop, and so adds nothing to the
    // measured time.
    const std::vector<std::string>& words =
        WordsOf(static_cast<std::size_t>(state.range(0)), longWordShare);
    if (ProductTable(words) != ReferenceTable(words)) {
        state.SkipWithError("product and reference tables differ (see --compare-grouping)");
    }
}

void BM_GroupWords(benchmark::State& state) {
    RunGrouping(state, &GroupWords, 0.0);
}
BENCHMARK(BM_GroupWords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The check runs in the reference benchmarks only, so the tables are compared at the sizes given
// here and not at 100,000 words.
void BM_GroupWordsReference(benchmark::State& state) {
    RunGrouping(state, &reference::GroupWords, 0.0);
    CheckSameAsProduct(state, 0.0);
}
BENCHMARK(BM_GroupWordsReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One word in a hundred is a long fragment without a space (up to 4,096
// characters) that holds many shorter words.
void BM_GroupWordsLongWords(benchmark::State& state) {
    RunGrouping(state, &GroupWords, 0.01);
}
BENCHMARK(BM_GroupWordsLongWords)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_GroupWordsLongWordsReference(benchmark::State& state) {
    RunGrouping(state, &reference::GroupWords, 0.01);
    CheckSameAsProduct(state, 0.01);
}
BENCHMARK(BM_GroupWordsLongWordsReference)->Arg(1000)->Unit(benchmark::kMillisecond);

// Distinct random words: hexadecimal identifiers of 32 characters
// (checksums, every one holds a digit) and letters only, of 32 and of 10
// characters. Hardly any word joins another, so the work is all in taking
// in heads; ten letters are the longest heads whose parts are indexed whole.
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

const std::vector<std::string>& RandomWordsOf(std::string_view letters, std::size_t length,
                                              std::size_t count) {
    // The string_view in the key compares by content but owns nothing, so the letters passed in
    // must outlive the map, as the two constants above do. Map entries stay in place when others
    // are added, so a returned reference remains valid.
    static std::map<std::tuple<std::string_view, std::size_t, std::size_t>,
                    std::vector<std::string>>
        lists;
    // Puts in an empty list only if the key is new; added then tells that it still has to be
    // filled.
    auto [list, added] = lists.try_emplace({letters, length, count});
    if (added) {
        // With seed, length and letters equal the draws are equal too, so the 1,000-word list is
        // the first 1,000 words of the 5,000-word one.
        list->second = corpus::RandomWords(kSeed, count, length, letters);
    }
    return list->second;
}

void RunRandomWordGrouping(benchmark::State& state, std::string_view letters, std::size_t length,
                           GroupFunction group) {
    const std::vector<std::string>& words =
        RandomWordsOf(letters, length, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> list = words;
        state.ResumeTiming();
        // Unlike in RunGrouping, the table lives inside the timed part, so making it and freeing
        // its rows count towards the time.
        ResultTable table;
        group(Cp1251(), std::move(list), table);
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GroupWordsIdentifiers(benchmark::State& state) {
    RunRandomWordGrouping(state, kHexDigits, 32, &GroupWords);
}
BENCHMARK(BM_GroupWordsIdentifiers)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GroupWordsIdentifiersReference(benchmark::State& state) {
    RunRandomWordGrouping(state, kHexDigits, 32, &reference::GroupWords);
}
BENCHMARK(BM_GroupWordsIdentifiersReference)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GroupWordsRandomLetters(benchmark::State& state) {
    RunRandomWordGrouping(state, kLetters, 32, &GroupWords);
}
BENCHMARK(BM_GroupWordsRandomLetters)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GroupWordsRandomLettersReference(benchmark::State& state) {
    RunRandomWordGrouping(state, kLetters, 32, &reference::GroupWords);
}
BENCHMARK(BM_GroupWordsRandomLettersReference)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GroupWordsTenLetters(benchmark::State& state) {
    RunRandomWordGrouping(state, kLetters, 10, &GroupWords);
}
BENCHMARK(BM_GroupWordsTenLetters)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GroupWordsTenLettersReference(benchmark::State& state) {
    RunRandomWordGrouping(state, kLetters, 10, &reference::GroupWords);
}
BENCHMARK(BM_GroupWordsTenLettersReference)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
