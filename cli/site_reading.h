#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "cli/progress_line.h"
#include "fetch/site_fetch.h"

namespace cli {

// The progress line's text while a site is read: "120 pages fetched,
// 35 queued, 2 failed, 3.4 MB, 12.5 pages/s".
std::string FetchProgressText(const lexoscope::fetch::FetchProgress& progress);

// The line that says where the pages are: "saved 12 pages in DIR".
std::string SavedPagesText(const lexoscope::fetch::FetchResult& result);

// What the fetch shows on err: the progress line, when there is one, and a
// "lexoscope-cli: " line for each page given up (always: a warning, like a
// folder passed over). cancel is handed on as it is.
lexoscope::fetch::FetchObserver SiteObserver(ProgressLine* progress, std::FILE* err,
                                             const std::atomic<bool>* cancel);

// Reads the site into its folder and returns the folder, named on stderr.
// Shows the progress line on a terminal unless quiet. Ctrl-C stops the
// fetch, leaving the folder readable, and a second one ends the process.
// Throws lexoscope::Error: the fetch's, or "Cancelled" after Ctrl-C.
std::string ReadSite(const lexoscope::fetch::FetchRequest& request, bool quiet);

}  // namespace cli
