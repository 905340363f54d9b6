#include "formats/extra_formats.h"

#include <cmath>
#include <cstdio>

#include "core/page_fields.h"

namespace lexoscope::formats {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written

// The phrase's share of all phrases counted, in percent, to two decimals.
double Share(std::int64_t count, std::int64_t counted) {
    if (counted == 0) {
        return 0;
    }
    return std::round(static_cast<double>(count) * 10000.0 / static_cast<double>(counted)) / 100.0;
}

std::string ShareText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

std::string PhrasesJson(const RunReport& report, const lexoscope::PhraseTable& phrases,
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
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string FormatPhrases(Format format, const RunReport& report,
                          const lexoscope::BufferText& bufferText) {
    const lexoscope::PhraseTable empty;
    const lexoscope::PhraseTable& phrases =
        report.details.Phrases() ? *report.details.Phrases() : empty;
    if (format == Format::Json) {
        return PhrasesJson(report, phrases, bufferText);
    }
    if (format == Format::Text) {
        std::string text;
        for (const lexoscope::PhraseRow& row : phrases.rows) {
            text += bufferText.ToUtf8(row.text) + "=" + std::to_string(row.count) + "\n";
        }
        return text;
    }
    std::vector<std::vector<std::string>> rows = {{"phrase", "count", "share"}};
    for (const lexoscope::PhraseRow& row : phrases.rows) {
        rows.push_back({bufferText.ToUtf8(row.text), std::to_string(row.count),
                        ShareText(Share(row.count, phrases.counted))});
    }
    return SeparatedValues(rows, format == Format::Csv);
}

std::string FieldTableText(const lexoscope::ResultTable& table,
                           const lexoscope::GroupDetails& details,
                           const lexoscope::BufferText& bufferText) {
    std::string text;
    const std::vector<lexoscope::GroupDetail>& groups = details.Groups();
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        text += bufferText.ToUtf8(table.Rows()[i].Text());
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

void AppendFieldCounts(std::vector<std::string>& row, const lexoscope::GroupDetail& group) {
    for (const std::int64_t count : group.fields) {
        row.push_back(std::to_string(count));
    }
}

nlohmann::ordered_json FieldsJson(const lexoscope::GroupDetail& group) {
    Json fields = Json::object();
    for (std::size_t i = 0; i < lexoscope::kPageFieldCount; ++i) {
        fields[std::string(lexoscope::kPageFieldNames[i])] = group.fields[i];
    }
    return fields;
}

}  // namespace lexoscope::formats
