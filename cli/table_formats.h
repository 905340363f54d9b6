#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/codepage.h"
#include "core/group_details.h"

namespace cli {

// What a run found, for the formats beyond the classic table.
struct RunReport {
    std::int64_t pagesRead = 0;
    std::int64_t pagesPassedOver = 0;
    const lexoscope::GroupDetails& details;
    bool perPage = false;
    bool byField = false;  // each group's counts by field besides
};

// The table as TSV, CSV (RFC 4180) or JSON, in UTF-8.
std::string FormatTable(Format format, const RunReport& report,
                        const lexoscope::CodePage& codePage);

// Rows as TSV (tabs and line breaks in a field become blanks) or CSV.
std::string SeparatedValues(const std::vector<std::vector<std::string>>& rows, bool csv);

}  // namespace cli
