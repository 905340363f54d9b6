#pragma once

#include <cstdint>

#include "core/tables/group_details.h"

namespace lexoscope::ui {

// What the saved formats besides the classic file need of the run behind the
// table: the groups' members and pages, and the pages read.
struct RunDetails {
    GroupDetails groups;
    std::int64_t pagesRead = 0;
    std::int64_t pagesPassedOver = 0;
};

}  // namespace lexoscope::ui
