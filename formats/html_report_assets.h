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
// The content security policy's hashes of the style and script elements'
// text, a line break followed by kReportStyle or kReportScript; a test
// recomputes them, so a change to either asset needs its hash updated.
extern const char* const kReportStyleHash;
extern const char* const kReportScriptHash;

}  // namespace lexoscope::formats
