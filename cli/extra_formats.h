#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "cli/table_formats.h"
#include "core/buffers.h"
#include "core/codepage.h"
#include "core/group_details.h"

namespace cli {

// The phrase table in a format: text as PHRASE=count lines, TSV and CSV as
// phrase, count, share, JSON with the run's totals.
std::string FormatPhrases(Format format, const RunReport& report,
                          const lexoscope::CodePage& codePage);

// The classic table with each group's count split by field: GROUP=count,
// then the counts of title, description, keywords, headings, alt and body,
// set apart by tabs. The rows and the groups are in the same order.
std::string FieldTableText(const lexoscope::ResultTable& table,
                           const lexoscope::GroupDetails& details,
                           const lexoscope::CodePage& codePage);

// The field columns of the TSV and CSV tables, and the JSON object.
void AppendFieldHeader(std::vector<std::string>& row);
void AppendFieldCounts(std::vector<std::string>& row, const lexoscope::GroupDetail& group);
nlohmann::ordered_json FieldsJson(const lexoscope::GroupDetail& group);

}  // namespace cli
