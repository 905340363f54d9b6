#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/runs/run_request.h"
#include "core/tables/group_details.h"
#include "core/tables/repeated_fragments.h"
#include "core/text/codepage.h"

namespace lexoscope {

// What a run leaves out beside what it was asked to leave out, for the user
// to be told.
struct RunNotes {
    // The checked entries that failed the existence test, in list order.
    std::vector<PassedOverPage> passedOver;
    // With the stop words of each page's language: the pages read that name
    // no language with a list, which got none.
    std::int64_t pagesWithoutLanguage = 0;
};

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
    // Told what the run passed over, when set.
    RunNotes* notes = nullptr;
};

// The single-file run of the request's first entry: the page read as 8-bit lines, converted from
// UTF-8 when one of its first 21 lines declares a UTF charset. Expects empty buffers and a path
// that passed the existence test.
void RunSingleFile(const RunRequest& request, const RunPlaces& places);

}  // namespace lexoscope
