#pragma once

#include <cstdint>

#include "core/runs/run_request.h"
#include "core/tables/group_details.h"

namespace lexoscope::ui {

// What the saved formats besides the classic file need of the run behind the
// table: the groups' members and pages, the pages read, and what the run was
// asked for (its entries left out).
struct RunDetails {
    RunRequest request;
    GroupDetails groups;
    std::int64_t pagesRead = 0;
    std::int64_t pagesPassedOver = 0;
};

}  // namespace lexoscope::ui
