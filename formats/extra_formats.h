#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/reading/buffer_text.h"
#include "core/reading/buffers.h"
#include "core/tables/group_details.h"
#include "formats/format.h"
#include "formats/table_formats.h"

namespace lexoscope::formats {

// The phrase table in a format: text as PHRASE=count lines, TSV and CSV as
// phrase, count, share, JSON with the run's totals.
std::string FormatPhrases(Format format, const RunReport& report,
                          const lexoscope::BufferText& bufferText);

// The phrase table as the HTML report and the desktop program show it:
// phrase, count, share, under a title that gives the totals.
ExtraTable PhrasesTable(const RunReport& report, const lexoscope::PhraseTable& phrases,
                        const lexoscope::BufferText& bufferText);

// Each group's count by field as the HTML report and the desktop program show
// it: the head, then one column per field, the groups in table order.
ExtraTable FieldsTable(const RunReport& report, const lexoscope::BufferText& bufferText);

// The extra tables the HTML report shows for what the run was asked for
// besides the groups: the phrases, the counts by field.
std::vector<ExtraTable> ExtraTablesOf(const RunReport& report,
                                      const lexoscope::BufferText& bufferText);

// A run that counted both the phrases and the fields, in a format: the
// groups with their fields as FormatTable (FieldTableText for text) gives
// them, then the phrases as FormatPhrases does, after an empty line; JSON
// one document, the groups' with the phrases and their totals added; HTML
// one report with both tables.
std::string FormatFieldsAndPhrases(Format format, const lexoscope::ResultTable& table,
                                   const RunReport& report,
                                   const lexoscope::BufferText& bufferText);

// The classic table with each group's count split by field: GROUP=count,
// then the counts of title, description, keywords, headings, alt and body,
// set apart by tabs. The rows and the groups are in the same order.
std::string FieldTableText(const lexoscope::ResultTable& table,
                           const lexoscope::GroupDetails& details,
                           const lexoscope::BufferText& bufferText);

// The field columns of the TSV and CSV tables, and the JSON object.
void AppendFieldHeader(std::vector<std::string>& row);
void AppendFieldCounts(std::vector<std::string>& row, const lexoscope::GroupDetail& group);
nlohmann::ordered_json FieldsJson(const lexoscope::GroupDetail& group);

}  // namespace lexoscope::formats
