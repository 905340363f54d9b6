#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/reading/buffer_text.h"
#include "core/runs/run_request.h"
#include "core/tables/group_details.h"
#include "formats/format.h"

namespace lexoscope::formats {

// A table besides the groups (phrases, counts per field, ...), shown by the
// formats that have room for more than one table: the HTML report adds one
// sortable section per table, after the groups. Every text is UTF-8.
struct ExtraTable {
    struct Column {
        std::string name;
        bool numeric = false;  // sorted as numbers, not as text
    };
    std::string title;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;  // one cell per column
};

// What a run found, for the formats beyond the classic table.
struct RunReport {
    std::int64_t pagesRead = 0;
    std::int64_t pagesPassedOver = 0;
    const lexoscope::GroupDetails& details;
    // What the run was asked for: the pages of each group (perPage), each
    // group's counts by field besides (byField).
    const lexoscope::RunRequest& request;
    // The HTML report's own texts.
    ReportLanguage language = ReportLanguage::English;
    std::vector<ExtraTable> extraTables;
};

// The table as TSV, CSV (RFC 4180), JSON or an HTML report, in UTF-8.
// Format::Text gives nothing: the classic rows come from the result table.
std::string FormatTable(Format format, const RunReport& report,
                        const lexoscope::BufferText& bufferText);

// The JSON document of FormatTable: the run's totals and its groups.
nlohmann::ordered_json GroupsJson(const RunReport& report, const lexoscope::BufferText& bufferText);

// The classic rows (in the code page), each followed, when report.request.perPage is
// set, by the group's pages as indented "page: count" lines; in UTF-8, for a
// terminal: control characters in words escaped, page names quoted as
// ListedName does.
std::string TextTable(const std::vector<std::string>& rowTexts, const RunReport& report,
                      const lexoscope::BufferText& bufferText);

// Rows as TSV (tabs and line breaks in a field become blanks) or CSV, each
// field as DataText gives it; a field that starts with = + - @, tab or CR
// gets a leading ' so that a spreadsheet does not run it as a formula.
std::string SeparatedValues(const std::vector<std::vector<std::string>>& rows, bool csv);

// The group's share of all words counted, in percent, to two decimals.
double Share(const lexoscope::GroupDetail& group, std::int64_t words);

}  // namespace lexoscope::formats
