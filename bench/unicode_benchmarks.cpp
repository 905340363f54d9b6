// Whole checked-files runs over the same pages, read the classic way and as
// Unicode, one thread, and the grouping alone over the same words in both
// readings: the ratios of the pairs are the cost of the Unicode reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/grouping/word_groups.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"

namespace lexoscope::bench {

namespace {

// A hundred pages of forty paragraphs, once in UTF-8 without a byte-order
// mark, as sites serve them today (the classic reading takes their bytes as
// 8-bit text), and once in windows-1251, the classic reading's own.
struct Pages {
    TempDir folder{kScratchPrefix};
    std::vector<FileEntry> utf8;
    std::vector<FileEntry> codePage;
    std::int64_t utf8Bytes = 0;
    std::int64_t codePageBytes = 0;

    Pages() {
        corpus::WordCorpus corpus({.seed = kSeed});
        for (int page = 0; page < 100; ++page) {
            std::string utf8Text;
            std::string codePageText;
            for (const std::string& line : corpus.HtmlPage(40)) {
                utf8Text += Cp1251().ToUtf8(line);
                utf8Text += "\r\n";
                codePageText += line;
                codePageText += "\r\n";
            }
            utf8Bytes += static_cast<std::int64_t>(utf8Text.size());
            codePageBytes += static_cast<std::int64_t>(codePageText.size());
            std::string name = std::to_string(page);
            name += ".htm";
            utf8.push_back({folder.Write("utf8/" + name, utf8Text), true});
            codePage.push_back({folder.Write("cp1251/" + name, codePageText), true});
        }
    }
};

const Pages& TestPages() {
    static const Pages pages;
    return pages;
}

// 0: classic on the UTF-8 pages; 1: Unicode on the UTF-8 pages; 2: classic
// on the windows-1251 pages.
void BM_CheckedRunReading(benchmark::State& state) {
    const Pages& pages = TestPages();
    const bool unicode = state.range(0) == 1;
    const bool codePage = state.range(0) == 2;
    RunSettings settings{
        .codePage = Cp1251(), .keywords = false, .unicode = unicode, .ignoreListPath = ""};
    CheckedRunOptions options;
    options.threads = 1;
    for (auto _ : state) {
        Buffers buffers(Cp1251());
        RunCheckedPages(codePage ? pages.codePage : pages.utf8, settings, buffers, options);
        benchmark::DoNotOptimize(buffers.table.Count());
    }
    state.SetLabel(unicode    ? "unicode, utf-8 pages"
                   : codePage ? "classic, cp1251 pages"
                              : "classic, utf-8 pages");
    state.SetBytesProcessed(state.iterations() *
                            (codePage ? pages.codePageBytes : pages.utf8Bytes));
}
BENCHMARK(BM_CheckedRunReading)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Distinct random words of ten letters a to z (ASCII, so the same bytes in
// both readings), every one new: the work is all in taking in heads. Arg 0:
// the classic reading; 1: the Unicode one, which should take at most 1.3
// times as long.
void BM_GroupTenLetterWordsReading(benchmark::State& state) {
    static const std::vector<std::string> words =
        corpus::RandomWords(kSeed, 100000, 10, "abcdefghijklmnopqrstuvwxyz");
    const bool unicode = state.range(0) == 1;
    const Reading reading = unicode ? Reading::Unicode(Cp1251()) : Reading::OfCodePage(Cp1251());
    for (auto _ : state) {
        WordGrouper grouper(reading);
        for (const std::string& word : words) {
            grouper.Add(word);
        }
        ResultTable table;
        grouper.AppendRows(table);
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetLabel(unicode ? "unicode" : "classic");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_GroupTenLetterWordsReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
