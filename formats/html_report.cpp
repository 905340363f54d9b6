/*
 * Builds the HTML report as one string that carries its own style, script and chart. HtmlReport
 * picks the texts for the language, writes the head, then appends the totals, the chart, the
 * groups, the extra tables and the script. Each section function returns finished markup and
 * changes no shared state, so the order of the sections is set in HtmlReport alone. Words and page
 * names pass through HtmlEscaped, in table cells by way of Isolated, while the report's own texts
 * are mostly inserted as they are.
 */
#include "formats/html_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/data_text.h"
#include "formats/html_report_assets.h"
#include "formats/terminal_text.h"

namespace lexoscope::formats {

namespace {

using lexoscope::GroupDetail;

// The report's own texts, in UTF-8.
struct ReportTexts {
    const char* language;  // the lang attribute
    const char* title;
    const char* totals;
    const char* pagesRead;
    const char* pagesPassedOver;
    const char* words;
    const char* spellings;
    const char* groups;
    const char* chartTitle;  // followed by the number of bars
    const char* tableTitle;
    const char* sortHint;
    const char* group;
    const char* count;
    const char* share;
    const char* pages;
    const char* members;
    const char* where;
    const char* noGroups;
    const char* madeBy;
    // Applies to the shares shown in the groups table; the values meant for sorting keep the
    // point.
    char decimalSeparator;
};

// The values are matched to the fields of ReportTexts by position. A new field needs its text at
// the same place here and in kRussian, or the texts after it shift to the wrong labels.
const ReportTexts kEnglish = {
    "en",
    "Word frequencies",
    "Totals",
    "Pages read",
    "Pages passed over",
    "Words counted",
    "Distinct spellings",
    "Groups",
    "Most frequent groups: ",
    "All groups",
    "Click a column header to sort the table by it; click it again to reverse the order.",
    "Group",
    "Count",
    "Share, %",
    "Pages",
    "Words in the group",
    "Where it occurs",
    "No group of words occurs three times or more.",
    "Made by Lexoscope",
    '.',
};

const ReportTexts kRussian = {
    "ru",
    "Частотность слов",
    "Итоги",
    "Прочитано страниц",
    "Пропущено страниц",
    "Подсчитано слов",
    "Разных написаний",
    "Групп",
    "Самые частые группы: ",
    "Все группы",
    "Щёлкните заголовок столбца, чтобы упорядочить таблицу по нему; щёлкните ещё раз, "
    "чтобы обратить порядок.",
    "Группа",
    "Число",
    "Доля, %",
    "Страниц",
    "Слова группы",
    "Где встречается",
    "Ни одна группа слов не встречается трижды или чаще.",
    "Отчёт Lexoscope",
    ',',
};

// At most limit characters of text, with an ellipsis when it was longer.
std::string Shortened(const std::string& text, std::size_t limit) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size(); ++characters) {
        // The limit is tested while text is still left, so a text of exactly limit characters
        // comes back whole. With a limit of 2, "abc" stops at byte 2 and becomes "ab…".
        if (characters == limit) {
            return text.substr(0, at) + "…";
        }
        // A byte that starts no valid sequence has length 0; counting it as one character of one
        // byte keeps the loop from standing still.
        at += std::max<std::size_t>(1, Utf8SequenceLength(std::string_view(text).substr(at)));
    }
    return text;
}

// With a comma as the separator, 12.5 is first written "12.50" and then becomes "12,50".
std::string ShareText(double share, char decimalSeparator) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', decimalSeparator);
    return shown;
}

// The form for data-value, with the point in either language, so that sorting does not depend on
// how the number is shown.
std::string ShareValue(double share) {
    return ShareText(share, '.');
}

// A page name or a word, escaped and set apart from its neighbours' direction:
// a right-to-left override in it cannot reorder what follows.
std::string Isolated(std::string_view text) {
    return "<bdi>" + HtmlEscaped(text) + "</bdi>";
}

// A numeric cell: the value the script sorts by, and the text shown.
std::string NumberCell(const std::string& value, const std::string& shown) {
    // Both strings go in unescaped, so a caller with text that is not its own digits must escape
    // it first, as ExtraTableSection does.
    return "<td class=\"number\" data-value=\"" + value + "\">" + shown + "</td>";
}

std::string NumberCell(std::int64_t value) {
    return NumberCell(std::to_string(value), std::to_string(value));
}

// ---- the sections, each a self-contained <section>

std::string TotalsSection(const RunReport& report, const ReportTexts& texts) {
    const lexoscope::GroupDetails& details = report.details;
    const std::pair<const char*, std::int64_t> totals[] = {
        {texts.pagesRead, report.pagesRead},
        {texts.pagesPassedOver, report.pagesPassedOver},
        {texts.words, details.Totals().words},
        {texts.spellings, details.Totals().spellings},
        {texts.groups, static_cast<std::int64_t>(details.Groups().size())},
    };
    std::string html = "<section id=\"totals\">\n<h2>" + std::string(texts.totals) +
                       "</h2>\n<dl class=\"totals\">\n";
    for (const auto& [name, value] : totals) {
        html +=
            "<div><dt>" + std::string(name) + "</dt><dd>" + std::to_string(value) + "</dd></div>\n";
    }
    return html + "</dl>\n</section>\n";
}

