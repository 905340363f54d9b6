#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/reading/buffers.h"
#include "core/runs/run_request.h"
#include "core/tables/group_details.h"
#include "core/tables/repeated_fragments.h"
#include "core/text/codepage.h"

namespace lexoscope {

// Where a run puts what it finds. The code page is the one opened for the
// request's codePageName, which the buffers are made on.
struct RunPlaces {
    const CodePage& codePage;
    Buffers& buffers;
    // The groups' details, when the request asks for them.
    GroupDetails* details = nullptr;
    // Told what was left out as repeated, when the request leaves it out.
    DroppedFragments* dropped = nullptr;
    // Counts the pages read on which the request's main content was not
    // found (each counted whole), when it asks for it.
    std::int64_t* pagesWithoutMainContent = nullptr;
};

// The single-file run of the request's first entry: the page read as 8-bit lines, converted from
// UTF-8 when one of its first 21 lines declares a UTF charset. Expects empty buffers and a path
// that passed the existence test.
void RunSingleFile(const RunRequest& request, const RunPlaces& places);

}  // namespace lexoscope
