/*
 * Checks which blocks of a page ForEachMainContentBlock hands over and what it returns, on pages
 * put together from a few small builders. The table cases run a page through MainContentOf, which
 * copies the blocks out of the callback, and search the joined text for phrases that must or must
 * not be there. The tests after the table set the result against ForEachTextBlock on the same
 * page, with the same keywords choice for both. The last ones read very deep and very long pages
 * and check the switch between the whole text and the main content.
 */
#include "core/html/main_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope::html {
namespace {

// Body text long enough to read as such: a sentence about the word, said
// twice.
std::string Prose(const std::string& word) {
    // The result opens with the phrase the cases search for, such as "The fern grows". For "fern"
    // it has 200 characters, far below the 4,096 at which a block is cut, so one paragraph stays
    // one block.
    const std::string sentence = "The " + word + " grows slowly in the shade of old trees, " +
                                 "and gardeners prize the " + word + " for its quiet colour. ";
    return sentence + sentence;
}

std::string Paragraph(const std::string& word) {
    return "<p>" + Prose(word) + "</p>";
}

// Numbers the links from 0: Links(3, "Weather") holds Weather 0, Weather 1 and Weather 2. Each
// list item is a block of its own in the plain reading, which the block counts in the last test
// rest on.
std::string Links(int count, const std::string& word) {
    std::string links = "<ul>";
    for (int i = 0; i < count; ++i) {
        links += "<li><a href=\"/" + std::to_string(i) + "\">" + word + " " + std::to_string(i) +
                 "</a></li>";
    }
    return links + "</ul>";
}

// The outcome of one reading. found is the call's return value. texts keeps the borders between
// blocks, for tests that count or compare them, while joined is one string for phrase searches.
struct Kept {
    bool found = false;
    std::vector<TextBlock> blocks;
    std::vector<std::string> texts;
    std::string joined;
};

Kept MainContentOf(std::string_view page, bool keywords = false) {
    Kept kept;
    std::vector<std::string> texts;
    kept.found = ForEachMainContentBlock(page, keywords, [&](const TextBlock& block) {
        // The text is copied because it may be a view of a buffer that is cleared after the
        // callback, as BlockWriter does in Flush.
        kept.texts.emplace_back(block.text);
        // The line break keeps a phrase from matching across two blocks: "Our" and "shop" in
        // separate blocks do not pass for "Our shop".
        kept.joined += std::string(block.text) + "\n";
    });
    return kept;
}

// One page and the phrases to look for. Both lists are matched as substrings, case included, so
// "Section" in left rules out Section 0 to Section 5 at once, and a phrase in left must not occur
// inside wanted text.
struct ContentCase {
    std::string what;
    std::string page;
    std::vector<std::string> kept;  // texts the main content holds
    std::vector<std::string> left;  // texts it must not hold
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a case.
// Only the first 200 bytes of the page are shown, to keep the output readable.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.what << ": " << lexoscope::testing::Printable(c.page.substr(0, 200));
}

class MainContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(MainContentTest, KeepsTheContentAndLeavesOutTheFurniture) {
    const ContentCase& c = GetParam();
    const Kept kept = MainContentOf(c.page);
    // Needed beside the phrase checks: a page judged to have no main content hands over its whole
    // text, so the phrases in kept would be found there too.
    EXPECT_TRUE(kept.found);
    for (const std::string& text : c.kept) {
        EXPECT_NE(kept.joined.find(text), std::string::npos) << "lost: " << text << "\n"
                                                             << kept.joined;
    }
    for (const std::string& text : c.left) {
        EXPECT_EQ(kept.joined.find(text), std::string::npos) << "kept: " << text << "\n"
                                                             << kept.joined;
    }
}

const std::string kNav = "<nav>" + Links(6, "Section") + "</nav>";

// Several cases pull in opposite directions, so a rule changed to suit one can break another. A
// block named sidebar is left out, but a wrapper with sidebar in its class stays because the
// article is inside it. One aside holds the article, the next only links. A form around the whole
// page is read, a reply form inside it is not. In the last case the paragraphs have no spaces, so
// counting words at spaces would find one word in each.
INSTANTIATE_TEST_SUITE_P(
    Pages, MainContentTest,
    ::testing::Values(
        ContentCase{"the semantic elements",
                    "<title>Ferns</title><header><a href=/>Gardening Weekly</a>" + kNav +
                        "</header><main><h1>Ferns at home</h1>" + Paragraph("fern") +
                        Paragraph("frond") + "</main><aside><h2>Popular</h2>" +
                        Paragraph("cactus") + "</aside><footer><p>Imprint and privacy " +
                        "statement of the gardening weekly</p></footer>",
                    {"Ferns", "Ferns at home", "The fern grows", "The frond grows"},
                    {"Gardening Weekly", "Section 1", "Popular", "cactus", "Imprint"}},
        ContentCase{"furniture named by classes, ids and roles",
                    "<div id=page><div class=site-navigation>" + Links(5, "Topic") +
                        "</div><div class=post-body>" + Paragraph("moss") + Paragraph("lichen") +
                        "<div class=share-buttons><span>Share on the networks of your choice "
                        "today</span></div></div><div id=sidebar>" +
                        Paragraph("orchid") +
                        "</div><div class=cookie-notice><p>We use cookies to make this site " +
                        "better for everyone who visits it</p></div><div id=comments>" +
                        Paragraph("visitor") + "</div><div role=contentinfo>" +
                        Paragraph("company") + "</div></div>",
                    {"The moss grows", "The lichen grows"},
                    {"Topic", "Share on", "orchid", "cookies", "visitor", "company"}},
        ContentCase{"a wrapper named like furniture that holds the article",
                    "<div class=content-sidebar-wrap><div class=entry>" + Paragraph("tulip") +
                        Paragraph("crocus") + "</div><div class=sidebar>" + Links(4, "Archive") +
                        "</div></div>",
                    {"The tulip grows", "The crocus grows"},
                    {"Archive"}},
        ContentCase{"an aside that holds the article is no sidebar",
                    kNav + "<aside class=direct-content><h1>Oaks</h1>" + Paragraph("oak") +
                        Paragraph("acorn") + "</aside><aside>" + Links(3, "Weather") + "</aside>",
                    {"Oaks", "The oak grows", "The acorn grows"},
                    {"Section", "Weather"}},
        ContentCase{"a page that is one form keeps its content; a form inside is left out",
                    "<form id=aspnetForm>" + kNav + "<div id=main>" + Paragraph("birch") +
                        Paragraph("alder") +
                        "<form class=reply><label>Your name</label>"
                        "<textarea>Write what you think of this article here</textarea>"
                        "</form></div></form>",
                    {"The birch grows", "The alder grows"},
                    {"Your name", "Write what"}},
        ContentCase{"link lists and link-dense blocks inside the article",
                    "<article><h1>Roses</h1>" + Paragraph("rose") +
                        "<p>Read also <a href=/a>the long story of our roses in winter</a></p>" +
                        Links(5, "Rose sort") + Paragraph("petal") +
                        "<p>Our <a href=/s>shop</a> sells these roses and many more that "
                        "flower in summer.</p></article>",
                    {"Roses", "The rose grows", "The petal grows", "Our shop sells"},
                    {"the long story", "Rose sort"}},
        ContentCase{"a byline and a date before the text, a related heading after it",
                    "<article><h1>Lilies</h1><p class=byline>By Ann Gardener</p>"
                    "<p>12 May 2024</p>" +
                        Paragraph("lily") + "<ul><li>water weekly</li><li>no frost</li></ul>" +
                        Paragraph("bulb") + "<h2>Related articles</h2><p>More</p></article>",
                    {"Lilies", "The lily grows", "water weekly", "no frost", "The bulb grows"},
                    {"Ann Gardener", "12 May 2024", "Related articles", "More"}},
        ContentCase{
            "a short article that ends in a caption, a list and a table",
            "<header><a href=/>Garden Pages</a>" + kNav +
                "</header><main><article><h1>Garlic</h1><p class=byline>By Ann, 12 "
                "October</p>" +
                Paragraph("clove") +
                "<figure><img alt=\"Cloves in a row\"><figcaption>Cloves, pointed end "
                "up.</figcaption></figure><h2>Spacing</h2><ul><li>15 cm between "
                "cloves</li><li>30 cm between rows</li></ul><table><tr><th>Variety<th>"
                "Weeks<tr><td>Hardneck<td>8</table><div class=share><a href=#>Share</a> "
                "<a href=#>Tweet</a></div></article><section class=comments><h3>2 "
                "comments</h3><p>Great tips, thanks!</p></section></main>",
            {"Garlic", "The clove grows", "pointed end up", "Spacing", "30 cm between", "Hardneck"},
            {"Garden Pages", "By Ann", "Share", "Tweet", "comments", "Great tips"}},
        ContentCase{"the lead and the ingredients beside the steps",
                    "<div class=recipe><div class=lead>" + Paragraph("basil") +
                        "</div><div class=ingredients><ul><li>2 eggs</li><li>100 g flour</li>"
                        "<li>a pinch of salt</li></ul></div><div class=steps>" +
                        Paragraph("dough") + Paragraph("oven") + Paragraph("plate") +
                        "</div></div>" + Links(10, "Recipe"),
                    {"The basil grows", "100 g flour", "The dough grows", "The plate grows"},
                    {"Recipe 1"}},
        ContentCase{"the title is kept, the description is not",
                    "<title>Hedges</title><meta name=description content=\"All about "
                    "hedges\"><div>" +
                        Paragraph("hedge") + Paragraph("yew") + "</div>",
                    {"Hedges", "The hedge grows", "The yew grows"},
                    {"All about hedges"}},
        ContentCase{
            "text in the scripts written without spaces",
            "<nav>" + Links(8, "目录") +
                "</nav><div class=article>"
                "<p>庭の植物は毎日少しずつ育ちます。春には花が咲き、夏には緑の葉が茂ります。</p>"
                "<p>秋になると葉の色が変わり、冬には静かに休みます。</p></div>",
            {"庭の植物は", "秋になると"},
            {"目录"}}));

// Nothing on these pages reads as main content: their whole text is kept,
// as the plain reading hands it over, and they say so.
TEST(MainContentTest, APageWithNoMainContentKeepsItsWholeText) {
    // The first two pages give no blocks at all, so the expected list is empty and only the return
    // value tells the outcome. The last one shows that long prose is not enough by itself: its
    // only paragraph stands in a footer.
    const std::vector<std::string> pages = {
        "",
        "<html><body></body></html>",
        "<title>Links</title>" + Links(200, "Link"),
        kNav + "<footer><p>Imprint</p></footer>",
        "<p>Short.</p><p>Also short.</p><div>Tiny</div>",
        "<footer>" + Paragraph("ivy") + "</footer>" + kNav,
    };
    for (const std::string& page : pages) {
        std::vector<std::string> whole;
        ForEachTextBlock(page, true,
                         [&](const TextBlock& block) { whole.emplace_back(block.text); });
        const Kept kept = MainContentOf(page, true);
        EXPECT_FALSE(kept.found) << page.substr(0, 80);
        EXPECT_EQ(kept.texts, whole) << page.substr(0, 80);
    }
}

// The main content is a choice among the blocks the plain reading hands
// over: the same texts, fields and lines, in the same order.
TEST(MainContentTest, HandsOverThePlainReadingsBlocksInOrder) {
    const std::string page = "<title>Moss</title>\n<meta name=keywords content=\"moss, green\">\n" +
                             kNav + "\n<article>\n<h1>Moss</h1>\n<p>" + Prose("moss") + "\n" +
                             Prose("spore") + "</p>\n<img alt=\"a mossy stone\">\n" +
                             Paragraph("stone") + "\n</article>\n<footer>Imprint</footer>";
    struct Seen {
        std::string text;
        PageField field;
        std::size_t line;
        std::vector<std::size_t> nextLines;
        bool operator==(const Seen&) const = default;
    };
    // Makes a callback that records blocks in the given vector. It holds a reference, so the
    // vector must outlive it. Both readings use the same maker and are therefore recorded alike.
    const auto seen = [](std::vector<Seen>& into) {
        return [&into](const TextBlock& block) {
            Seen s{std::string(block.text), block.field, block.line, {}};
            for (const TextBlock::LineStart& start : block.nextLines) {
                s.nextLines.push_back(start.line);
            }
            into.push_back(s);
        };
    };
    std::vector<Seen> whole;
    std::vector<Seen> main;
    ForEachTextBlock(page, true, seen(whole));
    ASSERT_TRUE(ForEachMainContentBlock(page, true, seen(main)));
    // Without this, a reading that leaves nothing out would pass the comparison below.
    ASSERT_LT(main.size(), whole.size());
    // The index only moves forward, so the blocks must turn up in the same order, and it steps
    // past each match, so two equal blocks need two partners. Against A, B, C the list A, C
    // passes, while C, A runs off the end looking for A.
    std::size_t at = 0;
    for (const Seen& block : main) {
        while (at < whole.size() && !(whole[at] == block)) {
            ++at;
        }
        ASSERT_LT(at, whole.size()) << "not among the plain reading's blocks: " << block.text;
        ++at;
    }
    EXPECT_EQ(main.front().field, PageField::Title);
    EXPECT_EQ(main[1].field, PageField::Keywords) << "keywords asked for are kept";
    const auto paragraph = std::find_if(main.begin(), main.end(), [](const Seen& s) {
        return s.text.starts_with("The moss grows");
    });
    // Has to end the test on failure, since the next lines dereference the iterator.
    ASSERT_NE(paragraph, main.end());
    EXPECT_EQ(paragraph->line, 6u);
    EXPECT_EQ(paragraph->nextLines, std::vector<std::size_t>{7u});
}

// Pages built to cost: deep nesting and endless link lists read in time
// and memory about their size, and still find the article.
TEST(MainContentTest, HostilePagesStillFindTheArticle) {
    // None of the 100,000 elements is closed, so all of them are still open when the page ends,
    // with the two paragraphs at the bottom.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<div>";
    }
    deep += Paragraph("root") + Paragraph("branch");
    Kept kept = MainContentOf(deep);
    EXPECT_TRUE(kept.found);
    EXPECT_NE(kept.joined.find("The branch grows"), std::string::npos);

