#pragma once

namespace lexoscope::formats {

// The HTML report's style sheet and script, put inline into every report.
extern const char* const kReportStyle;
// Makes every table of class "sortable" sort by a column when its header
// (th with data-sort="number" or "text") is clicked, or Enter or Space is
// pressed on it: numbers by their data-value, most first; text in the
// report language's collation, A first; a second click reverses the order.
// The sorted header carries aria-sort.
extern const char* const kReportScript;

}  // namespace lexoscope::formats
