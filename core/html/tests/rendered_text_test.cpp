/*
 * Pins down the blocks ForEachTextBlock makes of a page: their field, text, order, first line and
 * size. The table cases flatten the blocks into one string through BlocksOf and compare it as a
 * whole, so a block that is extra, missing, merged or split fails just like a wrong word. The
 * tests after the tables check what that string does not show, namely line numbers and the cutting
 * of long text, and then read pages that are huge or break off in the middle of markup.
 */
#include "core/html/rendered_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope::html {
namespace {

// The blocks of a page as "field:text", joined by " | ".
std::string BlocksOf(std::string_view page, bool keywords = false) {
    std::string out;
    ForEachTextBlock(page, keywords, [&](const TextBlock& block) {
        // The separator goes in front of each block but the first, so a page without blocks gives
        // an empty string.
        if (!out.empty()) {
            out += " | ";
        }
        // The enum value is the index into the names, so the table must keep the order of
        // PageField.
        out += kPageFieldNames[static_cast<std::size_t>(block.field)];
        out += ':';
        // The text goes in unescaped, so a case is clearest when its page text does not hold the
        // separator itself.
        out += block.text;
    });
    return out;
}

// One page and the complete string expected from BlocksOf, with the field names and the order of
// the blocks included.
struct PageCase {
    std::string what;
    std::string page;
    std::string blocks;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.what << ": " << lexoscope::testing::Printable(c.page);
}

// Holds no state and only ties the four tables below to one test body. GoogleTest tells the tables
// apart by their first argument, so a further table needs a new name there.
class RenderedTextTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(RenderedTextTest, GivesTheBlocksABrowserShows) {
    // Keywords are not asked for here, so a page in the tables that has them expects none in its
    // result.
    EXPECT_EQ(BlocksOf(GetParam().page), GetParam().blocks);
}

// What the line rules of the old reading lost or mangled.
INSTANTIATE_TEST_SUITE_P(
    WhatTheLineRulesLost, RenderedTextTest,
    ::testing::Values(
        PageCase{"a minified page",
                 "<html><head><link rel=stylesheet href=a.css><title>Tea</title><script>var "
                 "a=\"<p>no</p>\";</script></head><body><nav><a href=/>Home</a></nav><p>Green "
                 "tea</p></body></html>",
                 "title:Tea | body:Home | body:Green tea"},
        PageCase{"a fragment naming HTTP", "<p>The HTTP protocol</p>", "body:The HTTP protocol"},
        PageCase{"a brace in code", "<pre>int main() {\n  return 0;\n}</pre><p>after</p>",
                 "body:int main() { | body:return 0; | body:} | body:after"},
        PageCase{"comments over lines and holding tags",
                 "<p>one<!-- <b>two</b>\nthree -->four</p><p>five<!--->six<!-->seven</p>",
                 "body:onefour | body:fivesixseven"},
        PageCase{"an attribute value holding '>'", "<p title=\"a > b\">text</p>", "body:text"},
        PageCase{"a tag over lines", "<div\nclass=\"note\"\nid=x>inside</div>", "body:inside"},
        PageCase{"entities", "<p>autentificaci&oacute;n caf&eacute; &lt;tag&gt; &amp;c</p>",
                 "body:autentificaci\u00F3n caf\u00E9 <tag> &c"},
        PageCase{"inline elements join, blocks and br break",
                 "<p><b>W</b>onderful <i>wor</i>ds<br>next<div>block</div>tail</p>",
                 "body:Wonderful words | body:next | body:block | body:tail"},
        PageCase{"the description once, not its copies",
                 "<meta property=\"og:description\" content=\"og copy\"><meta "
                 "name=\"twitter:description\" content=\"tw copy\"><meta NAME=\"Description\" "
                 "content=\" The  page \"><meta name=description content=second><p>body</p>",
                 "description:The page | body:body"},
        PageCase{"keywords only when asked", "<meta name=keywords content=\"a, b\"><p>x</p>",
                 "body:x"}));

// What a browser does not show.
INSTANTIATE_TEST_SUITE_P(
    HiddenContent, RenderedTextTest,
    ::testing::Values(
        PageCase{"the hidden attribute and inline styles",
                 "<p>a</p><div hidden><p>b</p></div><div style=\"display: none\"><span>c</span>"
                 "</div><span STYLE=\"Visibility:Hidden !important\">d</span><div "
                 "style=\"display:none;display:block\">e</div><p>f</p>",
                 "body:a | body:e | body:f"},
        PageCase{"elements whose content never shows",
                 "<template><p>a</p></template><noscript><p>b</p></noscript><style>p{}</style>"
                 "<script>c()</script><iframe>d</iframe><canvas>e</canvas><p>f</p>",
                 "body:f"},
        PageCase{"a hidden paragraph ends where a block starts", "<p hidden>secret<div>shown</div>",
                 "body:shown"},
        PageCase{"a closed details shows its summary",
                 "<details><summary>Sum</summary><p>more</p></details><details "
                 "open><summary>S2</summary>open text</details><dialog>no</dialog><details>"
                 "<summary>first</summary><summary>second</summary></details>",
                 "body:Sum | body:S2 | body:open text | body:first"},
        PageCase{"images in hidden content keep their alt text out",
                 "<div hidden><img alt=\"secret picture\"></div><img alt=\" A  cat \">",
                 "alt:A cat"},
        PageCase{"script data escapes",
                 "<script><!--<script></script>x=1--></script><p>after</p>"
                 "<script>a='</scriptx>'</script><p>end</p>",
                 "body:after | body:end"},
        PageCase{"SVG shows only its text",
                 "<svg><title>icon</title><desc>d</desc><text>Label <![CDATA[data]]></text>"
                 "<path d=\"M0\"/></svg><p>after</p><![CDATA[html bogus]]>",
                 "body:Label data | body:after"},
        PageCase{"a paragraph start leaves SVG", "<svg><g><p>out</p></g></svg>", "body:out"},
        PageCase{"each SVG text is a line",
                 "<p>a<svg><text>one two</text><text>three</text></svg>b",
                 "body:a | body:one two | body:three | body:b"},
        PageCase{
            "visibility undone inside, content-visibility",
            "<div style=\"visibility:hidden\">no <span style=\"visibility: visible\">yes</span>"
            "<img alt=nopic></div><p style=\"content-visibility:hidden\">skipped</p>",
            "body:yes"}));

// An inline style's display decides where the text breaks.
INSTANTIATE_TEST_SUITE_P(
    Display, RenderedTextTest,
    ::testing::Values(
        PageCase{"a block span", "<p>in<span style=\"display:block\">block</span>side</p>",
                 "body:in | body:block | body:side"},
        PageCase{"inline list items",
                 "<ul><li style=\"display:inline\">Home</li> <li style=\"display: inline-block\">"
                 "About</li></ul>",
                 "body:Home About"},
        PageCase{"a stray end tag breaks nothing", "<p>foo</div>bar</span>baz</p>",
                 "body:foobarbaz"},
        PageCase{"a stray </p> is an empty paragraph", "<div>foo</p>bar</div>",
                 "body:foo | body:bar"}));

// The fields and the tree: titles, headings, lists, tables, forms.
INSTANTIATE_TEST_SUITE_P(
    FieldsAndStructure, RenderedTextTest,
    ::testing::Values(
        PageCase{
            "fields",
            "<title>The &amp; title</title><h1>Head <b>one</b></h1><h3>three<h4>four</h4>"
            "<p>text <img alt=pic> more</p><title>second title</title>",
            "title:The & title | headings:Head one | headings:three | headings:four | alt:pic | "
            "body:text more"},
        PageCase{"lists and tables",
                 "<ul><li>one<li>two<ul><li>inner</ul><li>three</ul><table><tr><td>c1<td>c2<tr>"
                 "<td>c3</table>",
                 "body:one | body:two | body:inner | body:three | body:c1 | body:c2 | body:c3"},
        PageCase{"textarea and form text",
                 "<form><label>Name <input name=n></label><textarea>typed\n text</textarea>"
                 "<button>Send</button></form>",
                 "body:Name | body:typed | body:text | body:Send"},
        PageCase{"markup that is text", "<p>a < b, 1 <2 </> c <? pi ?>d</p>",
                 "body:a < b, 1 <2 c d"},
        PageCase{"markup cut off by the end", "<p>text <b", "body:text"},
        PageCase{"an end tag with no element", "</div></span><p>x</p></b></p>y", "body:x | body:y"},
        PageCase{"a formatting element closed out of order",
                 "<b><p hidden>no</b>still hidden</p><p>yes</p>", "body:yes"}));

TEST(RenderedTextTest, KeepsTheKeywordsWhenAsked) {
    // The first keywords element counts and the second, with c, adds nothing. The paragraph is
    // never closed, and its text still comes out when the page ends.
    EXPECT_EQ(
        BlocksOf("<meta name=keywords content=\"a, b\"><meta name=keywords content=c><p>x", true),
        "keywords:a, b | body:x");
}

TEST(RenderedTextTest, GivesEachBlockTheLineItStartsOn) {
    std::vector<std::size_t> lines;
    ForEachTextBlock("<title>\nT</title>\n<p>\n\none</p><p>two\n<img alt=a>\nthree</p>", false,
                     [&](const TextBlock& block) { lines.push_back(block.line); });
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 5, 6, 5}));
}

