/*
 * Holds the report's look and behaviour as two raw string literals, with the SHA-256 of each for
 * the content security policy. The two meet in the page's markup: the script marks the sorted
 * header with aria-sort, and the style sheet draws the arrow from that attribute. The hashes cover
 * every byte, so even reindenting a literal changes its hash.
 */
#include "formats/html_report_assets.h"

namespace lexoscope::formats {

// Raw, so the arrows' \25B2 and \25BC reach the browser as CSS escapes. The text ends with the
// line break after the last rule, which counts for the hash too. Neither this text nor the script
// may hold its own element's closing tag, which would end the element early.
const char* const kReportStyle = R"css(body {
  margin: 0;
  font-family: system-ui, "Liberation Sans", Arial, sans-serif;
  color: #1d2630;
  background: #fbfbfa;
}
main { max-width: 72rem; margin: 0 auto; padding: 1.5rem; }
h1 { font-size: 1.6rem; margin: 0 0 1rem; }
h2 { font-size: 1.2rem; margin: 1.8rem 0 0.6rem; }
dl.totals { display: flex; flex-wrap: wrap; gap: 0.8rem; margin: 0; }
dl.totals div {
  background: #fff; border: 1px solid #d8dde3; border-radius: 6px;
  padding: 0.5rem 0.9rem; min-width: 9rem;
}
dl.totals dt { font-size: 0.85rem; color: #5a6774; }
dl.totals dd { margin: 0; font-size: 1.4rem; font-variant-numeric: tabular-nums; }
svg.chart { max-width: 100%; height: auto; font-size: 13px; }
svg.chart .bar { fill: #3b6ea5; }
svg.chart .bar-row:hover .bar { fill: #e07b39; }
svg.chart .label { fill: #1d2630; }
svg.chart .value { fill: #5a6774; }
p.hint { color: #5a6774; font-size: 0.9rem; }
table { border-collapse: collapse; width: 100%; background: #fff; }
th, td { border-bottom: 1px solid #e3e7eb; padding: 0.3rem 0.6rem; text-align: left; vertical-align: top; }
th { background: #eef1f4; position: sticky; top: 0; }
th.sortable { cursor: pointer; user-select: none; white-space: nowrap; }
th.sortable:hover, th.sortable:focus { background: #dde4ec; }
th[aria-sort="ascending"]::after { content: " \25B2"; }
th[aria-sort="descending"]::after { content: " \25BC"; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
td .member, td.where li { white-space: nowrap; }
td .n { color: #5a6774; font-size: 0.85em; }
td.where ul { margin: 0; padding: 0; list-style: none; }
footer { margin-top: 2rem; color: #8a96a3; font-size: 0.8rem; }
)css";

// The old aria-sort is read before all headers are cleared, or a second click could not reverse
// the order. A cell without a readable data-value counts as -Infinity: last when descending, first
// when ascending. The index comparison is not multiplied by sign, so equal rows keep their present
// order both ways: 3, 5, 3 descending gives 5, the first 3, the second 3. appendChild moves rows,
// it does not copy them.
const char* const kReportScript = R"js((function () {
  "use strict";
  var collator = new Intl.Collator(document.documentElement.lang, { numeric: true });

  function keyOf(cell, numeric) {
    if (!numeric) return cell.textContent;
    var value = parseFloat(cell.getAttribute("data-value"));
    return isNaN(value) ? -Infinity : value;
  }

  function sortBy(table, header, column) {
    var numeric = header.getAttribute("data-sort") === "number";
    var current = header.getAttribute("aria-sort");
    var order = current ? (current === "ascending" ? "descending" : "ascending")
                        : (numeric ? "descending" : "ascending");
    var headers = table.tHead.rows[0].cells;
    for (var i = 0; i < headers.length; i++) headers[i].removeAttribute("aria-sort");
    header.setAttribute("aria-sort", order);
    var sign = order === "ascending" ? 1 : -1;
    var body = table.tBodies[0];
    var rows = Array.prototype.map.call(body.rows, function (row, index) {
      return { row: row, key: keyOf(row.cells[column], numeric), index: index };
    });
    rows.sort(function (a, b) {
      var order = numeric ? (a.key < b.key ? -1 : a.key > b.key ? 1 : 0)
                          : collator.compare(a.key, b.key);
      return order !== 0 ? sign * order : a.index - b.index;
    });
    rows.forEach(function (entry) { body.appendChild(entry.row); });
  }

  var tables = document.querySelectorAll("table.sortable");
  Array.prototype.forEach.call(tables, function (table) {
    var headers = table.tHead.rows[0].cells;
    Array.prototype.forEach.call(headers, function (header, column) {
      if (!header.hasAttribute("data-sort")) return;
      header.addEventListener("click", function () { sortBy(table, header, column); });
      header.addEventListener("keydown", function (event) {
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          header.click();
        }
      });
    });
  });
})();
)js";

// A base64 digest without the single quotes that a policy needs around it.
const char* const kReportStyleHash = "sha256-8WgpdqNEoyzieAf5voVU45tGqzq1/jpIVoQJBftZt8g=";
const char* const kReportScriptHash = "sha256-iHRZvk8swEAscfJMjCxEPo8+buEcO0CSGbqK8trPbzI=";

}  // namespace lexoscope::formats
