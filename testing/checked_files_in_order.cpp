#include "testing/checked_files_in_order.h"

#include "core/runs/checked_run.h"

namespace lexoscope::testing {

void RunCheckedFilesInOrder(const std::vector<FileEntry>& entries, RunRequest request,
                            const RunPlaces& places, const std::function<void()>& beforeEntry) {
    request.checked = true;
    request.entries = entries;
    request.threads = 1;
    CheckedRunOptions options;
    options.keepFragments = true;
    if (beforeEntry) {
        // With one thread the progress of an entry comes on this thread right
        // after it, so before the next one.
        options.onProgress = [&](const CheckedRunProgress& progress) {
            if (progress.step == CheckedRunProgress::Step::Pages &&
                progress.entriesDone < progress.entryCount) {
                beforeEntry();
            }
        };
        if (!entries.empty()) {
            beforeEntry();
        }
    }
    RunCheckedPages(request, places, options);
}

}  // namespace lexoscope::testing
