/*
 * Times RunCheckedPages over the pages of a real folder. The folder is scanned once; each run then
 * gets the same entries but fresh buffers and result tables, so no run profits from the results of
 * an earlier one. The rows of each run are reduced to a hash, and the return value tells whether
 * all hashes equal the first.
 */
#include "bench/checked_run_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "core/reading/buffers.h"
#include "core/reading/folder_scan.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/tables/group_details.h"
#include "core/tables/phrase_counts.h"
#include "core/text/codepage.h"

namespace lexoscope::bench {

namespace {

// Lists the pages and sets bytes to their total size, before any timing starts. A page that cannot
// be opened stays in the list but adds nothing to the size.
std::vector<FileEntry> EntriesOf(const std::string& folder, std::uint64_t& bytes) {
    std::vector<FileEntry> entries;
    ScanDir(folder, {.includeSubfolders = [] { return true; },
                     .mask = [] { return std::string("html"); },
                     .beforeFileEntry = {},
                     .addItem =
                         [&](const std::string& item) {
                             entries.push_back({FullItemPath(folder, item), true});
                         }});
    bytes = 0;
    for (const FileEntry& entry : entries) {
        if (std::FILE* file = std::fopen(entry.path.c_str(), "rb")) {
            std::fseek(file, 0, SEEK_END);
            bytes += static_cast<std::uint64_t>(std::ftell(file));
            std::fclose(file);
        }
    }
    return entries;
}

// FNV-1a over the rows, each ended by a newline.
std::uint64_t HashOf(const std::vector<std::string>& rows) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& row : rows) {
        // The newline marks where a row ends: without it the rows "ab", "c" and "a", "bc" would
        // give the same hash.
        for (const char c : row + "\n") {
            // The cast keeps a byte above 0x7f from being sign-extended into the upper bits; the
            // product wraps modulo 2^64, as this hash needs.
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    return hash;
}

std::vector<std::string> PhraseTexts(const PhraseTable& phrases) {
    std::vector<std::string> rows;
    for (const PhraseRow& row : phrases.rows) {
        // The count is part of the row, so runs that differ only in a count also get different
        // hashes.
        rows.push_back(row.text + "\t" + std::to_string(row.count));
    }
    return rows;
}

}  // namespace

bool TimeCheckedRun(const std::string& folder, unsigned threads, unsigned runs,
                    std::size_t publishAfter, const TimedRunExtras& extras) {
    std::uint64_t bytes = 0;
    const std::vector<FileEntry> entries = EntriesOf(folder, bytes);
    const double mib = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf(
        "checked-files run over %zu pages (%.1f MiB) of %s in %s, %u threads (0: all), tables "
        "of known spellings after %zu new (0: never)\n",
        entries.size(), mib, folder.c_str(), extras.codePage.c_str(), threads, publishAfter);
    std::printf("  %8s %8s %8s %8s %8s %8s %8s %8s  %s\n", "wall s", "cpu s", "list s", "merge s",
                "tables s", "group s", "serial", "ms/MiB", "table");
    const bool details = extras.phrases > 0 || extras.byField;
    const CodePage codePage = CodePage::Open(extras.codePage);
    std::uint64_t firstHash = 0;
    bool same = true;
    for (unsigned run = 0; run < runs; ++run) {
        // Built anew for each run and before the clocks start, so setting up is not part of the
        // measured time.
        Buffers buffers(codePage);
        GroupDetails groupDetails;
        DroppedFragments dropped;
        RunRequest request{.checked = true,
                           .entries = entries,
                           .keywords = false,
                           .ignoreListPath = "",
                           .dropRepeatedShare = extras.dropRepeatedShare,
                           .phrases = extras.phrases,
                           .byField = extras.byField,
                           .threads = threads,
                           .details = details};
        CheckedRunTimes times;
        CheckedRunOptions options;
        // The run writes its step times through this pointer, so times has to outlive the call.
        options.times = &times;
        options.publishSpellingsAfter = publishAfter;
        const auto start = std::chrono::steady_clock::now();
        // std::clock counts the processor time of the whole process, so with several threads the
        // cpu figure can exceed the wall figure.
        const std::clock_t cpuStart = std::clock();
        RunCheckedPages(request,
                        {.codePage = codePage,
                         .buffers = buffers,
                         .details = &groupDetails,
                         .dropped = &dropped},
                        options);
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Without a phrase table the word table is hashed instead. The row count printed below is
        // that of the word table in both cases.
        const std::uint64_t hash =
            HashOf(groupDetails.Phrases() ? PhraseTexts(*groupDetails.Phrases())
                                          : buffers.table.RowTexts());
        if (run == 0) {
            firstHash = hash;
        }
        // Once a run differs from the first, same stays false, whatever later runs give.
        same = same && hash == firstHash;
        // The two ordered merges run beside each other: the longer one counts.
        const double serial = times.listSeconds +
                              std::max(times.mergeSeconds, times.tablesSeconds) +
                              times.groupingSeconds;
        // For example, list 0.1 s, merge 0.4 s, tables 0.3 s and grouping 0.2 s make 0.1 + 0.4 +
        // 0.2 = 0.7 s serial; with 3.5 s of processor time and 100 MiB that prints as 20.0% and
        // 7.00 ms/MiB.
        std::printf("  %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %7.1f%% %8.2f  %016llx, %zu rows\n",
                    wall, cpu, times.listSeconds, times.mergeSeconds, times.tablesSeconds,
                    times.groupingSeconds, cpu > 0 ? 100.0 * serial / cpu : 0.0,
                    1000.0 * serial / mib, static_cast<unsigned long long>(hash),
                    buffers.table.Count());
        // Shows each row as soon as its run ends, even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    if (!same) {
        std::printf("  tables DIFFER between runs\n");
    }
    // With one run or none there is nothing to differ, so the result is true.
    return same;
}

}  // namespace lexoscope::bench
