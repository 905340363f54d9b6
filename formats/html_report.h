#pragma once

#include <string>
#include <string_view>

#include "core/reading/buffer_text.h"
#include "formats/table_formats.h"

namespace lexoscope::formats {

// The run as one self-contained HTML page in report.language: the totals, a
// bar chart of the most frequent groups (inline SVG), the table of every
// group, sortable by a click on a column header (inline script), with the
// pages of each group when report.request.perPage is set, then report.extraTables.
// Nothing in it reaches out to the network: its styles, script and chart are
// inline and its content security policy allows nothing else (the style sheet
// and the script by their hashes). Page names and words are in <bdi>.
std::string HtmlReport(const RunReport& report, const lexoscope::BufferText& bufferText);

// How many groups the chart shows at most.
inline constexpr std::size_t kChartGroups = 30;

// Text for an HTML element or a quoted attribute value: the markup
// characters as references, bytes that are not UTF-8 and control characters
// other than tab, CR and LF as U+FFFD (see DataText).
std::string HtmlEscaped(std::string_view text);

}  // namespace lexoscope::formats
