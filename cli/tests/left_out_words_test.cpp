// --drop-repeated and --stopwords as a user types them.
#include "cli/tests/cli_fixture.h"

namespace {

class LeftOutWordsCliTest : public CliTest {
  protected:
    // Three pages sharing a menu and a footer.
    std::vector<std::string> WriteSite() const {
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
    EXPECT_EQ(
        plain.out,
        "Gardens=9\nTomatoes=4\nRoses=4\nCompost=4\nHome=3\nCopyright=3\nContact=3\nClub=3\n");
    EXPECT_EQ(plain.err, "");

    std::vector<std::string> dropping = args;
    dropping.push_back("--drop-repeated");
    const Result one = Run(dropping);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "Tomatoes=4\nRoses=4\nCompost=4\ngardens=3\n");
    EXPECT_EQ(one.err,
              "lexoscope-cli: left out 4 fragments found on at least 50% of the pages: "
              "12 occurrences, 18 words\n");

    dropping[2] = "3";
    dropping.push_back("-q");
    const Result three = Run(dropping);
    EXPECT_EQ(three.out, one.out) << "1 and 3 threads";
    EXPECT_EQ(three.err, "") << "-q says nothing";
}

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
    EXPECT_EQ(Run({"--checked", "--stopwords", "auto", "de.html", "none.html"}).out,
              "Garten=6\nunser=3\nDiese=3\n");
}

}  // namespace
