// The HTML report: its sections, both languages, and that no page name or
// word can add markup to it.
#include "formats/html_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope::formats {
namespace {

using Page = std::pair<std::string, std::vector<std::string>>;  // name, words

// The details of a run over the pages, as the runs gather them.
std::unique_ptr<GroupDetails> DetailsOf(const std::vector<Page>& pages) {
    // The grouper and the details are fed the same words in the same order, each page is started
    // before its words are added, and Finish comes once the grouper has them all. RunReport keeps
    // only a reference to the details, so a test must hold the returned pointer as long as it uses
    // the report.
    WordGrouper grouper(testing::Cp1252());
    auto details = std::make_unique<GroupDetails>();
    for (const auto& [name, words] : pages) {
        details->StartPage(name);
        for (const std::string& word : words) {
            grouper.Add(word);
            details->Add(word);
        }
    }
    details->Finish(grouper);
    return details;
}

// Named constants rather than temporaries, because RunReport stores the request by reference and
// would outlive a temporary.
const lexoscope::RunRequest kWithoutPages{};
const lexoscope::RunRequest kPerPage{.perPage = true};

// A report of one page read, in English, without the pages of each group
// unless the request asks for them.
RunReport ReportOf(const GroupDetails& details,
                   const lexoscope::RunRequest& request = kWithoutPages) {
    return {.pagesRead = 1,
            .pagesPassedOver = 0,
            .details = details,
            .request = request,
            .language = ReportLanguage::English,
            .extraTables = {}};
}

// The tests mostly ask for three copies: a word that occurs less often forms no group in the
// report, as the test of the empty run shows. A negative count would turn into a huge size.
std::vector<std::string> Times(const std::string& word, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), word);
}

// Counts matches that do not overlap, since the search goes on after the whole match. The part
// must not be empty, or the search would find the same place forever.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

struct EscapeCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits and underscores.
    std::string name;
    std::string text;
    std::string escaped;
};

class HtmlEscapedTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapedTest, LeavesNoMarkupAndOnlyUtf8) {
    EXPECT_EQ(HtmlEscaped(GetParam().text), GetParam().escaped);
}

