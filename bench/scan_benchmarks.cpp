// The folder scan against a plain walk of the same tree, the floor that
// `find` also stands on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_inputs.h"
#include "bench/word_corpus.h"
#include "core/reading/folder_scan.h"

namespace lexoscope::bench {

namespace {

// Both benchmarks give their speed per file of this same tree, so the two rates compare directly.
constexpr std::size_t kTreeFiles = 10000;

// Made at the first use and removed when the process ends.
const std::string& Tree() {
    // The static pointer gives every call the same tree. At a hundred files a folder the 10,000
    // files fill a hundred folders, which at depth two lie as ten folders of ten.
    static const std::unique_ptr<TempDir> folder = [] {
        auto made = std::make_unique<TempDir>(kScratchPrefix);
        corpus::WriteFolderTree(made->Path(), kTreeFiles, 100, 2);
        return made;
    }();
    return folder->Path();
}

void BM_ScanDir(benchmark::State& state) {
    std::size_t listed = 0;
    for (auto _ : state) {
        // Set back each time, so that the counter shows the files of one scan and not their sum
        // over the iterations.
        listed = 0;
        ScanDir(Tree(), {
                            .includeSubfolders = [] { return true; },
                            .mask = [] { return std::string("html"); },
                            .beforeFileEntry = {},
                            .addItem = [&](const std::string&) { ++listed; },
                        });
    }
    // Counts every file of the tree, whatever the mask lets through; the listed counter holds what
    // was reported.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTreeFiles));
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ScanDir)->Unit(benchmark::kMillisecond);

void BM_WalkTreeFloor(benchmark::State& state) {
    std::size_t files = 0;
    for (auto _ : state) {
        files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Tree())) {
            files += entry.is_regular_file() ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTreeFiles));
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_WalkTreeFloor)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lexoscope::bench
