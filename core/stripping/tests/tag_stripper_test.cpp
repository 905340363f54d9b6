/*
 * Runs small pages, given as lines, through the tag stripper and compares the fragments that come
 * out, in order and already cleaned. The first suites check the text that RemoveTags cuts from
 * tags, meta values, images and skipped blocks. The numbered cases check the line reported for
 * each fragment and that this walk yields the same text as RemoveTags. The last suite calls every
 * kind of walk on one page and checks that all agree on the text and on whether the main content
 * was found.
 */
#include "core/stripping/tag_stripper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/error.h"
#include "testing/temp_dir.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using Lines = std::vector<std::string>;

// One page and the fragments expected from it. The name ends up in the test's name, so it must be
// unique within its suite and hold letters and digits only.
struct StripCase {
    const char* name;
    // Lines come without line ends. Where a line breaks matters: a description closed on the next
    // line yields nothing, and a block left open makes the walk skip to a later line.
    Lines page;
    // Whether the value of a keywords meta tag counts as text. For "Top <meta ... content="a, b">
    // Bottom" true gives only "a b", as the value takes the place of the whole line; false cuts
    // the tag out and gives "Top" and "Bottom".
    bool keywords;
    // Fragments are cleaned and those of one character are dropped, so "<p>a</p><p>bc</p>" leaves
    // "bc". In LessWithoutGreaterSkipsToItsLine the '<' of "a < b" has no partner, so the walk
    // goes on at "c > d <i>ef</i>"; "c > d" holds a '>' and is cleaned to nothing, and only "ef"
    // remains.
    Lines fragments;
};

// The name alone is enough to find the case; the fragments themselves are printed by the failed
// comparison.
void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.name;
}

class RemoveTagsTest : public ::testing::TestWithParam<StripCase> {};

// Comparing the full list catches extra fragments and a wrong order as well as missing ones. Order
// is not always that of the page: an alt text comes before the other text of its line, as
// AltComesFirst shows.
TEST_P(RemoveTagsTest, AppendsTheFragmentsOfThePage) {
    FragmentList fragments;
    RemoveTags(GetParam().page, GetParam().keywords, fragments);
    EXPECT_EQ(fragments.Lines(), GetParam().fragments);
}

// Used with keywords on and off, so the two expected lists differ only by "red green". The link
// line yields nothing in either, and the paragraph is cut at its inner tags into "First", "bold"
// and "line".
const Lines kExamplePage = {
    R"(<title>My Page</title>)",
    R"(<meta name="description" content="A small test page">)",
    R"(<meta name="keywords" content="red, green">)",
    R"(<link rel="stylesheet" href="s.css">)",
    R"(<h1>Hello, world!</h1>)",
    R"(<p>First <b>bold</b> line.</p>)",
    R"(<img src="a.png" alt="Red car"> after image)",
};