// One bar per group, longest for the most frequent; the labels are cut to
// fit beside the bars, the full head is the bar's tooltip.
std::string ChartSection(const RunReport& report, const lexoscope::BufferText& bufferText,
                         const ReportTexts& texts) {
    const std::vector<GroupDetail>& groups = report.details.Groups();
    const std::size_t bars = std::min(groups.size(), kChartGroups);
    // Without groups the whole section is left out. This return also guards groups.front() below,
    // which must not be called on an empty list.
    if (bars == 0) {
        return {};
    }
    constexpr int kLabelWidth = 200;
    constexpr int kBarSpace = 480;
    constexpr int kRow = 24;
    constexpr int kBarHeight = 18;
    // The labels take the first 200 units, the bars up to 480, and the last 80 leave room for the
    // count after the longest bar, 760 in all.
    const int width = kLabelWidth + kBarSpace + 80;
    // Three bars give 3 * 24 + 8 = 80: the rows plus a margin of 4 above and 4 below.
    const int height = static_cast<int>(bars) * kRow + 8;
    // The scale relies on the first group having the highest count; in another order a bar could
    // run past its space. The floor of 1 keeps the divisor from being zero.
    const double most = static_cast<double>(std::max<std::int64_t>(groups.front().count, 1));
    std::string html = "<section id=\"chart\">\n<h2>" + std::string(texts.chartTitle) +
                       std::to_string(bars) +
                       "</h2>\n<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" "
                       "role=\"img\" viewBox=\"0 0 " +
                       std::to_string(width) + " " + std::to_string(height) + "\" width=\"" +
                       std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
    for (std::size_t i = 0; i < bars; ++i) {
        const GroupDetail& group = groups[i];
        const std::string head = HtmlEscaped(bufferText.ToUtf8(group.head));
        const int y = static_cast<int>(i) * kRow + 4;
        // With 120 as the highest count, a group of 30 gets 30 / 120 * 480 = 120 units. The
        // minimum of 1 keeps a bar visible when its count is tiny beside the highest.
        const int barWidth =
            std::max(1, static_cast<int>(static_cast<double>(group.count) / most * kBarSpace));
        // SVG places text by its baseline, so the labels sit 4 units above the bottom edge of the
        // bar: 18 for the first row, whose bar spans 4 to 22.
        const std::string textY = std::to_string(y + kBarHeight - 4);
        // The label is shortened before it is escaped. The other way round, the limit would count
        // the letters of an entity such as &amp; and could cut it in half.
        html += "<g class=\"bar-row\"><title>" + head + ": " + std::to_string(group.count) +
                "</title><text class=\"label\" x=\"" + std::to_string(kLabelWidth - 8) + "\" y=\"" +
                textY + "\" text-anchor=\"end\">" +
                HtmlEscaped(Shortened(bufferText.ToUtf8(group.head), 24)) +
                "</text><rect class=\"bar\" x=\"" + std::to_string(kLabelWidth) + "\" y=\"" +
                std::to_string(y) + "\" width=\"" + std::to_string(barWidth) + "\" height=\"" +
                std::to_string(kBarHeight) + "\" data-group=\"" + head +
                "\"></rect><text class=\"value\" x=\"" +
                std::to_string(kLabelWidth + barWidth + 6) + "\" y=\"" + textY + "\">" +
                std::to_string(group.count) + "</text></g>\n";
    }
    return html + "</svg>\n</section>\n";
}

// A header cell; sortable ones carry the kind of sort the script does.
std::string HeaderCell(const std::string& name, const char* sort) {
    // A null sort means a plain header, without the class, the tab stop and the data-sort value
    // that mark a sortable one.
    if (sort == nullptr) {
        return "<th scope=\"col\">" + HtmlEscaped(name) + "</th>";
    }
    return "<th scope=\"col\" class=\"sortable\" tabindex=\"0\" data-sort=\"" + std::string(sort) +
           "\">" + HtmlEscaped(name) + "</th>";
}

