#pragma once

#include <cstdint>
#include <string>

#include "core/buffer_text.h"
#include "core/group_details.h"
#include "formats/format.h"

namespace lexoscope::formats {

// What a run found, for the formats beyond the classic table.
struct RunReport {
    std::int64_t pagesRead = 0;
    std::int64_t pagesPassedOver = 0;
    const lexoscope::GroupDetails& details;
    bool perPage = false;
};

// The table as TSV, CSV (RFC 4180) or JSON, in UTF-8.
std::string FormatTable(Format format, const RunReport& report,
                        const lexoscope::BufferText& codePage);

}  // namespace lexoscope::formats
