/*
 * Runs the word grouping and the ignore list of the product and of the slower reference on the
 * same input, and reports times and the first row where the tables part. The single-list
 * comparisons build or read their words, print a heading and hand over to one shared routine that
 * times, prints and compares. The page comparison instead takes the fragments left in the buffers
 * by a checked-files run and rebuilds the expected table from them, once without and once with an
 * ignore list. The sweep derives each small list from its seed alone, so a printed seed is enough
 * to rebuild a failing case. Results go to standard output, and a false return means that a
 * difference was found.
 */
#include "bench/grouping_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/reading/folder_scan.h"
#include "core/reading/page_loading.h"
#include "core/runs/runs.h"
#include "core/text/text.h"
#include "core/words/word_list.h"
#include "testing/checked_files_in_order.h"
#include "testing/reference.h"

namespace lexoscope::bench {

namespace {

using Table = std::vector<std::string>;

// Wall time, and the processor time of the process, which other work on a
// shared machine disturbs far less.
struct Seconds {
    double wall = 0;
    // Adds up the time of all threads, so a run on several cores can show more cpu than wall time.
    double cpu = 0;
};

Seconds SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    // The initializers in braces run from left to right, so the wall clock is read before the
    // processor clock, in the same order as at the start.
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

// Quick runs are repeated and the best kept; one slow run is taken as it is.
Seconds BestSeconds(const std::function<void()>& work) {
    Seconds best = SecondsOf(work);
    // The first run decides: at 5 seconds or more it stays the only one, below that best.wall can
    // only fall, so two more runs follow.
    for (int run = 1; run < 3 && best.wall < 5.0; ++run) {
        const Seconds next = SecondsOf(work);
        // The two minima are taken separately and may come from different runs.
        best = {std::min(best.wall, next.wall), std::min(best.cpu, next.cpu)};
    }
    return best;
}

void PrintSeconds(const char* what, Seconds seconds, const char* note) {
    // The note follows "cpu" directly, so a note that isn't empty brings its own leading blank.
    std::printf("  %-10s %10.3f s wall %10.3f s cpu%s\n", what, seconds.wall, seconds.cpu, note);
    std::fflush(stdout);
}

std::string Shown(const std::string& text) {
    constexpr std::size_t kShownBytes = 120;
    // The cut is made on the 8-bit text, where one byte is one character. Cutting after the
    // conversion could split a UTF-8 sequence.
    const std::string utf8 = Cp1251().ToUtf8(text.substr(0, kShownBytes));
    return text.size() > kShownBytes ? utf8 + "..." : utf8;
}

void PrintFirstDifference(const Table& product, const Table& reference) {
    std::size_t row = 0;
    // Stops at the first unequal row or at the end of the shorter table. If a product table of 3
    // rows equals the start of a reference table of 5, row ends at 3, the heading says row 4 and
    // the product side shows "(no row)".
    while (row < product.size() && row < reference.size() && product[row] == reference[row]) {
        ++row;
    }
    std::printf("  first difference at row %zu of %zu (product) / %zu (reference)\n", row + 1,
                product.size(), reference.size());
    std::printf("    product:   %s\n",
                row < product.size() ? Shown(product[row]).c_str() : "(no row)");
    std::printf("    reference: %s\n",
                row < reference.size() ? Shown(reference[row]).c_str() : "(no row)");
}

// A small vocabulary, so that short lists still repeat and nest their words.
// Every third list has long words; in every other one of those they are
// about as long as the longest words kept whole in an index.
corpus::WordCorpus SweepCorpus(std::uint64_t seed) {
    // Holds for the odd multiples of 3. Seed 9 gives 9 % 6 = 3, so its long words have 24 to 48
    // letters, with 59 stems and an exponent of 1.2; seed 6 gives 0 and takes the range 64 to
    // 4096.
    const bool nearIndexLimit = seed % 6 == 3;
    return corpus::WordCorpus({.seed = seed,
                               .stemsPerAlphabet = 50 + seed % 400,
                               .zipfExponent = 0.8 + static_cast<double>(seed % 5) / 10,
                               .longWordShare = seed % 3 == 0 ? 0.02 : 0.0,
                               .longWordMin = nearIndexLimit ? std::size_t{24} : std::size_t{64},
                               .longWordMax = nearIndexLimit ? std::size_t{48} : std::size_t{4096},
                               .oddWordShare = seed % 2 == 0 ? 0.05 : 0.0});
}

bool SameGrouping(std::uint64_t seed, const std::vector<std::string>& words) {
    const Table product = ProductTable(words);
    const Table reference = ReferenceTable(words);
    if (product == reference) {
        return true;
    }
    std::printf("grouping differs: seed %llu, %zu words (sweep corpus)\n",
                static_cast<unsigned long long>(seed), words.size());
    PrintFirstDifference(product, reference);
    return false;
}

bool SameIgnoreList(std::uint64_t seed, corpus::WordCorpus& corpus,
                    const std::vector<std::string>& words) {
    // Between 1 and 30 entries, drawn from the corpus even when the words are a dense list that
    // the corpus did not make.
    const std::vector<std::string> entries = corpus.IgnoreEntries(1 + seed % 30);
    std::vector<std::string> product = words;
    std::vector<std::string> reference = words;
    // Both sides edit their list in place, so each gets its own copy and words stays as it was.
    ApplyIgnoreList(Cp1251(), entries, product);
    reference::ApplyIgnoreList(Cp1251(), entries, reference);
    if (product == reference) {
        return true;
    }
    std::printf("ignore list differs: seed %llu, %zu words, %zu entries (sweep corpus)\n",
                static_cast<unsigned long long>(seed), words.size(), entries.size());
    return false;
}

// The word list the plain way: split, the reference's ignore list, edits.
std::vector<std::string> ReferenceWordList(const std::vector<std::string>& fragments,
                                           const std::vector<std::string>& entries) {
    std::vector<std::string> words = SplitWords(fragments);
    // The ignore list comes before the character edits, so entries are matched against the words
    // as they were split.
    reference::ApplyIgnoreList(Cp1251(), entries, words);
    EditWordCharacters(words);
    return words;
}

// The count most frequent words, letter case ignored, spelt as first met.
std::vector<std::string> FrequentWords(const std::vector<std::string>& words, std::size_t count) {
    std::unordered_map<std::string, std::pair<std::size_t, std::string>> seen;
    for (const std::string& word : words) {
        // For a key already present try_emplace changes nothing, so the first spelling stays. The
        // count starts at 0 and new and repeated words are both counted below: "The", "the", "THE"
        // end as "The" with 3.
        auto [slot, added] = seen.try_emplace(Cp1251().UpperLocale(word), 0, word);
        ++slot->second.first;
    }
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (auto& [upper, counted] : seen) {
        ranked.push_back(std::move(counted));
    }
    // Equal counts are ordered by spelling, since the map's own order is unspecified and would
    // otherwise decide which words make the cut.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> frequent;
    for (std::size_t i = 0; i < count && i < ranked.size(); ++i) {
        frequent.push_back(std::move(ranked[i].second));
    }
    return frequent;
}

// The entries upper-cased in a to z, plus entries that must remove nothing
// or only what they equal: a trailing blank, an empty line, a byte-order mark.
void WriteIgnoreList(const std::string& path, const std::vector<std::string>& entries) {
    // Binary mode keeps the line ends exactly as written here, the "\r\n" as well as the last
    // line's bare "\n".
    std::ofstream file(path, std::ios::binary);
    file << "\xEF\xBB\xBF" << (entries.empty() ? "the" : entries.front()) << "\r\n\r\n";
    // The first entry is written a second time here, now in upper case and without the mark in
    // front.
    for (const std::string& entry : entries) {
        file << UpperAscii(entry) << "\r\n";
    }
    file << "with \n";
}

std::vector<std::string> PagesOf(const std::string& folder) {
    std::vector<std::string> paths;
    // The callbacks refer to the local paths, which is filled while the scan runs; each item is
    // joined to the folder to make a path that can be opened.
    ScanDir(
        folder,
        {.includeSubfolders = [] { return true; },
         .mask = [] { return std::string("html"); },
         .beforeFileEntry = {},
         .addItem = [&](const std::string& item) { paths.push_back(FullItemPath(folder, item)); }});
    return paths;
}

bool SameTables(const char* what, const Table& product, const Table& reference) {
    // Compares row by row, so the same rows in another order count as a difference.
    if (product != reference) {
        std::printf("  tables DIFFER (%s)\n", what);
        PrintFirstDifference(product, reference);
        return false;
    }
    std::printf("  tables identical (%s): %zu rows\n", what, product.size());
    return true;
}

// Every fourth list is dense: a few letters of both cases and alphabets and
// a digit, so that containment is everywhere.
std::vector<std::string> SweepWords(std::uint64_t seed, corpus::WordCorpus& corpus) {
    // Sizes range from 200 to 3199 and jump from seed to seed: seed 1 gives 200 + 1919 = 2119,
    // seed 2 gives 200 + 838 = 1038.
    const std::size_t size = 200 + seed * 7919 % 3000;
    if (seed % 4 != 1) {
        return corpus.Words(size);
    }
    // Of the dense seeds, 1, 9, 17 take the first alphabet and 5, 13, 21 the second. The final "1"
    // is a literal of its own because a hex escape takes in every hex digit that follows it, so
    // "\xB21" would be read as one escape.
    return corpus::DenseWords(seed, size,
                              seed % 8 == 1 ? "abcAB1"
                                            : "ab\xE0\xC0\xB3\xB2"
                                              "1");
}

bool CompareGroupingOf(const std::vector<std::string>& words, bool withReference) {
    // Shows the caller's heading before the long work begins.
    std::fflush(stdout);
    Table product;
    // Each repeat overwrites product, so the table compared below is that of the last run.
    const Seconds productSeconds = BestSeconds([&] { product = ProductTable(words); });
    PrintSeconds("product", productSeconds, " (best of up to 3)");
    if (!withReference) {
        std::printf("  %zu rows\n", product.size());
        // With nothing to compare, a run that only times the product counts as a success.
        return true;
    }
    Table reference;
    const Seconds referenceSeconds = SecondsOf([&] { reference = ReferenceTable(words); });
    PrintSeconds("reference", referenceSeconds, " (one run)");
    // Above 1 the product is faster: 10 s against 2 s prints 5.0.
    std::printf("  reference / product: %.1f wall, %.1f cpu\n",
                referenceSeconds.wall / productSeconds.wall,
                referenceSeconds.cpu / productSeconds.cpu);
    if (product != reference) {
        std::printf("  tables DIFFER\n");
        PrintFirstDifference(product, reference);
        return false;
    }
    std::printf("  tables identical: %zu rows\n", product.size());
    return true;
}

}  // namespace

bool CompareGrouping(std::uint64_t seed, std::size_t size, double longWordShare,
                     bool withReference) {
    std::printf("grouping of %zu words, seed %llu, long words %.1f%%\n", size,
                static_cast<unsigned long long>(seed), longWordShare * 100);
    // The words are made before the call, so their generation is not part of the times.
    return CompareGroupingOf(MakeWords(seed, size, longWordShare), withReference);
}

bool CompareRandomGrouping(std::uint64_t seed, std::size_t size, std::size_t length,
                           bool withReference) {
    std::printf("grouping of %zu distinct random words of %zu letters, seed %llu\n", size, length,
                static_cast<unsigned long long>(seed));
    return CompareGroupingOf(corpus::RandomWords(seed, size, length, "abcdefghijklmnopqrstuvwxyz"),
                             withReference);
}

bool CompareGroupingOfFile(const std::string& path, bool withReference) {
    const std::vector<std::string> words = ReadTextLines(path);
    std::printf("grouping of %zu words from %s\n", words.size(), path.c_str());
    return CompareGroupingOf(words, withReference);
}

bool ComparePages(const std::string& folder) {
    const std::vector<std::string> paths = PagesOf(folder);
    // No ignore list at first: the empty path names no file.
    const RunRequest request{.keywords = false, .ignoreListPath = ""};
    // Declared outside the timed work because the fragments and the table are read after it.
    Buffers buffers(Cp1251());
    const Seconds runSeconds = SecondsOf([&] {
        std::vector<FileEntry> entries;
        for (const std::string& path : paths) {
            entries.push_back({path, true});
        }
        testing::RunCheckedFilesInOrder(entries, request,
                                        {.codePage = Cp1251(), .buffers = buffers});
    });
    const std::vector<std::string>& fragments = buffers.fragments.Lines();
    // Built from the fragments the run itself collected, so the comparison covers the steps from
    // splitting to grouping, not the reading of the pages.
    const std::vector<std::string> words = ReferenceWordList(fragments, {});
    std::printf("checked-files run over %zu pages of %s: %zu words\n", paths.size(), folder.c_str(),
                words.size());
    PrintSeconds("whole run", runSeconds, "");
    Table reference;
    const Seconds referenceSeconds = SecondsOf([&] { reference = ReferenceTable(words); });
    PrintSeconds("reference", referenceSeconds, " (grouping alone)");
    bool same = SameTables("without ignore list", buffers.table.RowTexts(), reference);

    // Again with an ignore list of the run's most frequent words.
    const TempDir scratch(kScratchPrefix);
    const std::string ignoreListPath = scratch.Path() + "/" + kIgnoreListName;
    WriteIgnoreList(ignoreListPath, FrequentWords(words, 40));
    ResultTable product;
    // Repeats only the word step on the fragments already collected; the pages are not read again.
    CalculateWords(Cp1251(), buffers.fragments, product, ignoreListPath);
    // The call stands before "&& same" so that the second comparison is made and printed even if
    // the first one failed.
    same =
        SameTables("with ignore list", product.RowTexts(),
                   ReferenceTable(ReferenceWordList(fragments, ReadTextLines(ignoreListPath)))) &&
        same;
    return same;
}

bool SweepSeeds(std::size_t count) {
    std::size_t differing = 0;
    for (std::uint64_t seed = 1; seed <= count; ++seed) {
        corpus::WordCorpus corpus = SweepCorpus(seed);
        const std::vector<std::string> words = SweepWords(seed, corpus);
        // The ignore list is compared only if the grouping agrees, so a seed counts once at most
        // in differing.
        const bool same = SameGrouping(seed, words) && SameIgnoreList(seed, corpus, words);
        differing += same ? 0 : 1;
    }
    std::printf("%zu lists compared, %zu differ\n", count, differing);
    // A count of 0 compares nothing and returns true.
    return differing == 0;
}

}  // namespace lexoscope::bench
