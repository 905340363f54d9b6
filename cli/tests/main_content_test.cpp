// --main-content: the Unicode reading of each page's main content, the line
// on the pages where none was found, and the options it goes with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// An article in <main> between a menu and a footer; "tomatoes" four times,
// "ripe tomatoes" three.
const char* const kArticlePage =
    "<!DOCTYPE html>\n"
    "<html><head><meta charset=\"utf-8\"><title>Tomato growing guide</title></head><body>\n"
    "<header><nav><ul><li><a href=\"/\">Home</a></li>"
    "<li><a href=\"/shop\">Shop catalogue</a></li>"
    "<li><a href=\"/contact\">Contact</a></li></ul></nav></header>\n"
    "<main><article><h1>Growing tomatoes at home</h1>\n"
    "<p>Ripe tomatoes need sunshine, warm soil and steady watering through the summer. "
    "Plant the seedlings deep, so that roots grow along the buried stem.</p>\n"
    "<p>Pinch out the side shoots every week and tie the main stem to a cane. "
    "Ripe tomatoes come away from the vine with a gentle twist.</p>\n"
    "<p>Feed the plants once the first flowers open; ripe tomatoes that dry out "
    "and then get soaked tend to split.</p>\n"
    "</article></main>\n"
    "<footer><p>Copyright Stillbrook gardens. Newsletter subscription.</p></footer>\n"
    "</body></html>\n";

// Links alone: no main content, the whole text is counted.
const char* const kLinksPage =
    "<html><head><title>Site map</title></head><body>\n"
    "<nav><ul><li><a href=\"/a\">Tomatoes</a></li><li><a href=\"/b\">Peppers</a></li>"
    "<li><a href=\"/c\">Tomatoes again</a></li><li><a href=\"/d\">Tomatoes last</a></li>"
    "</ul></nav>\n"
    "</body></html>\n";

// Sets up a mix of pages for the tests of several FILEs. Some tests write their own pages instead,
// where each page must have main content or each must lack it.
class CliMainContentTest : public CliTest {
  protected:
    // Three pages without main content, one with.
    std::vector<std::string> WritePages() const {
        // The names matter to the callers, which pass them to Run as literals. The article is
        // b.html, neither first nor last, so a run over all four meets pages without main content
        // on both sides of it.
        return {Write("a.html", kLinksPage), Write("b.html", kArticlePage),
                Write("c.html", kLinksPage), Write("d.html", kLinksPage)};
    }
};

// A page of links has no main content and is counted whole, so at each stage its output must equal
// that of --unicode. The stderr of the two runs is not compared, since --main-content adds its
// line about the page there.
TEST_F(CliMainContentTest, ReadsPagesAsTheUnicodeReadingDoes) {
    Write("links.html", kLinksPage);
    // A line the code-page reading stops at.
    Write("long.html", "<p>" + std::string(70000, 'x') + " tomatoes</p>\n");
    for (const char* stage : {"text", "fragments", "words", "table"}) {
        SCOPED_TRACE(stage);
        const Result unicode = Run({"--unicode", "--stage", stage, "links.html"});
        const Result mainContent = Run({"--main-content", "--stage", stage, "links.html"});
        ASSERT_EQ(mainContent.status, 0) << mainContent.err;
        EXPECT_EQ(mainContent.out, unicode.out);
    }
    const Result longLine = Run({"--main-content", "--stage", "text", "long.html"});
    EXPECT_EQ(longLine.status, 0) << longLine.err;
    // The word stands after 70000 letters on the same line, so it can be in the output only if the
    // reading went on past them.
    EXPECT_NE(longLine.out.find("tomatoes"), std::string::npos);
}

