/*
 * Turns one RunReport into the text of each export format and of the terminal listing. TSV and CSV
 * share a path: Rows flattens the groups into string cells, and Separated joins them, escaping
 * each field on the way. JSON is built as an ordered document, and HTML is handed on with a copy
 * of the report that holds the extra tables. Words and group heads pass through ToUtf8 before any
 * escaping, while page names are looked up by index in the details and used as they are.
 */
#include "formats/table_formats.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/data_text.h"
#include "formats/extra_formats.h"
#include "formats/html_report.h"
#include "formats/terminal_text.h"

namespace lexoscope::formats {

namespace {

using lexoscope::GroupDetail;

// Two decimals even for round values, so 12.5 becomes "12.50".
std::string ShareText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

// "plant=10; plants=5": words may hold blanks, so the pairs are set apart
// by "; ".
std::string MembersText(const GroupDetail& group, const lexoscope::BufferText& bufferText) {
    std::string text;
    for (const lexoscope::GroupMember& member : group.members) {
        if (!text.empty()) {
            text += "; ";
        }
        text += bufferText.ToUtf8(member.spelling) + "=" + std::to_string(member.count);
    }
    return text;
}

using Row = std::vector<std::string>;

// Gives one of two shapes, header row first, so a run without groups still yields the header. With
// perPage there is a row for each page of each group (a group on three pages gives three rows) and
// byField adds nothing; otherwise there is one row per group.
std::vector<Row> Rows(const RunReport& report, const lexoscope::BufferText& bufferText) {
    const lexoscope::GroupDetails& details = report.details;
    std::vector<Row> rows;
    if (report.request.perPage) {
        rows.push_back({"group", "page", "count"});
        for (const GroupDetail& group : details.Groups()) {
            for (const lexoscope::PageCount& page : group.pages) {
                // page.page is an index into the details' list of page names, not a name.
                rows.push_back({bufferText.ToUtf8(group.head), details.Pages()[page.page],
                                std::to_string(page.count)});
            }
        }
        return rows;
    }
    rows.push_back({"group", "count", "share", "pages", "members"});
    // The header and the rows below test the same flag, so the field columns are added to both or
    // to neither.
    if (report.request.byField) {
        AppendFieldHeader(rows.back());
    }
    for (const GroupDetail& group : details.Groups()) {
        rows.push_back({bufferText.ToUtf8(group.head), std::to_string(group.count),
                        ShareText(Share(group, details.Totals().words)),
                        std::to_string(group.pages.size()), MembersText(group, bufferText)});
        if (report.request.byField) {
            AppendFieldCounts(rows.back(), group);
        }
    }
    return rows;
}

// A cell that a spreadsheet would take as a formula (page names come from
// the URLs of mirrored sites) starts with a quote, which makes it text.
std::string NotFormula(std::string cell) {
    // Only the first character counts: "-5" becomes "'-5", while "a-5" stays.
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string::npos) {
        cell.insert(0, 1, '\'');
    }
    return cell;
}

// A page name, unlike a word, may hold tabs and line breaks.
std::string TsvField(const std::string& field) {
    std::string text = DataText(field);
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return NotFormula(std::move(text));
}

std::string CsvField(const std::string& field) {
    // The formula quote goes in before the CSV quoting, so that it ends up as the first character
    // inside the quotes: =a,b becomes "'=a,b".
    const std::string text = NotFormula(DataText(field));
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    // A quote inside the field is doubled: say "hi" becomes "say ""hi""".
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string Separated(const std::vector<Row>& rows, bool csv) {
    std::string text;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += csv ? ',' : '\t';
            }
            text += csv ? CsvField(row[i]) : TsvField(row[i]);
        }
        // Every row is ended, the last one too: CSV with the CR LF of RFC 4180, TSV with LF alone.
        text += csv ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace

// Each group's "pages" is the number of its pages; the list of them, with counts, is "per_page"
// and is present only when asked for. Likewise "fields" appears only with byField, so a reader
// must expect both keys to be absent.
nlohmann::ordered_json GroupsJson(const RunReport& report,
                                  const lexoscope::BufferText& bufferText) {
    using Json = nlohmann::ordered_json;  // keys in the order written
    const lexoscope::GroupDetails& details = report.details;
    Json document;
    document["totals"] = {
        {"pages_read", report.pagesRead},    {"pages_passed_over", report.pagesPassedOver},
        {"words", details.Totals().words},   {"spellings", details.Totals().spellings},
        {"groups", details.Groups().size()},
    };
    Json groups = Json::array();
    for (const GroupDetail& group : details.Groups()) {
        Json members = Json::array();
        for (const lexoscope::GroupMember& member : group.members) {
            // Both inner lists are pairs that start with a string, so the JSON library makes an
            // object with two keys of them, not an array of arrays.
            members.push_back(
                {{"word", bufferText.ToUtf8(member.spelling)}, {"count", member.count}});
        }
        Json entry = {
            {"head", bufferText.ToUtf8(group.head)},
            {"count", group.count},
            {"share", Share(group, details.Totals().words)},
            {"pages", group.pages.size()},
            {"members", std::move(members)},
        };
        if (report.request.byField) {
            entry["fields"] = FieldsJson(group);
        }
        if (report.request.perPage) {
            Json pages = Json::array();
            for (const lexoscope::PageCount& page : group.pages) {
                pages.push_back({{"page", details.Pages()[page.page]}, {"count", page.count}});
            }
            entry["per_page"] = std::move(pages);
        }
        groups.push_back(std::move(entry));
    }
    document["groups"] = std::move(groups);
    return document;
}

double Share(const GroupDetail& group, std::int64_t words) {
    // Without this a run with no words would divide zero by zero and give NaN.
    if (words == 0) {
        return 0;
    }
    // Scaled to hundredths of a percent, rounded, then scaled back: 2 of 3 words gives 6666.67,
    // then 6667, then 66.67. The product is taken in double, so a large count cannot overflow an
    // integer.
    return std::round(static_cast<double>(group.count) * 10000.0 / static_cast<double>(words)) /
           100.0;
}

// Rows and groups are matched by position: rowTexts[i] must be the row of Groups()[i], with no
// heading in front, or the pages would be listed under the wrong group.
std::string TextTable(const std::vector<std::string>& rowTexts, const RunReport& report,
                      const lexoscope::BufferText& bufferText) {
    const std::vector<GroupDetail>& groups = report.details.Groups();
    std::string text;
    for (std::size_t row = 0; row < rowTexts.size(); ++row) {
        // Words may hold control characters: they are shown, not obeyed.
        text += TerminalText(bufferText.ToUtf8(rowTexts[row])) + "\n";
        // Rows past the last group are still printed, just without pages.
        if (!report.request.perPage || row >= groups.size()) {
            continue;
        }
        for (const lexoscope::PageCount& page : groups[row].pages) {
            // One line per page, whatever its name holds, quoted as --list does.
            text += "  " + ListedName(report.details.Pages()[page.page]) + ": " +
                    std::to_string(page.count) + "\n";
        }
    }
    return text;
}

std::string FormatTable(Format format, const RunReport& report,
                        const lexoscope::BufferText& bufferText) {
    // There is no default label, so that a compiler can warn when a Format is added and not
    // handled here.
    switch (format) {
        case Format::Tsv:
            return Separated(Rows(report, bufferText), false);
        case Format::Csv:
            return Separated(Rows(report, bufferText), true);
        case Format::Json:
            return JsonText(GroupsJson(report, bufferText));
        case Format::Html: {
            // The phrases and the fields, when asked for, as sections of their own.
            RunReport withExtras = report;
            // The report is const, so the tables are appended to a copy, after those it already
            // has. The copy's details and request are references and still point to the caller's
            // objects.
            for (ExtraTable& table : ExtraTablesOf(report, bufferText)) {
                withExtras.extraTables.push_back(std::move(table));
            }
            return HtmlReport(withExtras, bufferText);
        }
        case Format::Text:
            break;
    }
    return {};
}

// Opens Separated to other files. The first row gets no special treatment, so a header is escaped
// like any other row.
std::string SeparatedValues(const std::vector<std::vector<std::string>>& rows, bool csv) {
    return Separated(rows, csv);
}

}  // namespace lexoscope::formats
