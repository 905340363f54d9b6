/*
 * Renders the phrase counts and the per-field counts of a run in the output formats. For text,
 * TSV, CSV and JSON the phrases are built here as strings; for HTML the work goes to FormatTable,
 * and the same data take the form of ExtraTable values. FormatFieldsAndPhrases joins the group
 * output with that of FormatPhrases or, for JSON, merges two documents. A run without a phrase
 * table is written as one with an empty table.
 */
#include "formats/extra_formats.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/stripping/page_fields.h"
#include "formats/data_text.h"
#include "formats/terminal_text.h"

namespace lexoscope::formats {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written

// The phrase's share of all phrases counted, in percent, to two decimals.
double Share(std::int64_t count, std::int64_t counted) {
    // Nothing counted would mean dividing zero by zero, which gives NaN, so the share is 0.
    if (counted == 0) {
        return 0;
    }
    // Scaling by 10000 before rounding and dividing by 100 after it leaves a percentage with two
    // decimals: 1 of 3 gives 3333.33, then 3333, then 33.33.
    return std::round(static_cast<double>(count) * 10000.0 / static_cast<double>(counted)) / 100.0;
}

// Two decimals are written even when they are zeros, so 12.5 becomes 12.50 and a column of shares
// lines up.
std::string ShareText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

Json PhrasesJson(const RunReport& report, const lexoscope::PhraseTable& phrases,
                 const lexoscope::BufferText& bufferText) {
    Json document;
    document["totals"] = {
        {"pages_read", report.pagesRead},       {"pages_passed_over", report.pagesPassedOver},
        {"phrase_words", phrases.words},        {"phrases", phrases.counted},
        {"distinct_phrases", phrases.distinct}, {"shown", phrases.rows.size()},
    };
    Json rows = Json::array();
    for (const lexoscope::PhraseRow& row : phrases.rows) {
        rows.push_back({{"phrase", bufferText.ToUtf8(row.text)},
                        {"count", row.count},
                        {"share", Share(row.count, phrases.counted)}});
    }
    document["phrases"] = std::move(rows);
    return document;
}

bool Russian(const RunReport& report) {
    return report.language == ReportLanguage::Russian;
}

}  // namespace

ExtraTable PhrasesTable(const RunReport& report, const lexoscope::PhraseTable& phrases,
                        const lexoscope::BufferText& bufferText) {
    const bool ru = Russian(report);
    // With 2 words, 120 counted and 45 distinct the English title reads "Phrases of 2 words: 120
    // counted, 45 distinct". The flag beside each column name marks it as numeric, which decides
    // its cell style and kind of sort in the HTML report.
    ExtraTable table{
        .title = (ru ? "Словосочетания из " : "Phrases of ") + std::to_string(phrases.words) +
                 (ru ? " слов: " : " words: ") + std::to_string(phrases.counted) +
                 (ru ? " всего, " : " counted, ") + std::to_string(phrases.distinct) +
                 (ru ? " разных" : " distinct"),
        .columns = {{ru ? "Словосочетание" : "Phrase", false},
                    {ru ? "Число" : "Count", true},
                    {ru ? "Доля, %" : "Share, %", true}},
        .rows = {},
    };
    for (const lexoscope::PhraseRow& row : phrases.rows) {
        table.rows.push_back({bufferText.ToUtf8(row.text), std::to_string(row.count),
                              ShareText(Share(row.count, phrases.counted))});
    }
    return table;
}