TEST(RenderedTextTest, CutsALongBlockAtASpace) {
    std::string page = "<p>";
    for (int i = 0; i < 2000; ++i) {
        page += "w\u00E9rd ";  // four characters and a space
    }
    std::vector<std::string> blocks;
    ForEachTextBlock(page, false, [&](const TextBlock& block) { blocks.emplace_back(block.text); });
    // A word and its space take 5 characters, so 819 words fill 4,094 characters without the last
    // space, and one more word would pass 4,096. The 2,000 words therefore split into 819, 819 and
    // 362.
    ASSERT_EQ(blocks.size(), 3u);
    std::string joined;
    for (const std::string& block : blocks) {
        // The limit is in characters but size() is in bytes. No character here takes more than two
        // bytes, hence the factor.
        EXPECT_LE(block.size(), kMaxBlockCharacters * 2);
        // The last five bytes are one whole word, as its accented letter takes two, so no cut fell
        // inside a word or left a space behind.
        EXPECT_EQ(block.substr(block.size() - 5), "w\u00E9rd");
        joined += joined.empty() ? block : " " + block;
    }
    // Joining the blocks with single spaces gives back the page's text after its opening tag, so
    // nothing but the space at each cut and at the end was dropped.
    EXPECT_EQ(joined + " ", page.substr(3));
}

