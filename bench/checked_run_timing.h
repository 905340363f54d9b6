#pragma once

#include <cstddef>
#include <string>

// The ordered steps of a checked-files run, timed: what stays serial when the
// pages run in parallel. Runs outside the benchmark loop, on real pages.
namespace lexoscope::bench {

// What the timed run counts beside the word table, as the command line's
// --phrases, --by-field and --drop-repeated ask.
struct TimedRunExtras {
    int phrases = 0;
    bool byField = false;
    int dropRepeatedShare = 0;
    std::string codePage = "windows-1251";  // as the command line's --codepage
};

// Runs RunCheckedPages over the pages of a folder and its subfolders (mask
// "html", the code page of extras, no ignore list) runs times on threads
// threads (0: every core), and prints per run the wall and processor time,
// the time of each ordered step and a hash of the table (of the phrase table
// when phrases are counted), so that thread counts and builds can be compared
// for identical results; publishAfter as in CheckedRunOptions. Returns false
// when two runs give different tables.
bool TimeCheckedRun(const std::string& folder, unsigned threads, unsigned runs,
                    std::size_t publishAfter, const TimedRunExtras& extras = {});

}  // namespace lexoscope::bench