ExtraTable FieldsTable(const RunReport& report, const lexoscope::BufferText& bufferText) {
    const bool ru = Russian(report);
    // Matched to kPageFieldNames by index, so the order must be the same. If kPageFieldCount grows
    // and no name is added here, the new entry is a null pointer, from which no string can be
    // made.
    static constexpr std::array<const char*, lexoscope::kPageFieldCount> kRussianNames = {
        "заголовок",          "описание",         "ключевые слова",
        "заголовки разделов", "подписи картинок", "текст"};
    ExtraTable table{.title = ru ? "Где стоят слова" : "Where the words stand",
                     .columns = {{ru ? "Группа" : "Group", false}},
                     .rows = {}};
    for (std::size_t field = 0; field < lexoscope::kPageFieldCount; ++field) {
        table.columns.push_back(
            {ru ? kRussianNames[field] : std::string(lexoscope::kPageFieldNames[field]), true});
    }
    for (const lexoscope::GroupDetail& group : report.details.Groups()) {
        // The head goes first and the counts follow in field order, so that each cell stands under
        // the column added for it above.
        std::vector<std::string> row = {bufferText.ToUtf8(group.head)};
        for (const std::int64_t count : group.fields) {
            row.push_back(std::to_string(count));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<ExtraTable> ExtraTablesOf(const RunReport& report,
                                      const lexoscope::BufferText& bufferText) {
    std::vector<ExtraTable> tables;
    // The phrases come before the fields when a run has both. The test must precede the
    // dereference, as a run may hold no phrase table.
    if (report.details.Phrases()) {
        tables.push_back(PhrasesTable(report, *report.details.Phrases(), bufferText));
    }
    if (report.request.byField) {
        tables.push_back(FieldsTable(report, bufferText));
    }
    return tables;
}

std::string FormatPhrases(Format format, const RunReport& report,
                          const lexoscope::BufferText& bufferText) {
    // Declared outside the choice below because phrases may refer to it until the function
    // returns. With it, the branches need no test for a missing table: text gives an empty string,
    // and TSV and CSV give the header row alone.
    const lexoscope::PhraseTable empty;
    const lexoscope::PhraseTable& phrases =
        report.details.Phrases() ? *report.details.Phrases() : empty;
    if (format == Format::Json) {
        return JsonText(PhrasesJson(report, phrases, bufferText));
    }
    if (format == Format::Html) {
        return FormatTable(format, report, bufferText);  // the phrases as an extra table
    }
    if (format == Format::Text) {
        std::string text;
        for (const lexoscope::PhraseRow& row : phrases.rows) {
            text +=
                TerminalText(bufferText.ToUtf8(row.text)) + "=" + std::to_string(row.count) + "\n";
        }
        return text;
    }
    // The column names stay in English whatever the report's language, unlike those of
    // PhrasesTable.
    std::vector<std::vector<std::string>> rows = {{"phrase", "count", "share"}};
    for (const lexoscope::PhraseRow& row : phrases.rows) {
        rows.push_back({bufferText.ToUtf8(row.text), std::to_string(row.count),
                        ShareText(Share(row.count, phrases.counted))});
    }
    return SeparatedValues(rows, format == Format::Csv);
}

std::string FormatFieldsAndPhrases(Format format, const lexoscope::ResultTable& table,
                                   const RunReport& report,
                                   const lexoscope::BufferText& bufferText) {
    switch (format) {
        case Format::Json: {
            Json document = GroupsJson(report, bufferText);
            const lexoscope::PhraseTable empty;
            Json phrases = PhrasesJson(
                report, report.details.Phrases() ? *report.details.Phrases() : empty, bufferText);
            // Totals that the groups' document already has keep their value and position; just the
            // missing keys are added, after the existing ones.
            for (auto& [key, value] : phrases["totals"].items()) {
                if (!document["totals"].contains(key)) {
                    document["totals"][key] = value;
                }
            }
            document["phrases"] = std::move(phrases["phrases"]);
            return JsonText(document);
        }
        case Format::Html:
            return FormatTable(format, report, bufferText);  // both as extra tables
        case Format::Text:
            // Each row of the field table ends with its own line break, so one more makes the
            // empty line between the two parts.
            return FieldTableText(table, report.details, bufferText) + "\n" +
                   FormatPhrases(format, report, bufferText);
        case Format::Tsv:
        case Format::Csv:
            // TSV and CSV leave the switch to share the return below, where they differ in the
            // line break between the parts and in the format passed on.
            break;
    }
    return FormatTable(format, report, bufferText) + (format == Format::Csv ? "\r\n" : "\n") +
           FormatPhrases(format, report, bufferText);
}

std::string FieldTableText(const lexoscope::ResultTable& table,
                           const lexoscope::GroupDetails& details,
                           const lexoscope::BufferText& bufferText) {
    std::string text;
    const std::vector<lexoscope::GroupDetail>& groups = details.Groups();
    // Rows and groups are paired by index alone, so sorting or filtering one without the other
    // would put counts beside the wrong group. A row past the last group is written without
    // counts.
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        text += TerminalText(bufferText.ToUtf8(table.Rows()[i].Text()));
        if (i < groups.size()) {
            for (const std::int64_t count : groups[i].fields) {
                text += '\t' + std::to_string(count);
            }
        }
        text += '\n';
    }
    return text;
}

void AppendFieldHeader(std::vector<std::string>& row) {
    for (const std::string_view name : lexoscope::kPageFieldNames) {
        row.emplace_back(name);
    }
}

// The counts go in field order, which must stay that of AppendFieldHeader for the values to stand
// under their names.
void AppendFieldCounts(std::vector<std::string>& row, const lexoscope::GroupDetail& group) {
    for (const std::int64_t count : group.fields) {
        row.push_back(std::to_string(count));
    }
}

nlohmann::ordered_json FieldsJson(const lexoscope::GroupDetail& group) {
    // The ordered object keeps its keys in the order they are inserted, so the fields come out in
    // index order, not alphabetically.
    Json fields = Json::object();
    for (std::size_t i = 0; i < lexoscope::kPageFieldCount; ++i) {
        fields[std::string(lexoscope::kPageFieldNames[i])] = group.fields[i];
    }
    return fields;
}

}  // namespace lexoscope::formats
