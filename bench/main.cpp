// lexoscope-bench: the Google Benchmark runner of the analysis steps, plus two
// checks that run once outside the benchmark loop:
//   --compare-grouping=SIZE[,SIZE...] [--seed=N] [--long-words=SHARE]
//                      [--random-letters=LENGTH] [--no-reference]
//       times product and reference grouping on one generated list each and
//       compares their tables (or times the product alone); with
//       --random-letters the list is of distinct random words of LENGTH
//       letters a to z;
//   --words-file=PATH [--no-reference]
//       the same on the words of a file, one a line (8-bit bytes);
//   --compare-pages=FOLDER
//       a checked-files run over the folder's pages against the reference's
//       grouping of the same words;
//   --sweep=COUNT
//       compares product and reference on COUNT small lists of seeds 1..COUNT;
//   --time-checked-run=FOLDER [--threads=N] [--runs=N] [--publish-after=N] [--codepage=NAME]
//                      [--phrases=N] [--by-field] [--drop-repeated=SHARE]
//       times the ordered (serial) steps of a checked-files run over the
//       folder's pages and prints a hash of each run's table.
// Everything else goes to Google Benchmark (--benchmark_filter=... and so on).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/checked_run_timing.h"
#include "bench/grouping_check.h"
#include "core/runs/checked_run.h"

namespace {

struct CheckOptions {
    std::vector<std::size_t> compareSizes;
    std::uint64_t seed = lexoscope::bench::kSeed;
    double longWordShare = 0.0;
    std::size_t randomLetters = 0;  // the length of random words, or 0 for the corpus
    std::size_t sweepCount = 0;
    std::string wordsFile;
    std::string pagesFolder;
    bool withReference = true;
    std::string timedFolder;
    unsigned threads = 0;  // every core
    unsigned runs = 3;
    std::size_t publishAfter = lexoscope::CheckedRunOptions{}.publishSpellingsAfter;
    lexoscope::bench::TimedRunExtras extras;
};

std::optional<std::string_view> ValueOf(std::string_view arg, std::string_view option) {
    if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
        return arg.substr(option.size() + 1);
    }
    return std::nullopt;
}

std::vector<std::size_t> SizesOf(std::string_view list) {
    std::vector<std::size_t> sizes;
    std::istringstream stream{std::string(list)};
    for (std::string item; std::getline(stream, item, ',');) {
        sizes.push_back(std::stoul(item));
    }
    return sizes;
}

// Takes our own options out of argv; the rest stays for Google Benchmark.
CheckOptions TakeCheckOptions(int& argc, char** argv) {
    CheckOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (auto sizes = ValueOf(arg, "--compare-grouping")) {
            options.compareSizes = SizesOf(*sizes);
        } else if (auto seed = ValueOf(arg, "--seed")) {
            options.seed = std::stoull(std::string(*seed));
        } else if (auto share = ValueOf(arg, "--long-words")) {
            options.longWordShare = std::stod(std::string(*share));
        } else if (auto length = ValueOf(arg, "--random-letters")) {
            options.randomLetters = std::stoul(std::string(*length));
        } else if (auto count = ValueOf(arg, "--sweep")) {
            options.sweepCount = std::stoul(std::string(*count));
        } else if (auto folder = ValueOf(arg, "--compare-pages")) {
            options.pagesFolder = *folder;
        } else if (auto path = ValueOf(arg, "--words-file")) {
            options.wordsFile = *path;
        } else if (auto timed = ValueOf(arg, "--time-checked-run")) {
            options.timedFolder = *timed;
        } else if (auto threads = ValueOf(arg, "--threads")) {
            options.threads = static_cast<unsigned>(std::stoul(std::string(*threads)));
        } else if (auto publish = ValueOf(arg, "--publish-after")) {
            options.publishAfter = std::stoul(std::string(*publish));
        } else if (auto phrases = ValueOf(arg, "--phrases")) {
            options.extras.phrases = std::stoi(std::string(*phrases));
        } else if (arg == "--by-field") {
            options.extras.byField = true;
        } else if (auto dropShare = ValueOf(arg, "--drop-repeated")) {
            options.extras.dropRepeatedShare = std::stoi(std::string(*dropShare));
        } else if (auto codePage = ValueOf(arg, "--codepage")) {
            options.extras.codePage = *codePage;
        } else if (auto runs = ValueOf(arg, "--runs")) {
            options.runs = static_cast<unsigned>(std::stoul(std::string(*runs)));
        } else if (arg == "--no-reference") {
            options.withReference = false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return options;
}

int RunChecks(const CheckOptions& options) {
    bool same = true;
    if (options.sweepCount > 0) {
        same = lexoscope::bench::SweepSeeds(options.sweepCount) && same;
    }
    if (!options.pagesFolder.empty()) {
        same = lexoscope::bench::ComparePages(options.pagesFolder) && same;
    }
    if (!options.timedFolder.empty()) {
        same = lexoscope::bench::TimeCheckedRun(options.timedFolder, options.threads, options.runs,
                                                options.publishAfter, options.extras) &&
               same;
    }
    if (!options.wordsFile.empty()) {
        same = lexoscope::bench::CompareGroupingOfFile(options.wordsFile, options.withReference) &&
               same;
    }
    for (std::size_t size : options.compareSizes) {
        same = (options.randomLetters > 0
                    ? lexoscope::bench::CompareRandomGrouping(
                          options.seed, size, options.randomLetters, options.withReference)
                    : lexoscope::bench::CompareGrouping(options.seed, size, options.longWordShare,
                                                        options.withReference)) &&
               same;
    }
    return same ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    const CheckOptions options = TakeCheckOptions(argc, argv);
    if (!options.compareSizes.empty() || options.sweepCount > 0 || !options.wordsFile.empty() ||
        !options.pagesFolder.empty() || !options.timedFolder.empty()) {
        return RunChecks(options);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
