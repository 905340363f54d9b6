#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "fetch/site_fetch.h"

namespace lexoscope::ui {

// The fetch as the desktop calls it; FetchSite but in tests.
using SiteFetcher = std::function<fetch::FetchResult(const fetch::FetchRequest& request,
                                                     const fetch::FetchObserver& observer)>;

// What the window is told while a fetch works, on the calling thread.
struct SiteFetchReports {
    std::function<void(const fetch::FetchProgress&)> onProgress;
    // The pages given up since the last call, one line each.
    std::function<void(const QStringList& lines)> onPagesStopped;
    // The least time between two reports, in ms.
    int interval = 100;
};

// Runs fetcher on a worker thread and waits for it in an event loop of its
// own, as RunCheckedFilesInBackground waits for its run: the windows keep
// painting and taking events (the caller keeps them from starting anything).
// Setting cancel, from the calling thread, stops the fetch soon; so does the
// application's end. The reports arrive on the calling thread, every one of
// them before this returns. An error of the fetch is rethrown here.
fetch::FetchResult RunSiteFetchInBackground(const fetch::FetchRequest& request,
                                            const SiteFetcher& fetcher,
                                            const SiteFetchReports& reports,
                                            std::atomic<bool>& cancel);

}  // namespace lexoscope::ui
