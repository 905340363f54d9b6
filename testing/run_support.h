#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/runs/run_request.h"

namespace lexoscope::testing {

// The request for the single-file run of path.
inline RunRequest OfFile(RunRequest request, const std::string& path) {
    request.checked = false;
    request.entries = {{path, true}};
    return request;
}

// The request for the checked-files run of the entries.
inline RunRequest OfEntries(RunRequest request, std::vector<FileEntry> entries) {
    request.checked = true;
    request.entries = std::move(entries);
    return request;
}

// The request that gathers details besides the table.
inline RunRequest Detailed(RunRequest request = {}) {
    request.details = true;
    return request;
}

}  // namespace lexoscope::testing