// In BadBytes, FF, C3 and the cut-off E2 82 give four U+FFFD, one for each byte, and the five
// bytes of OverlongAndSurrogate give five. A C1 control is well-formed, so its two bytes C2 9B
// give just one, while the no-break space C2 A0 stays. The literals of the last case are split
// because a hex escape takes in every hex digit after it: \x7F followed by e would be read as a
// single longer number.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlEscapedTest,
    ::testing::Values(EscapeCase{"Plain", "garden", "garden"},
                      EscapeCase{"Markup", "<script>alert('x')</script>",
                                 "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
                      EscapeCase{"AmpersandAndQuotes", "AT&T \"q\"", "AT&amp;T &quot;q&quot;"},
                      EscapeCase{"Utf8Kept", "сад é 𝄞", "сад é 𝄞"},
                      EscapeCase{"BadBytes", "a\xFF\xC3(b\xE2\x82",
                                 "a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD"},
                      EscapeCase{"OverlongAndSurrogate", "\xC0\xAF\xED\xA0\x80",
                                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      EscapeCase{"ControlCharacters", "a\x01\tb\x1B",
                                 "a\xEF\xBF\xBD\tb\xEF\xBF\xBD"},
                      EscapeCase{"DeleteAndC1Controls",
                                 "d\x7F"
                                 "e\xC2\x9B"
                                 "2J\xC2\xA0",
                                 "d\xEF\xBF\xBD"
                                 "e\xEF\xBF\xBD"
                                 "2J\xC2\xA0"}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return param.param.name; });

TEST(HtmlReportTest, HostilePageNamesAndWordsStayText) {
    // The name holds a ready-made reference as well. Its ampersand must be escaped again, to
    // &amp;amp;, or the page would show a bare & instead of the name as it is.
    const std::string page = "</td><script>alert(\"x\")</script>&amp;.html";
    // The second name holds both kinds of quotes, and both words hold markup characters, so that
    // names and words are each tried in text and one word in an attribute.
    const auto details = DetailsOf({{page, Times("AT&T", 3)}, {"b'\"c.html", Times("<b>bold", 3)}});
    RunReport report = ReportOf(*details, kPerPage);
    report.pagesRead = 2;
    const std::string html = HtmlReport(report, testing::Cp1252());
    // The report's own script is the only one.
    EXPECT_EQ(Occurrences(html, "<script"), 1u);
    // With the closing bracket in the search, the report's own <bdi> elements do not count as
    // matches.
    EXPECT_EQ(Occurrences(html, "<b>"), 0u);
    EXPECT_NE(
        html.find("&lt;/td&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;amp;.html"),
        std::string::npos);
    EXPECT_NE(html.find("<span class=\"page\"><bdi>b&#39;&quot;c.html</bdi></span>"),
              std::string::npos);
    // A word inside a quoted attribute value, where it needs the same escaping as in element text.
    EXPECT_NE(html.find("data-group=\"AT&amp;T\""), std::string::npos);
    EXPECT_NE(html.find("<td class=\"head\"><bdi>&lt;b&gt;bold</bdi></td>"), std::string::npos);
}

// A right-to-left override in a name or a word cannot reorder the count
// beside it or the next name: each is isolated in its own <bdi>.
TEST(HtmlReportTest, IsolatesTheDirectionOfEveryNameAndWord) {
    const std::string rlo = "\xE2\x80\xAE";  // U+202E
    // The override sits in the middle of a name and of a word, where it would turn round
    // everything after it on the line if nothing ended its reach. The strings are joined from
    // parts so that the b or d that follows is not read as a further digit of the hex escape.
    const auto details = DetailsOf(
        {{"a" + rlo + "b.html", Times("gar" + rlo + "den", 3)}, {"c.html", Times("gardens", 3)}});
    RunReport report = ReportOf(*details, kPerPage);
    // One table titled Phrases with a single text column and a single row.
    report.extraTables = {{"Phrases", {{"phrase", false}}, {{"x" + rlo + "y"}}}};
    // The words of a Unicode run, which may hold it.
    const std::string html =
        HtmlReport(report, BufferText(lexoscope::Reading::Unicode(testing::Cp1252())));
    // The same word is looked for twice, as the head of its group and as a member with its count,
    // because each place needs an isolation of its own.
    EXPECT_NE(html.find("<td class=\"head\"><bdi>gar" + rlo + "den</bdi></td>"), std::string::npos);
    EXPECT_NE(html.find("<span class=\"member\"><bdi>gar" + rlo + "den</bdi> <span class=\"n\">3"),
              std::string::npos);
    EXPECT_NE(html.find("<span class=\"member\"><bdi>gardens</bdi> "), std::string::npos);
    EXPECT_NE(html.find("<span class=\"page\"><bdi>a" + rlo + "b.html</bdi></span> <span"),
              std::string::npos);
    // Text cells of the extra tables are isolated in the same way.
    EXPECT_NE(html.find("<td><bdi>x" + rlo + "y</bdi></td>"), std::string::npos);
    // Only the report's own script and style sheet, pinned by their hashes.
    EXPECT_EQ(html.find("unsafe-inline"), std::string::npos);
    EXPECT_NE(html.find("script-src 'sha256-"), std::string::npos);
}

TEST(HtmlReportTest, ChartsTheMostFrequentGroupsOnly) {
    // 35 groups of distinct counts, none holding another's letters.
    std::vector<std::string> words;
    // The counts run from 40 down to 6, so every word is frequent enough to form a group and no
    // two groups tie for a place in the chart.
    for (int i = 0; i < 35; ++i) {
        // The second and third letters count in base 26: 0 gives qaaxz, 25 gives qazxz, 26 gives
        // qbaxz, 29 gives qbdxz and 30 gives qbexz.
        const std::string word = {'q', static_cast<char>('a' + i / 26),
                                  static_cast<char>('a' + i % 26), 'x', 'z'};
        for (const std::string& copy : Times(word, 40 - i)) {
            words.push_back(copy);
        }
    }
    const auto details = DetailsOf({{"a.html", words}});
    // An ASSERT, as the places checked below mean nothing if some of the words were put into one
    // group.
    ASSERT_EQ(details->Groups().size(), 35u);
    const std::string html = HtmlReport(ReportOf(*details), testing::Cp1252());
    EXPECT_EQ(Occurrences(html, "<rect class=\"bar\""), kChartGroups);
    EXPECT_NE(html.find("data-group=\"qbdxz\""), std::string::npos);  // the 30th
    EXPECT_EQ(html.find("data-group=\"qbexz\""), std::string::npos);  // the 31st
    // The limit holds for the chart alone; the table still lists every group.
    EXPECT_EQ(Occurrences(html, "<tr><td class=\"head\">"), 35u);
    // The longest bar is the first group's.
    EXPECT_LT(html.find("width=\"480\""), html.find("data-group=\"qaaxz\""));
}

struct LanguageCase {
    std::string name;
    ReportLanguage language;
    // Fragments of the page, each of which must occur somewhere in it, in no set order.
    std::vector<std::string> texts;
};

class HtmlReportLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(HtmlReportLanguageTest, SpeaksTheLanguageGiven) {
    // The only word makes up the whole run, so its share is 3 of 3, or 100.00. The pages are asked
    // for below because the texts include the heading of their column.
    const auto details = DetailsOf({{"a.html", Times("garden", 3)}});
    RunReport report = ReportOf(*details, kPerPage);
    report.language = GetParam().language;
    const std::string html = HtmlReport(report, testing::Cp1252());
    for (const std::string& text : GetParam().texts) {
        // The fragment is printed on failure, and the loop goes on, so one run names all that are
        // missing.
        EXPECT_NE(html.find(text), std::string::npos) << text;
    }
}

// The share is shown with a comma in Russian, but its data-value keeps the point in both
// languages: the sort script reads it with parseFloat, which stops at a comma and would take 33,33
// for 33.
INSTANTIATE_TEST_SUITE_P(
    Languages, HtmlReportLanguageTest,
    ::testing::Values(LanguageCase{"English",
                                   ReportLanguage::English,
                                   {"<html lang=\"en\">", "<h1>Word frequencies</h1>",
                                    "<dt>Pages read</dt><dd>1</dd>", ">Group</th>",
                                    ">Where it occurs</th>",
                                    "<td class=\"number\" data-value=\"100.00\">100.00</td>"}},
                      LanguageCase{"Russian",
                                   ReportLanguage::Russian,
                                   {"<html lang=\"ru\">", "<h1>Частотность слов</h1>",
                                    "<dt>Прочитано страниц</dt><dd>1</dd>", ">Группа</th>",
                                    ">Где встречается</th>",
                                    "<td class=\"number\" data-value=\"100.00\">100,00</td>"}}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return param.param.name; });

TEST(HtmlReportTest, AnEmptyRunSaysSoAndDrawsNoChart) {
    // Two words that occur once each: the page was read and has words, yet no group comes of it.
    const auto details = DetailsOf({{"a.html", {"garden", "seeds"}}});
    RunReport report = ReportOf(*details);
    report.pagesPassedOver = 2;
    const std::string html = HtmlReport(report, testing::Cp1252());
    EXPECT_EQ(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<table"), std::string::npos);
    EXPECT_NE(html.find("No group of words occurs three times or more."), std::string::npos);
    // The totals are still written when there is nothing to chart or to list.
    EXPECT_NE(html.find("<dt>Pages passed over</dt><dd>2</dd>"), std::string::npos);
}

TEST(HtmlReportTest, AddsTheExtraTablesAsSortableSections) {
    const auto details = DetailsOf({{"a.html", Times("garden", 3)}});
    RunReport report = ReportOf(*details);
    // The title and the text cell both hold markup characters, and the columns are one of each
    // kind, text and numeric.
    report.extraTables = {{"Phrases <2>", {{"phrase", false}, {"count", true}}, {{"a & b", "7"}}}};
    const std::string html = HtmlReport(report, testing::Cp1252());
    EXPECT_NE(html.find("<section class=\"extra\" id=\"extra-1\">\n<h2>Phrases &lt;2&gt;</h2>"),
              std::string::npos);
    EXPECT_NE(html.find("data-sort=\"text\">phrase</th>"), std::string::npos);
    // The text cell gets a <bdi>, while the numeric one gets the data-value that the script sorts
    // by.
    EXPECT_NE(html.find("<tr><td><bdi>a &amp; b</bdi></td><td class=\"number\" "
                        "data-value=\"7\">7</td></tr>"),
              std::string::npos);
    // After the groups.
    EXPECT_LT(html.find("id=\"groups\""), html.find("id=\"extra-1\""));
}

}  // namespace
}  // namespace lexoscope::formats