// Nesting far deeper than a browser keeps, and a page ending in the middle
// of every kind of markup.
TEST(RenderedTextTest, ReadsHostilePages) {
    const int depth = 100000;
    std::string nested;
    for (int i = 0; i < depth; ++i) {
        nested += "<div><span>";
    }
    nested += "deep words";
    EXPECT_EQ(BlocksOf(nested), "body:deep words");
    std::string closed = nested;
    for (int i = 0; i < depth; ++i) {
        // The end tag for b matches no open element and has to be passed over each time, without
        // closing the span or div around it. Only then are all elements closed at the end, and
        // "after" becomes a block of its own.
        closed += "</b></span></div>";
    }
    EXPECT_EQ(BlocksOf(closed + "after"), "body:deep words | body:after");
    // The ends of these pages are only required not to throw, as each stops inside a tag, a
    // comment, a character reference or an element that is never closed.
    for (const std::string_view cut :
         {"<", "</", "<!", "<!--", "<!-- x", "<p a", "<p a=", "<p a=\"x", "<p a='", "<script>x",
          "<title>t", "&", "&#", "&#x", "&amp", "<svg><![CDATA[x", "<plaintext>p<b>"}) {
        EXPECT_NO_THROW(BlocksOf(std::string("<p>ok</p>") + std::string(cut))) << cut;
    }
    // After plaintext all that follows is text, so the b tag is kept as written.
    EXPECT_EQ(BlocksOf("<p>ok</p><plaintext>p<b>"), "body:ok | body:p<b>");
}

// Long text with no markup, one endless word, an unclosed title: each is cut
// into blocks of 4,096 characters in one pass over it.
TEST(RenderedTextTest, CutsHugeTextsIntoBlocks) {
    // This is 8,388,608 bytes, or 2,048 full blocks of 4,096. All the text is ASCII, so bytes and
    // characters are the same number below.
    const std::size_t size = std::size_t{8} << 20;
    std::string prose;
    while (prose.size() < size) {
        prose += "word ";
    }
    const std::string word(size, 'w');
    for (const std::string& page : {prose, word, "<title>" + prose, "<p title=x>" + word}) {
        std::size_t characters = 0;
        std::size_t blocks = 0;
        ForEachTextBlock(page, false, [&](const TextBlock& block) {
            // A failed ASSERT leaves only this callback, not the test, so the reading goes on with
            // the next block.
            ASSERT_LE(block.text.size(), kMaxBlockCharacters);
            ASSERT_FALSE(block.text.empty());
            characters += block.text.size();
            ++blocks;
        });
        EXPECT_GE(blocks, size / kMaxBlockCharacters);
        // A cut at a space drops that space, and adding the number of blocks makes up for it. The
        // bare word has no space to lose and must reach the full size, while the other three pages
        // have to reach four fifths of it.
        EXPECT_GE(characters + blocks, page == word ? size : size - size / 5);
    }
}

}  // namespace
}  // namespace lexoscope::html