std::string GroupsSection(const RunReport& report, const lexoscope::BufferText& bufferText,
                          const ReportTexts& texts) {
    const lexoscope::GroupDetails& details = report.details;
    std::string html = "<section id=\"groups\">\n<h2>" + std::string(texts.tableTitle) + "</h2>\n";
    if (details.Groups().empty()) {
        return html + "<p class=\"empty\">" + texts.noGroups + "</p>\n</section>\n";
    }
    html += "<p class=\"hint\">" + std::string(texts.sortHint) + "</p>\n";
    // The last column appears under the same perPage condition as its cells further down; the two
    // must change together or the rows no longer fit the header.
    html += "<table class=\"sortable\" id=\"group-table\">\n<thead><tr>" +
            HeaderCell(texts.group, "text") + HeaderCell(texts.count, "number") +
            HeaderCell(texts.share, "number") + HeaderCell(texts.pages, "number") +
            HeaderCell(texts.members, nullptr) +
            (report.request.perPage ? HeaderCell(texts.where, nullptr) : "") +
            "</tr></thead>\n<tbody>\n";
    for (const GroupDetail& group : details.Groups()) {
        const double share = Share(group, details.Totals().words);
        // The share goes in twice, as the sort value with a point and as the shown text with the
        // separator of the report's language.
        html += "<tr><td class=\"head\">" + Isolated(bufferText.ToUtf8(group.head)) + "</td>" +
                NumberCell(group.count) +
                NumberCell(ShareValue(share), ShareText(share, texts.decimalSeparator)) +
                NumberCell(static_cast<std::int64_t>(group.pages.size())) +
                "<td class=\"members\">";
        for (std::size_t i = 0; i < group.members.size(); ++i) {
            html += std::string(i > 0 ? ", " : "") + "<span class=\"member\">" +
                    Isolated(bufferText.ToUtf8(group.members[i].spelling)) + " <span class=\"n\">" +
                    std::to_string(group.members[i].count) + "</span></span>";
        }
        html += "</td>";
        if (report.request.perPage) {
            html += "<td class=\"where\"><ul>";
            // A group's page entry holds an index into details.Pages(), not a name, so it has
            // meaning only with the page list of the same run and must lie within it.
            for (const lexoscope::PageCount& page : group.pages) {
                html += "<li><span class=\"page\">" + Isolated(details.Pages()[page.page]) +
                        "</span> <span class=\"n\">" + std::to_string(page.count) + "</span></li>";
            }
            html += "</ul></td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n</section>\n";
}

std::string ExtraTableSection(const ExtraTable& table, std::size_t index) {
    // The ids count from 1, so the table at index 0 becomes extra-1.
    std::string html = "<section class=\"extra\" id=\"extra-" + std::to_string(index + 1) +
                       "\">\n<h2>" + HtmlEscaped(table.title) +
                       "</h2>\n<table class=\"sortable\">\n<thead><tr>";
    for (const ExtraTable::Column& column : table.columns) {
        html += HeaderCell(column.name, column.numeric ? "number" : "text");
    }
    html += "</tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : table.rows) {
        html += "<tr>";
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The index is checked against the columns first, so a row longer than the header is
            // still written, its surplus cells as text.
            const bool numeric = i < table.columns.size() && table.columns[i].numeric;
            // The cell's text serves both as the sort value and as what is shown, so a numeric
            // column needs its numbers already written in a form that sorts.
            html += numeric ? NumberCell(HtmlEscaped(row[i]), HtmlEscaped(row[i]))
                            : "<td>" + Isolated(row[i]) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
    // Invalid bytes and control characters are replaced before the escaping. The loop can then go
    // byte by byte, since in valid UTF-8 the bytes of a longer character are 0x80 or above and
    // never equal one of the five characters below.
    const std::string kept = DataText(text);
    std::string escaped;
    escaped.reserve(kept.size());
    for (const char c : kept) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            // With both kinds of quote escaped, the result fits inside an attribute value as well
            // as between tags.
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string HtmlReport(const RunReport& report, const lexoscope::BufferText& bufferText) {
    // A language other than Russian gets the English texts.
    const ReportTexts& texts = report.language == ReportLanguage::Russian ? kRussian : kEnglish;
    // The policy lets the browser apply the inline style and script only if their hashes match. A
    // hash covers everything between the tags, including the line break written after the opening
    // one, so a change to the style, the script or that line break needs a new hash.
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + std::string(texts.language) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       // Nothing but what is inline: no fetch can leave the page.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src '" +
                       kReportStyleHash + "'; script-src '" + kReportScriptHash +
                       "'\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<meta name=\"generator\" content=\"Lexoscope\">\n<title>" +
                       std::string(texts.title) + "</title>\n<style>\n" + kReportStyle +
                       "</style>\n</head>\n<body>\n<main>\n<h1>" + texts.title + "</h1>\n";
    html += TotalsSection(report, texts);
    html += ChartSection(report, bufferText, texts);
    html += GroupsSection(report, bufferText, texts);
    // The tables are taken from the report as they stand, so extraTables must be filled before
    // this call; the phrases and field counts reach the page in no other way.
    for (std::size_t i = 0; i < report.extraTables.size(); ++i) {
        html += ExtraTableSection(report.extraTables[i], i);
    }
    // The script comes after the sections, so the tables already exist in the document when it
    // runs.
    html += "<footer>" + std::string(texts.madeBy) + "</footer>\n</main>\n<script>\n" +
            kReportScript + "</script>\n</body>\n</html>\n";
    return html;
}

}  // namespace lexoscope::formats
