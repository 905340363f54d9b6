// Whole checked-files runs over the same pages, read the classic way and as
// Unicode, one thread, and the grouping alone over the same words in both
// readings: the ratios of the pairs are the cost of the Unicode reading; and
// the split into words alone, by ICU and by the reading's own way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/grouping/word_groups.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/words/unicode_words.h"
#include "core/words/word_breaks.h"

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
    const RunRequest request{
        .checked = true,
        .entries = codePage ? pages.codePage : pages.utf8,
        .readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage,
        .keywords = false,
        .ignoreListPath = "",
        .threads = 1};
    for (auto _ : state) {
        Buffers buffers(Cp1251());
        RunCheckedPages(request, {.codePage = Cp1251(), .buffers = buffers});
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

// Fragments of about ten words: 0, ASCII prose with the punctuation
// between words and inside them (abbreviations, numbers, apostrophes); 1,
// the corpus's Latin and Cyrillic text with Chinese, Japanese and Thai
// sentences among it.
const std::vector<std::string>& SplitFragments(bool mixed) {
    static const std::vector<std::string> fragments[2] = {
        [] {
            corpus::Random random(kSeed);
            const std::vector<std::string> words =
                corpus::RandomWords(kSeed, 5000, 7, "abcdefghijklmnopqrstuvwxyz");
            const char* const extras[] = {"don't", "e.g.", "3.14", "1,000", "U.S.A.", "(see"};
            const char* const marks[] = {"", "", "", ",", ".", ";", ":", "!"};
            std::vector<std::string> made;
            for (int f = 0; f < 20000; ++f) {
                std::string text;
                for (std::size_t w = random.Between(4, 16); w > 0; --w) {
                    text += random.Chance(0.1)
                                ? extras[random.Below(6)]
                                : words[random.Below(words.size())].substr(0, random.Between(1, 7));
                    text += marks[random.Below(8)];
                    text += ' ';
                }
                made.push_back(std::move(text));
            }
            return made;
        }(),
        [] {
            corpus::Random random(kSeed);
            corpus::WordCorpus corpus({.seed = kSeed});
            const char* const sentences[] = {"私は東京の大学で日本語を勉強しています。",
                                             "我爱北京天安门，北京是中国的首都。",
                                             "ภาษาไทยเป็นภาษาที่สวยงาม"};
            std::vector<std::string> made;
            for (const std::string& raw : corpus.RawCandidates(20000)) {
                made.push_back(Cp1251().ToUtf8(raw));
                if (random.Chance(0.1)) {
                    made.back() += sentences[random.Below(3)];
                }
            }
            return made;
        }()};
    return fragments[mixed ? 1 : 0];
}

// Arg 0: ASCII prose, 1: mixed scripts; arg 1: 0, ICU alone; 1, the
// reading's split (the ASCII way where a fragment allows it).
void BM_UnicodeWordSplit(benchmark::State& state) {
    const bool mixed = state.range(0) == 1;
    const bool reading = state.range(1) == 1;
    const std::vector<std::string>& fragments = SplitFragments(mixed);
    std::int64_t bytes = 0;
    for (const std::string& fragment : fragments) {
        bytes += static_cast<std::int64_t>(fragment.size());
    }
    std::size_t words = 0;
    const auto count = [&](std::string_view) { ++words; };
    for (auto _ : state) {
        for (const std::string& fragment : fragments) {
            if (reading) {
                ForEachUnicodeWordOf(fragment, count);
            } else {
                ForEachIcuWord(fragment, count);
            }
        }
        benchmark::DoNotOptimize(words);
    }
    state.SetLabel(std::string(mixed ? "mixed scripts" : "ascii prose") +
                   (reading ? ", reading's split" : ", icu alone"));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_UnicodeWordSplit)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