// ---- The worked example ----
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, RemoveTagsTest,
    ::testing::Values(StripCase{"KeywordsOn",
                                kExamplePage,
                                true,
                                {"My Page", "A small test page", "red green", "Hello world",
                                 "First", "bold", "line", "Red car", "after image"}},
                      StripCase{"KeywordsOff",
                                kExamplePage,
                                false,
                                {"My Page", "A small test page", "Hello world", "First", "bold",
                                 "line", "Red car", "after image"}},
                      StripCase{"StyleBlock",
                                {"<style>", "body { color: red }", "</style>", "<p>Visible</p>"},
                                false,
                                {"Visible"}},
                      StripCase{"ScriptBlock",
                                {"<script>", "var x = 1;", "foo();</script><p>Tail text</p>"},
                                false,
                                {"foo ;", "Tail text"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- Lines and meta tags ----
INSTANTIATE_TEST_SUITE_P(
    MetaAndLinks, RemoveTagsTest,
    ::testing::Values(
        StripCase{"EmptyPage", {}, false, {}},
        StripCase{"BlankLines", {"", "   ", "\t"}, false, {}},
        StripCase{"LinkLineYieldsNothing", {"Some text <LINK rel=x> more"}, false, {}},
        StripCase{"DescriptionTakesTheWholeLine",
                  {R"(<title>Home</title><meta name="description" content="Site">)"},
                  false,
                  {"Site"}},
        StripCase{"DescriptionBlanksAroundEquals",
                  {R"(<meta name="description" content = "Site">)"},
                  false,
                  {}},
        StripCase{
            "DescriptionSingleQuotes", {"<meta name='description' content='Site'>"}, false, {}},
        StripCase{"DescriptionClosedOnNextLine",
                  {R"(<meta name="description" content="Site)", R"(words" > Next <b>x</b>)"},
                  false,
                  {}},
        StripCase{"KeywordsOffAreCutOut",
                  {R"(Top <meta name="keywords" content="a, b"> Bottom)"},
                  false,
                  {"Top", "Bottom"}},
        StripCase{"KeywordsOnTakeOnlyTheValue",
                  {R"(Top <meta name="keywords" content="a, b"> Bottom)"},
                  true,
                  {"a b"}},
        StripCase{"ContentValueWithoutClosingQuote",
                  {R"(<meta name="description" content="never closed)"},
                  false,
                  {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- Images ----
INSTANTIATE_TEST_SUITE_P(
    Images, RemoveTagsTest,
    ::testing::Values(StripCase{"AltInsideAnotherWord",
                                {R"(<img src="salt.png" alt="x"> pic)"},
                                false,
                                {"ng", "pic"}},
                      StripCase{"NoAlt", {R"(<img src="a.png"> caption)"}, false, {"caption"}},
                      StripCase{"AltComesFirst",
                                {R"(Before <img src="a.png" alt="Red car"> after)"},
                                false,
                                {"Red car", "Before", "after"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- Blocks: style, script, open tags, braces ----
INSTANTIATE_TEST_SUITE_P(
    Blocks, RemoveTagsTest,
    ::testing::Values(
        StripCase{"ScriptOnOneLine", {"Before <script>run()</script> after"}, false, {}},
        StripCase{"StyleOnOneLine", {"<style>p{margin:0}</style>text"}, false, {"text"}},
        StripCase{"TextBeforeStyleIsLost", {"Intro <style>", "p { x: y }", "</style>"}, false, {}},
        StripCase{
            "StyleClosedAndReopened", {"</style><style>", "color: red;"}, false, {"color red;"}},
        StripCase{"StyleNeverClosed", {"<style>", "a{}", "b: c"}, false, {"b c"}},
        StripCase{"BraceBlock",
                  {"<p>Price {", "still inside", "end } here</p>", "Next"},
                  false,
                  {"Next"}},
        StripCase{"BraceNeverClosed", {"a {", "b", "last words"}, false, {"last words"}},
        StripCase{"GreaterWithoutLess", {"a > b"}, false, {}},
        StripCase{"OneCharacterFragmentsDropped", {"<p>a</p><p>bc</p>"}, false, {"bc"}},
        StripCase{"TagLeftOpenLosesTheTextBeforeIt",
                  {"Lead <a", "href=\"x\">Link text</a> tail", "Next line"},
                  false,
                  {"tail", "Next line"}},  // the tag's tail holds '>': dropped
        StripCase{"TagLeftOpenClosingLineWithoutTagIsATail",
                  {"<span", "class=x>Kept words", "More"},
                  false,
                  {"More"}},
        StripCase{"TagLeftOpenUntilTheLastLine", {"<b", "x", "still text"}, false, {"still text"}},
        StripCase{"LessWithoutGreaterSkipsToItsLine",
                  {"a < b", "skipped", "c > d <i>ef</i>"},
                  false,
                  {"ef"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- A block opened on the last line ends the walk ----
INSTANTIATE_TEST_SUITE_P(
    LastLine, RemoveTagsTest,
    ::testing::Values(StripCase{"StyleOnLastLine",
                                {"First", R"(Two <img src="b.png" alt="Blue sky"> <style>)"},
                                false,
                                {"First", "Blue sky"}},
                      StripCase{"BraceOnLastLine", {"<b>Beta</b> gamma {"}, false, {"Beta"}},
                      StripCase{"OpenTagOnLastLine", {"Total: 5 < 6"}, false, {}},
                      StripCase{"ScriptOnLastLine", {"ab <script>"}, false, {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// RemoveTags does not clear the list it is given, so one list can gather the text of several
// pages. A caller who wants a single page has to pass an empty one.
TEST(RemoveTags, AppendsAfterWhatTheBufferHolds) {
    FragmentList fragments;
    fragments.AppendLines({"earlier page"});
    RemoveTags(Lines{"<p>Second page</p>"}, false, fragments);
    EXPECT_EQ(fragments.Lines(), (Lines{"earlier page", "Second page"}));
}

// A page is taken whole or not at all. When RemoveTags throws, the list is as it was, so a caller
// who catches the error can go on with the next page without removing leftovers.
TEST(RemoveTags, ALineTooLongAppendsNothingOfThePage) {
    PageLines page(testing::Cp1251());
    // The good line comes first on purpose: it would yield "fine words", so a walk that appended
    // as it went would leave a fragment behind before reaching the long line.
    page.AppendLines({"<p>fine words</p>", std::string(70000, 'x')});
    FragmentList fragments;
    EXPECT_THROW(RemoveTags(page, {}, fragments), Error);
    EXPECT_EQ(fragments.Count(), 0u);
}

// ---- The line each fragment is cut from ----

using NumberedFragments = std::vector<std::pair<std::size_t, std::string>>;

struct NumberedCase {
    const char* name;
    Lines page;
    NumberedFragments fragments;
};

void PrintTo(const NumberedCase& c, std::ostream* out) {
    *out << c.name;
}

class NumberedFragmentTest : public ::testing::TestWithParam<NumberedCase> {};

// Checks the numbers against the case and then the text against RemoveTags, so that the two walks
// cannot drift apart.
TEST_P(NumberedFragmentTest, NamesTheLineOfEachFragment) {
    PageLines page(testing::Cp1252());
    page.AppendLines(GetParam().page);
    NumberedFragments numbered;
    // The text is copied into the pair, so the list does not depend on the block after the
    // callback returns.
    ForEachNumberedFragment(page, {.keywords = true}, [&](const html::TextBlock& block) {
        numbered.emplace_back(block.line, block.text);
    });
    EXPECT_EQ(numbered, GetParam().fragments);
    // The same fragments as the walk without numbers.
    FragmentList fragments;
    RemoveTags(page, {.keywords = true}, fragments);
    // Must stop the test, not just report: the loop below indexes both lists and would read past
    // the end of the shorter one.
    ASSERT_EQ(fragments.Count(), numbered.size());
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        EXPECT_EQ(fragments.Lines()[i], numbered[i].second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedFragmentTest,
    ::testing::Values(NumberedCase{"SeveralOnALine",
                                   {"<title>Hi there</title>", "", "<p>First <b>bold</b>",
                                    "line.</p>"},
                                   {{1, "Hi there"}, {3, "First"}, {3, "bold"}, {4, "line"}}},
                      NumberedCase{"MetaAndImageLines",
                                   {"<head>", R"(<meta name="description" content="Small page">)",
                                    R"(<img src="a.png" alt="Red car"> after)"},
                                   {{2, "Small page"}, {3, "Red car"}, {3, "after"}}},
                      // After a skip the text comes from the line where the skip stopped.
                      NumberedCase{"ScriptBlock",
                                   {"<script>", "var x = 1;", "foo();</script><p>Tail text</p>"},
                                   {{3, "foo ;"}, {3, "Tail text"}}},
                      NumberedCase{"TagOpenOverTwoLines",
                                   {"<p>Text", R"(<a href="x")", R"(title="y">Link</a> end)"},
                                   {{1, "Text"}, {3, "end"}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- What of the page the walks read ----

// A page of links alone shows no main content: asked for, it is not found
// and the whole text is read. The code-page reading always reads the whole
// page.
constexpr const char* kLinksOnly =
    "<html><body><nav><ul><li><a href=a>Home page</a></li><li><a href=b>About us</a></li></ul>"
    "</nav></body></html>";

// One way of reading the page together with what is asked of it. The page is the same in every
// case, so only these settings can change the outcome.
struct ChoiceCase {
    const char* name;
    // Chooses how the page is loaded: as a Unicode file from disk, or as lines in the code page.
    bool unicode;
    html::TextChoice choice;
    // The value that each walk has to return. It is also true when no main content was asked for,
    // so false means asked for and not found.
    bool found;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class TextChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// The fragments must be "Home page" and "About us" in every case, even where the walk returns
// false: a missing main content changes the return value, not the text.
TEST_P(TextChoiceTest, EveryWalkTellsWhetherTheMainContentWasFound) {
    const ChoiceCase& c = GetParam();
    // Only the Unicode case writes a file here, because LoadUnicodePageFile takes a path.
    const testing::TempDir folder;
    PageLines page(testing::Cp1252());
    if (c.unicode) {
        page.LoadUnicodePageFile(folder.Write("page.html", kLinksOnly));
    } else {
        page.AppendLines({kLinksOnly});
    }
    // Filled by the first walk and checked against the literal text, then used as the reference
    // for the lists built by RemoveTags. The views are copied into strings as they arrive.
    Lines walked;
    EXPECT_EQ(
        ForEachFragment(page, c.choice, [&](std::string_view text) { walked.emplace_back(text); }),
        c.found);
    EXPECT_EQ(walked, (Lines{"Home page", "About us"}));
    // The two walks with more detail are called for their return value alone, hence the empty
    // callbacks.
    EXPECT_EQ(ForEachNumberedFragment(page, c.choice, [](const html::TextBlock&) {}), c.found);
    EXPECT_EQ(ForEachFragmentWithField(page, c.choice, [](std::string_view, PageField) {}),
              c.found);
    FragmentList fragments;
    EXPECT_EQ(RemoveTags(page, c.choice, fragments), c.found);
    EXPECT_EQ(fragments.Lines(), walked);
    // A second list, since RemoveTags appends and the first already holds the page.
    FragmentList withFields;
    std::vector<PageField> fields;
    EXPECT_EQ(RemoveTags(page, c.choice, withFields, fields), c.found);
    EXPECT_EQ(withFields.Lines(), walked);
}

// The second and fourth cases ask for the same thing and differ only in how the page was loaded,
// which is what turns the result from true to false.
INSTANTIATE_TEST_SUITE_P(
    Readings, TextChoiceTest,
    ::testing::Values(ChoiceCase{"CodePageWholePage", false, {}, true},
                      ChoiceCase{"CodePageIgnoresMainContent", false, {.mainContent = true}, true},
                      ChoiceCase{"UnicodeWholePage", true, {}, true},
                      ChoiceCase{"UnicodeMainContentNotFound", true, {.mainContent = true}, false}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace lexoscope
