#pragma once

#include <functional>
#include <vector>

#include "core/reading/buffers.h"
#include "core/runs/runs.h"

namespace lexoscope::testing {

// The checked-files run one entry at a time on the calling thread, every
// fragment kept in the fragment buffer: what the parallel run is compared
// with. beforeEntry is called before every entry, checked or not, up to the
// one that fails. The entries take the place of the request's.
void RunCheckedFilesInOrder(const std::vector<FileEntry>& entries, RunRequest request,
                            const RunPlaces& places, const std::function<void()>& beforeEntry = {});

}  // namespace lexoscope::testing
