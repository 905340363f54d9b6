/*
 * Checks how RobotsRules reads a robots.txt for one crawler and then answers questions about
 * paths, delays and sitemaps. Parse takes the text and the crawler's name together, so the choice
 * of group is made once and Allows needs the path alone. Most of the checks are RobotsCase rows,
 * run through one test body and grouped into the RFC's examples, percent-encoding, rule matching
 * and the reading of lines. The tests after them cover the size limit, patterns that are costly to
 * match, the two ready-made rule sets, crawl delays and sitemap lines.
 */
#include "fetch/robots_txt.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace lexoscope::fetch {
namespace {

// The RFC's own example file (section 5.1).
constexpr const char* kRfcExample =
    "User-Agent: *\n"
    "Disallow: *.gif$\n"
    "Disallow: /example/\n"
    "Allow: /publications/\n"
    "\n"
    "User-Agent: foobot\n"
    "Disallow:/\n"
    "Allow:/example/page.html\n"
    "Allow:/example/allowed.gif\n"
    "\n"
    "User-Agent: barbot\n"
    "User-Agent: bazbot\n"
    "Disallow: /example/page.html\n"
    "\n"
    "User-Agent: quxbot\n"
    "\n"
    "EOF\n";

// Its example of the longest match (section 5.2).
constexpr const char* kLongestMatch =
    "User-Agent: foobot\n"
    "Allow: /example/page/\n"
    "Disallow: /example/page/disallowed.gif\n";

// Two groups for one agent are one (section 2.2.1).
constexpr const char* kMerged =
    "user-agent: ExampleBot\n"
    "disallow: /foo\n"
    "disallow: /bar\n"
    "\n"
    "user-agent: ExampleBot\n"
    "disallow: /baz\n";

// One question to one file: may this agent fetch this path? The path carries its query, which
// patterns see too: "*.gif$" forbids "/a.gif" but not "/a.gif?x". It may be escaped or raw, since
// "%62%61%7a" and "baz" count as the same, whereas "%2F" stays distinct from "/".
struct RobotsCase {
    std::string robots;
    std::string agent;
    std::string path;
    bool allowed;
};

// Puts the agent, the path and the whole file into the failure message, as many rows share a file
// and differ in the other two. It has to stay in the namespace of RobotsCase for GoogleTest to
// find it.
void PrintTo(const RobotsCase& c, std::ostream* out) {
    *out << c.agent << " " << lexoscope::testing::Printable(c.path) << " in "
         << lexoscope::testing::Printable(c.robots);
}

class RobotsAllowsTest : public ::testing::TestWithParam<RobotsCase> {};

TEST_P(RobotsAllowsTest, DecidesAsTheRfcSays) {
    const RobotsCase& c = GetParam();
    EXPECT_EQ(RobotsRules::Parse(c.robots, c.agent).Allows(c.path), c.allowed);
}

// A crawler with a group of its own gets nothing from the "*" group: foobot may not fetch
// "/publications/", though "*" allows it, and quxbot, whose group has no rules, may fetch
// everything. For foobot "/example/page.html" (18 characters) outweighs "Disallow: /" (1). Agent
// names compare without case, and two agent lines in a row share the rules below them, as with
// barbot and bazbot.
INSTANTIATE_TEST_SUITE_P(
    RfcExamples, RobotsAllowsTest,
    ::testing::Values(RobotsCase{kRfcExample, "foobot", "/example/page.html", true},
                      RobotsCase{kRfcExample, "foobot", "/example/allowed.gif", true},
                      RobotsCase{kRfcExample, "foobot", "/example/other.html", false},
                      RobotsCase{kRfcExample, "foobot", "/", false},
                      RobotsCase{kRfcExample, "FooBot", "/publications/", false},
                      RobotsCase{kRfcExample, "barbot", "/example/page.html", false},
                      RobotsCase{kRfcExample, "bazbot", "/example/page.html", false},
                      RobotsCase{kRfcExample, "bazbot", "/example/other.html", true},
                      RobotsCase{kRfcExample, "barbot", "/a.gif", true},
                      RobotsCase{kRfcExample, "quxbot", "/example/page.html", true},
                      RobotsCase{kRfcExample, "quxbot", "/a.gif", true},
                      RobotsCase{kRfcExample, "otherbot", "/a.gif", false},
                      RobotsCase{kRfcExample, "otherbot", "/a.gif?x", true},
                      RobotsCase{kRfcExample, "otherbot", "/example/", false},
                      RobotsCase{kRfcExample, "otherbot", "/publications/x", true},
                      RobotsCase{kRfcExample, "otherbot", "/", true},
                      RobotsCase{kLongestMatch, "foobot", "/example/page/", true},
                      RobotsCase{kLongestMatch, "foobot", "/example/page/x.html", true},
                      RobotsCase{kLongestMatch, "foobot", "/example/page/disallowed.gif", false},
                      RobotsCase{kMerged, "ExampleBot", "/foo", false},
                      RobotsCase{kMerged, "examplebot", "/bar/x", false},
                      RobotsCase{kMerged, "ExampleBot", "/baz", false},
                      RobotsCase{kMerged, "ExampleBot", "/qux", true}));

// Section 2.2.2's table: the path in robots.txt and the URL's path match
// with their escapes in one form; section 2.2.3's: a "*" or "$" meant
// literally is written escaped.
INSTANTIATE_TEST_SUITE_P(
    PercentEncoding, RobotsAllowsTest,
    ::testing::Values(
        RobotsCase{"User-agent: *\nDisallow: /foo/bar?baz=quz\n", "a", "/foo/bar?baz=quz", false},
        RobotsCase{"User-agent: *\nDisallow: /foo/bar/\xE3\x83\x84\n", "a", "/foo/bar/%E3%83%84",
                   false},
        RobotsCase{"User-agent: *\nDisallow: /foo/bar/\xE3\x83\x84\n", "a", "/foo/bar/\xE3\x83\x84",
                   false},
        RobotsCase{"User-agent: *\nDisallow: /foo/bar/%E3%83%84\n", "a", "/foo/bar/%e3%83%84",
                   false},
        RobotsCase{"User-agent: *\nDisallow: /foo/bar/%62%61%7A\n", "a", "/foo/bar/baz", false},
        RobotsCase{"User-agent: *\nDisallow: /foo/bar/baz\n", "a", "/foo/bar/%62%61%7a", false},
        RobotsCase{"User-agent: *\nDisallow: /a%2Fb\n", "a", "/a/b", true},
        RobotsCase{"User-agent: *\nDisallow: /path/file-with-a-%2A.html\n", "a",
                   "/path/file-with-a-*.html", false},
        RobotsCase{"User-agent: *\nDisallow: /path/file-with-a-%2A.html\n", "a",
                   "/path/file-with-a-x.html", true},
        RobotsCase{"User-agent: *\nDisallow: /path/foo-%24\n", "a", "/path/foo-$", false},
        RobotsCase{"User-agent: *\nDisallow: /path/foo-$\n", "a", "/path/foo-$", true},
        RobotsCase{"User-agent: *\nDisallow: /path/foo-$\n", "a", "/path/foo-", false}));

// Wildcards and anchors, ties, empty rules, what every file allows.
INSTANTIATE_TEST_SUITE_P(
    Rules, RobotsAllowsTest,
    ::testing::Values(RobotsCase{"User-agent: *\nDisallow: /a*c\n", "a", "/abbbc", false},
                      RobotsCase{"User-agent: *\nDisallow: /a*c\n", "a", "/abbbcd", false},
                      RobotsCase{"User-agent: *\nDisallow: /a*c$\n", "a", "/abbbcd", true},
                      RobotsCase{"User-agent: *\nDisallow: /a*c$\n", "a", "/acbc", false},
                      RobotsCase{"User-agent: *\nDisallow: /a$b\n", "a", "/a$b", false},
                      RobotsCase{"User-agent: *\nDisallow: /*.php$\n", "a", "/x.php?y", true},
                      RobotsCase{"User-agent: *\nDisallow: /*\n", "a", "/", false},
                      RobotsCase{"User-agent: *\nDisallow: /$\n", "a", "/", false},
                      RobotsCase{"User-agent: *\nDisallow: /$\n", "a", "/a", true},
                      RobotsCase{"User-agent: *\nDisallow: /\nAllow: /\n", "a", "/x", true},
                      RobotsCase{"User-agent: *\nAllow: /a\nDisallow: /a\n", "a", "/a", true},
                      RobotsCase{"User-agent: *\nAllow: /ab\nDisallow: /*b\n", "a", "/ab", true},
                      RobotsCase{"User-agent: *\nAllow: /a\nDisallow: /*b\n", "a", "/ab", false},
                      RobotsCase{"User-agent: *\nAllow: /a$\nDisallow: /a\n", "a", "/ab", false},
                      RobotsCase{"User-agent: *\nDisallow:\n", "a", "/x", true},
                      RobotsCase{"User-agent: *\nDisallow: private\n", "a", "/private/x", false},
                      RobotsCase{"User-agent: *\nDisallow: /\n", "a", "/robots.txt", true},
                      RobotsCase{"Disallow: /\nUser-agent: *\nAllow: /x\n", "a", "/y", true},
                      RobotsCase{"User-agent: other\nDisallow: /\n", "a", "/y", true},
                      RobotsCase{"", "a", "/y", true}));

// How the file is read: agents, field names, line ends, comments, the BOM.
INSTANTIATE_TEST_SUITE_P(
    Reading, RobotsAllowsTest,
    ::testing::Values(
        RobotsCase{"User-agent: Lexoscope/1.0\nDisallow: /x\n", "Lexoscope", "/x", false},
        RobotsCase{"User-agent: lexoscope-bot\nDisallow: /x\n", "Lexoscope", "/x", true},
        RobotsCase{"User-agent: Lexo\nDisallow: /x\n", "Lexoscope", "/x", true},
        RobotsCase{"User-agent: *\nDisallow: /\n\nUser-agent: Lexoscope\nDisallow: /x\n",
                   "Lexoscope", "/y", true},
        RobotsCase{"User-agent: Lexoscope\nUser-agent: *\nDisallow: /x\n", "Lexoscope", "/x",
                   false},
        RobotsCase{"USER-AGENT : *\r\nDISALLOW\t:\t/x  \r\n", "a", "/x", false},
        RobotsCase{"User-agent: *\rDisallow: /x\r", "a", "/x", false},
        RobotsCase{"\xEF\xBB\xBFUser-agent: *\nDisallow: /x\n", "a", "/x", false},
        RobotsCase{"User-agent: * # all\nDisallow: /x # not x\n", "a", "/x", false},
        RobotsCase{"User-agent: * # all\nDisallow: /x # not x\n", "a", "/y", true},
        RobotsCase{"User-agent: *\n# Disallow: /x\nDisallow /y\nDisallow: /z\n", "a", "/x", true},
        RobotsCase{"User-agent: *\n# Disallow: /x\nDisallow /y\nDisallow: /z\n", "a", "/y", true},
        RobotsCase{"User-agent: *\nFoo: bar\nDisallow: /z\n", "a", "/z", false},
        RobotsCase{"User-agent: *\nSitemap: /s.xml\nDisallow: /z\n", "a", "/z", false}));

// The padding alone is as long as the limit, so the "/late" line starts past it however short the
// opening lines are. Blank lines are used because they add no rules of their own. The "/early"
// check shows that a file over the limit is cut, not rejected as a whole.
TEST(RobotsRules, ReadsOnlyTheFirstPartOfAHugeFile) {
    std::string robots = "User-agent: *\nDisallow: /early\n";
    robots.append(kMaxRobotsSize, '\n');
    robots += "Disallow: /late\n";
    const RobotsRules rules = RobotsRules::Parse(robots, "a");
    EXPECT_FALSE(rules.Allows("/early"));
    EXPECT_TRUE(rules.Allows("/late"));
}

// Many stars against a long path that almost matches: the matcher never
// goes back, so this ends at once.
TEST(RobotsRules, ManyStarsAgainstALongPath) {
    // Builds "/" followed by 2000 times "*a", 4001 characters in all. A matcher that tried every
    // way to share out the letters among the stars would not finish in any useful time.
    std::string pattern = "/";
    for (int i = 0; i < 2000; ++i) {
        pattern += "*a";
    }
    // Three endings, for the different ways a pattern can finish: a plain "b" that may be followed
    // by more, an anchor straight after the last "a", and a last star before an anchored "b".
    const std::string robots = "User-agent: *\nDisallow: " + pattern + "b\nDisallow: " + pattern +
                               "$\nDisallow: " + pattern + "*b$\n";
    const RobotsRules rules = RobotsRules::Parse(robots, "a");
    // No rule matches: two of them need a "b", and the anchored one needs the path to end in "a".
    // The mismatch shows only at the last character, the costliest place for it.
    EXPECT_TRUE(rules.Allows("/" + std::string(8000, 'a') + "c"));
    // Forbidden by the first and third rules; the second fails because the path no longer ends in
    // "a".
    EXPECT_FALSE(rules.Allows("/" + std::string(8000, 'a') + "b"));
    // Only the rule ending in "$" matches. With 8000 letters for 2000 stars, the last "a" has to
    // be matched at the very end of the path, not at the first place it fits.
    EXPECT_FALSE(rules.Allows("/" + std::string(8000, 'a')));
}

// The ready-made sets need no file and no agent. Even the one that forbids everything lets
// "/robots.txt" through, just as a parsed "Disallow: /" does.
TEST(RobotsRules, AllowAllAndDisallowAll) {
    EXPECT_TRUE(RobotsRules::AllowAll().Allows("/x"));
    EXPECT_FALSE(RobotsRules::DisallowAll().Allows("/x"));
    EXPECT_FALSE(RobotsRules::DisallowAll().Allows("/"));
    EXPECT_TRUE(RobotsRules::DisallowAll().Allows("/robots.txt"));
}

// The delay is in seconds. An empty optional means the file gives this crawler no delay, which is
// not the same as a delay of zero.
struct DelayCase {
    std::string robots;
    std::optional<double> delay;
};

// From the chosen group only; a delay that is no number or below zero is
// none; a long one is cut to a minute.
TEST(RobotsRules, TakesTheCrawlDelayOfTheChosenGroup) {
    // The first usable value in the group wins: 10 stands before a later 3, but -1 is skipped and
    // the 4 after it taken. The whole value has to be a number, so "5s" gives none, and "inf" is
    // refused rather than cut to 60. A group of our own without a delay does not borrow the 7 from
    // "*".
    const DelayCase cases[] = {
        {"User-agent: *\nCrawl-delay: 2.5\n", 2.5},
        {"User-agent: *\ncrawl-delay:10\nCrawl-delay: 3\n", 10},
        {"User-agent: *\nCrawl-delay: -1\nCrawl-delay: 4\n", 4},
        {"User-agent: *\nCrawl-delay: soon\n", std::nullopt},
        {"User-agent: *\nCrawl-delay: 5s\n", std::nullopt},
        {"User-agent: *\nCrawl-delay: inf\n", std::nullopt},
        {"User-agent: *\nCrawl-delay: 3600\n", 60},
        {"User-agent: *\nCrawl-delay: 7\nUser-agent: Lexoscope\nCrawl-delay: 1\n", 1},
        {"User-agent: *\nCrawl-delay: 7\nUser-agent: Lexoscope\nDisallow: /x\n", std::nullopt},
        {"User-agent: other\nCrawl-delay: 7\n", std::nullopt},
    };
    for (const DelayCase& c : cases) {
        // Exact comparison of doubles works here because 2.5 and the whole numbers have exact
        // binary forms; a value such as 0.1 would rest on how the text is converted.
        EXPECT_EQ(RobotsRules::Parse(c.robots, "Lexoscope").CrawlDelay(), c.delay)
            << lexoscope::testing::Printable(c.robots);
    }
}

// Sitemap lines belong to no group: b.xml.gz counts although it stands among the rules for another
// crawler, and a.xml although no agent line comes before it. The field name may be in any case
// with a space before the colon, a trailing comment is cut off, and a line with no value adds no
// entry.
TEST(RobotsRules, GathersEverySitemapLine) {
    const RobotsRules rules = RobotsRules::Parse(
        "Sitemap: https://example.com/a.xml\n"
        "User-agent: other\n"
        "sitemap:https://example.com/b.xml.gz # gzipped\n"
        "Disallow: /\n"
        "SITEMAP :   \n"
        "User-agent: *\n"
        "Sitemap: https://example.com/c.txt\n",
        "Lexoscope");
    // The order of the file is part of what is expected, as vectors compare element by element.
    EXPECT_EQ(rules.Sitemaps(),
              (std::vector<std::string>{"https://example.com/a.xml", "https://example.com/b.xml.gz",
                                        "https://example.com/c.txt"}));
}

}  // namespace
}  // namespace lexoscope::fetch
