// --drop-repeated and --stopwords as a user types them.
#include "cli/tests/cli_fixture.h"

namespace {

// Adds one small site to CliTest for the tests that count in it. Their expected tables and
// messages are worked out by hand from these pages, so changing a word in WriteSite changes the
// numbers in both tests that call it.
class LeftOutWordsCliTest : public CliTest {
  protected:
    // Three pages sharing a menu and a footer.
    std::vector<std::string> WriteSite() const {
        // The menu gives three fragments and the footer one, the same on each page. The paragraph
        // names the page's own topic, so it is found on one page of three. A page holds its topic
        // four times and Gardens three times: in the menu, the paragraph and the footer.
        std::vector<std::string> pages;
        for (const std::string topic : {"Tomatoes tomatoes", "Roses roses", "Compost compost"}) {
            std::string page = "<html lang=\"en\"><body>\n";
            page += "<ul><li>Home</li><li>Gardens</li><li>Contact</li></ul>\n<p>";
            page += topic;
            page += " and ";
            page += topic;
            page += " for the gardens</p>\n<p>Copyright Gardens Club</p>\n</body></html>\n";
            pages.push_back(topic.substr(0, 4) + ".html");
            Write(pages.back(), page);
        }
        return pages;
    }
};

TEST_F(LeftOutWordsCliTest, DropRepeatedLeavesOutTheMenuAndFooterAndSaysSo) {
    std::vector<std::string> args = {"--checked", "--threads", "1"};
    for (const std::string& page : WriteSite()) {
        args.push_back(page);
    }
    const Result plain = Run(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Gardens stands three times on each of three pages, hence 9. Rows with equal counts come in
    // reverse alphabetical order, and "and", "for" and "the" get no row although the pages hold
    // them.
    EXPECT_EQ(
        plain.out,
        "Gardens=9\nTomatoes=4\nRoses=4\nCompost=4\nHome=3\nCopyright=3\nContact=3\nClub=3\n");
    EXPECT_EQ(plain.err, "");

    std::vector<std::string> dropping = args;
    dropping.push_back("--drop-repeated");
    const Result one = Run(dropping);
    ASSERT_EQ(one.status, 0) << one.err;
    // The paragraphs stay, being on 1 page of 3, below the share of 50%. Only their "gardens" is
    // left to count, so the row falls from 9 to 3 and shows the lower-case spelling.
    EXPECT_EQ(one.out, "Tomatoes=4\nRoses=4\nCompost=4\ngardens=3\n");
    // Four fragments on three pages make 12 occurrences. Home, Gardens and Contact are one word
    // each and the footer is three, so 6 words a page and 18 in all.
    EXPECT_EQ(one.err,
              "lexoscope-cli: left out 4 fragments found on at least 50% of the pages: "
              "12 occurrences, 18 words\n");

    // Index 2 is the value of --threads, which holds only while --checked and --threads open the
    // list.
    dropping[2] = std::string("3");  // a literal here trips a false -Wrestrict of GCC 12
    dropping.push_back("-q");
    const Result three = Run(dropping);
    EXPECT_EQ(three.out, one.out) << "1 and 3 threads";
    EXPECT_EQ(three.err, "") << "-q says nothing";
}

TEST_F(LeftOutWordsCliTest, ByFieldLeavesTheFurnitureOutOfEveryField) {
    std::vector<std::string> args = {"--checked", "--threads", "2", "-q", "--by-field"};
    for (const std::string& page : WriteSite()) {
        args.push_back(page);
    }
    args.push_back("--drop-repeated");
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    // The total follows "=", then come six columns, one a field; what is left of these pages falls
    // wholly in the last.
    EXPECT_EQ(result.out,
              "Tomatoes=4\t0\t0\t0\t0\t0\t4\nRoses=4\t0\t0\t0\t0\t0\t4\n"
              "Compost=4\t0\t0\t0\t0\t0\t4\ngardens=3\t0\t0\t0\t0\t0\t3\n");
}

// Pages that share no fragment: at the whole share nothing is furniture, and
// the totals keep the short words as the run without the filter does.
TEST_F(LeftOutWordsCliTest, TotalsOfTheDetailsAreThoseOfTheRunWithoutTheFilter) {
    std::vector<std::string> args = {"--checked", "--threads", "1", "-q", "--format", "json"};
    for (const std::string topic : {"Tomatoes", "Roses", "Compost"}) {
        Write(topic + ".html", "<h1>" + topic + " of the club</h1>\n<p>" + topic + " and " + topic +
                                   " for a garden</p>\n");
        args.push_back(topic + ".html");
    }
    const Result plain = Run(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // 24 is eight words a page. The topic three times, "club" and "garden" make only five, so
    // short words count in this total.
    EXPECT_NE(plain.out.find("\"words\": 24,"), std::string::npos) << plain.out;
    args.push_back("--drop-repeated=100");
    const Result dropping = Run(args);
    ASSERT_EQ(dropping.status, 0) << dropping.err;
    EXPECT_EQ(dropping.out, plain.out);
}

struct SayingCase {
    std::string name;
    std::vector<std::string> fragments;  // on each of three pages
    std::string ignored;                 // the ignore list
    std::string said;
};

class LeftOutSayingTest : public LeftOutWordsCliTest,
                          public ::testing::WithParamInterface<SayingCase> {};

TEST_P(LeftOutSayingTest, CountsInTheRightNumber) {
    std::vector<std::string> args = {"--checked", "--drop-repeated"};
    // No argument names this file: the run has to find it by its name. The file is written for
    // each case, empty where nothing is to be ignored.
    Write("IgnoreList.txt", GetParam().ignored);
    for (const std::string topic : {"Tomatoes", "Roses", "Compost"}) {
        std::string page = "<p>" + topic + "</p>\n";
        for (const std::string& fragment : GetParam().fragments) {
            page += "<p>" + fragment + "</p>\n";
        }
        args.push_back(Write(topic + ".html", page));
    }
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "lexoscope-cli: left out " + GetParam().said + "\n");
}

// Each fragment is on all three pages, so occurrences are three times the fragments: "Home" and
// "Contact us" give 6, and (1 + 2) * 3 = 9 words, the short "us" included. A word on the ignore
// list still has its fragment counted, but adds 0 words.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOutSayingTest,
    ::testing::Values(
        SayingCase{"Nothing",
                   {},
                   "",
                   "0 fragments found on at least 50% of the pages: "
                   "0 occurrences, 0 words"},
        SayingCase{"OneFragment",
                   {"Home"},
                   "",
                   "1 fragment found on at least 50% of the pages: "
                   "3 occurrences, 3 words"},
        SayingCase{"OneIgnoredFragment",
                   {"Home"},
                   "Home\r\n",
                   "1 fragment found on at least 50% of the pages: 3 occurrences, 0 words"},
        SayingCase{"TwoFragments",
                   {"Home", "Contact us"},
                   "",
                   "2 fragments found on at least 50% of the pages: 6 occurrences, 9 words"}),
    [](const auto& test) { return test.param.name; });

TEST_F(LeftOutWordsCliTest, StopWordsByListAndByPageLanguage) {
    Write("de.html",
          "<html lang=\"de-AT\"><p>Diese Garten unser Garten diese Garten unser diese unser</p>");
    Write("none.html", "<html><p>Diese Garten unser Garten diese Garten unser diese unser</p>");
    const std::string all = "unser=3\nGarten=3\nDiese=3\n";
    EXPECT_EQ(Run({"de.html"}).out, all);
    EXPECT_EQ(Run({"--stopwords", "de", "de.html"}).out, "Garten=3\n");
    EXPECT_EQ(Run({"--stopwords=en,de", "none.html"}).out, "Garten=3\n");
    EXPECT_EQ(Run({"--stopwords", "auto", "de.html"}).out, "Garten=3\n");
    EXPECT_EQ(Run({"--stopwords", "auto", "none.html"}).out, all);
    // The language is taken page by page: de-AT selects the German list for the first page, while
    // the second names no language and keeps its words. Garten is therefore 3 + 3, the other two 3
    // each.
    EXPECT_EQ(Run({"--checked", "--stopwords", "auto", "de.html", "none.html"}).out,
              "Garten=6\nunser=3\nDiese=3\n");
}

}  // namespace