    // There are 40,000 links around two paragraphs. Each paragraph fits in one block, so exactly 2
    // blocks are expected, and a single link let through would change the count.
    const std::string links = Links(20000, "Link") + "<article>" + Paragraph("leaf") +
                              Paragraph("stem") + "</article>" + Links(20000, "More");
    kept = MainContentOf(links);
    EXPECT_TRUE(kept.found);
    EXPECT_EQ(kept.texts.size(), 2u);
}

TEST(MainContentTest, TheChoiceAsksForTheWholeTextOrTheMainContent) {
    const std::string page = kNav + "<main>" + Paragraph("pine") + Paragraph("cone") + "</main>";
    std::size_t whole = 0;
    std::size_t main = 0;
    EXPECT_TRUE(ForEachChosenBlock(page, {.keywords = false, .mainContent = false},
                                   [&](const TextBlock&) { ++whole; }));
    EXPECT_TRUE(ForEachChosenBlock(page, {.keywords = false, .mainContent = true},
                                   [&](const TextBlock&) { ++main; }));
    // Six navigation links and two paragraphs make 8 blocks, and the main content is the two
    // paragraphs alone.
    EXPECT_EQ(whole, 8u);
    EXPECT_EQ(main, 2u);
    // When the main content is asked for, the return value says whether there was one, and
    // navigation alone has none.
    EXPECT_FALSE(ForEachChosenBlock(kNav, {.keywords = false, .mainContent = true},
                                    [](const TextBlock&) {}));
}

}  // namespace
}  // namespace lexoscope::html
