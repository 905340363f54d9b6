#pragma once

#include <cstdint>

#include "core/runs/run_request.h"
#include "core/runs/runs.h"
#include "core/tables/group_details.h"
#include "core/tables/repeated_fragments.h"
#include "core/text/reading.h"

namespace lexoscope {

// A run under way as its steps read it: the request, its reading over the
// code page opened for it, and where the results go. Holds nothing of the
// request but the request itself.
struct RunSettings {
    RunSettings(const RunRequest& runRequest, const RunPlaces& places)
        : request(runRequest),
          reading(runRequest.ReadingWith(places.codePage)),
          codePage(places.codePage),
          details(runRequest.details ? places.details : nullptr),
          dropped(places.dropped),
          pagesWithoutMainContent(places.pagesWithoutMainContent),
          notes(places.notes) {}

    const RunRequest& request;
    Reading reading;
    const CodePage& codePage;
    // When set, the run also gathers what the detailed outputs show.
    GroupDetails* details;
    DroppedFragments* dropped;
    std::int64_t* pagesWithoutMainContent;
    RunNotes* notes;

    // Notes what a page's text walk returned: false, no main content found.
    void NoteMainContent(bool found) const {
        if (!found && pagesWithoutMainContent != nullptr) {
            ++*pagesWithoutMainContent;
        }
    }

    // Notes a checked entry that failed the existence test.
    void NotePassedOver(const std::string& path, const ExistenceCheck& check) const {
        if (notes != nullptr) {
            notes->passedOver.push_back({path, check});
        }
    }

    // Notes a page read whose language gave it no stop words.
    void NoteWithoutLanguage(bool without) const {
        if (without && notes != nullptr) {
            ++notes->pagesWithoutLanguage;
        }
    }
};

}  // namespace lexoscope