TEST_F(CliMainContentTest, TellsOnHowManyPagesNoMainContentWasFound) {
    const std::vector<std::string> pages = WritePages();
    // Both forms are spelled out because the noun changes with the number: "1 page", but "3
    // pages".
    const std::string one = "lexoscope-cli: no main content found on 1 page, counted whole\n";
    const std::string three = "lexoscope-cli: no main content found on 3 pages, counted whole\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Of the four pages a, c and d lack main content, hence three. With --context the number must
    // still be 3 and not 6, though the pages are read twice. The line is expected with
    // --main-content only, and --quiet or -q silences it.
    const std::vector<Case> cases = {
        {{"--main-content", "a.html"}, one},
        {{"--main-content", "--stage", "text", "a.html"}, one},
        {{"--main-content", "--checked", "a.html", "b.html", "c.html", "d.html"}, three},
        {{"--main-content", "--by-field", "a.html"}, one},
        // The context reads the pages again, counting nothing.
        {{"--main-content", "--checked", "--context", "tomatoes", "a.html", "b.html", "c.html",
          "d.html"},
         three},
        {{"--main-content", "--checked", "--quiet", "a.html", "b.html", "c.html", "d.html"}, ""},
        {{"--main-content", "-q", "a.html"}, ""},
        {{"--unicode", "--checked", "a.html", "b.html", "c.html", "d.html"}, ""},
        {{"--checked", "a.html", "b.html", "c.html", "d.html"}, ""},
    };
    for (const Case& c : cases) {
        // The trace names the arguments of the failing case. The checks below are EXPECTs, so one
        // failure does not keep the later cases from running.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(CliMainContentTest, OneThreadOrTwoGiveTheSameOutput) {
    WritePages();
    // The empty set is the plain table. With --drop-repeated=50 the links go, being on 3 of 4
    // pages (75%), and the article stays, being on 1 of 4 (25%), so the threads have to agree on
    // shares taken over all the pages.
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{},
                                               {"--stage", "text"},
                                               {"--per-page"},
                                               {"--by-field", "--phrases", "2"},
                                               {"--drop-repeated=50"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> args = {"--main-content", "--checked"};
        args.insert(args.end(), options.begin(), options.end());
        // --threads goes last so that its value is the final element: the second run replaces just
        // args.back() and otherwise has the same command line.
        args.insert(args.end(), {"a.html", "b.html", "c.html", "d.html", "--threads"});
        args.push_back("1");
        const Result single = Run(args);
        args.back() = "2";
        const Result two = Run(args);
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(two.status, 0);
        EXPECT_EQ(two.out, single.out);
        // stderr is compared too, as the number of pages without main content is gathered from all
        // the threads.
        EXPECT_EQ(two.err, single.err);
    }
}

// A broad check that no combination is refused: it asks for exit 0, a silent stderr and some
// output, not for particular contents. Each set is run on one page and, with --checked, on four.
TEST_F(CliMainContentTest, GoesWithTheOtherOptions) {
    WritePages();
    const std::vector<std::vector<std::string>> cases = {
        {"--drop-repeated"},
        {"--drop-repeated=30", "--by-field"},
        {"--by-field"},
        {"--phrases", "2"},
        {"--phrases", "3", "--by-field", "--format", "json"},
        {"--per-page"},
        {"--context", "tomatoes"},
        {"--context", "tomatoes", "--format", "json", "--width", "10"},
        {"--format", "text"},
        {"--format", "tsv"},
        {"--format", "csv"},
        {"--format", "json"},
        {"--format", "html"},
        {"--stage", "text"},
        {"--stage", "fragments"},
        {"--stage", "words"},
        {"--threads", "3"},
        {"--keywords", "--unicode"},
    };
    for (const bool checked : {false, true}) {
        for (const std::vector<std::string>& options : cases) {
            // The sets with --drop-repeated are run with --checked only. Just the first option is
            // looked at, so a new set has to begin with --drop-repeated to be passed over here, as
            // the one with --by-field does.
            if (!checked && options.front().starts_with("--drop-repeated")) {
                continue;
            }
            SCOPED_TRACE(testing::PrintToString(options) + (checked ? " --checked" : ""));
            std::vector<std::string> args = {"--main-content", "--quiet"};
            args.insert(args.end(), options.begin(), options.end());
            if (checked) {
                args.insert(args.end(), {"--checked", "a.html", "b.html", "c.html", "d.html"});
            } else {
                // The single page is the one with an article, so there is main content to show at
                // every stage.
                args.push_back("b.html");
            }
            const Result result = Run(args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            // This holds with --drop-repeated=30 as well: the links are on 75% of the pages and
            // go, but the article is on 25%, below the share, and is still there to count.
            EXPECT_FALSE(result.out.empty());
        }
    }
}

// What is kept: the article and the title, not the menu or the footer.
TEST_F(CliMainContentTest, KeepsTheArticleAndTheTitleOnly) {
    Write("b.html", kArticlePage);
    Write("e.html", kArticlePage);
    // The last set reads two copies of the article with two threads. Both have main content, so
    // stderr has to stay empty without --quiet.
    const std::vector<std::vector<std::string>> cases = {
        {"--stage", "text", "b.html"},
        {"--stage", "words", "b.html"},
        {"--stage", "text", "--checked", "--threads", "2", "b.html", "e.html"},
    };
    for (const std::vector<std::string>& options : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> args = {"--main-content"};
        args.insert(args.end(), options.begin(), options.end());
        const Result result = Run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // The search heeds case: "Tomato" with a capital is in the title only, as the article
        // writes "tomatoes". "guide" is from the title too, and the other three come from one
        // paragraph each, so a lost paragraph shows.
        for (const char* kept : {"Tomato", "guide", "seedlings", "twist", "split"}) {
            EXPECT_NE(result.out.find(kept), std::string::npos) << kept;
        }
        // Two words from the menu and two from the footer, none of which occurs in the article or
        // the title.
        for (const char* left : {"catalogue", "Contact", "Copyright", "Newsletter"}) {
            EXPECT_EQ(result.out.find(left), std::string::npos) << left;
        }
    }
}

}  // namespace
