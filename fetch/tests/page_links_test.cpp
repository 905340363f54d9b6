/*
 * Hands small HTML pages to ReadPageLinks and compares the links, the canonical URL and the two
 * robots flags with what is expected. The tables of PageCase rows all run through one
 * parameterized test body, which reads every page as if it came from the same address. Two
 * separate tests cover what a table row cannot show well: the limit on the number of links, and
 * the agreement between reading with a LinkCache and without one. The latter uses the uncached
 * result as its reference, so it checks that the two agree and not what each link should be.
 */
#include "fetch/page_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope::fetch {
namespace {

using Strings = std::vector<std::string>;

// The folder, the file name and the query all matter to the expected links: "a.html" replaces
// everything after "/dir/", while "#top" gives this address back with "?q=1" kept.
constexpr const char* kPageUrl = "https://example.com/dir/page.html?q=1";

// Rows fill the fields by position, so one that sets a flag has to spell out the canonical URL
// before it, if only as "". The defaults stand for a page that gives no directives.
struct PageCase {
    std::string page;
    Strings links;
    std::string canonical = {};
    bool noindex = false;
    bool nofollow = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase. Without it a failing row would be shown as raw bytes instead of its page.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.page);
}

class ReadPageLinksTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReadPageLinksTest, FindsWhatThePageSaysToACrawler) {
    const PageCase& c = GetParam();
    const std::optional<Url> pageUrl = ParseUrl(kPageUrl);
    // Stops the test here if the address does not parse, since the next line dereferences the
    // optional.
    ASSERT_TRUE(pageUrl.has_value());
    // The last argument is the crawler's own name, which a meta tag may address: the row with
    // name=lexoscope applies although its case differs, and the one with name=otherbot does not.
    const PageLinks found = ReadPageLinks(c.page, *pageUrl, "Lexoscope");
    Strings links;
    for (const Url& link : found.links) {
        links.push_back(link.Text());
    }
    // Comparing whole vectors checks order and repeats as well as content, so a second "a.html"
    // reached through "a.html#x" would fail the row. A nofollow page is expected to have no links
    // at all, while noindex alone leaves them in place.
    EXPECT_EQ(links, c.links);
    EXPECT_EQ(found.canonical, c.canonical);
    EXPECT_EQ(found.noindex, c.noindex);
    EXPECT_EQ(found.nofollow, c.nofollow);
}

// Links resolved, in page order, each once, http and https only.
INSTANTIATE_TEST_SUITE_P(
    Links, ReadPageLinksTest,
    ::testing::Values(
        PageCase{
            "<a href=a.html>1</a><A HREF='/b'>2</A><area href=\"//other.org/c\">"
            "<a href=a.html#x>again</a><a href=./a.html>and again</a>",
            {"https://example.com/dir/a.html", "https://example.com/b", "https://other.org/c"}},
        PageCase{"<a href=\"mailto:a@example.com\"></a><a href=\"javascript:void(0)\"></a>"
                 "<a href=\"ftp://example.com/f\"></a><a>no href</a><a href=\"#top\"></a>"
                 "<a href=\"http://example.com:80/x?a=%7e\"></a><img src=\"/img.png\">",
                 {"https://example.com/dir/page.html?q=1", "http://example.com/x?a=~"}},
        PageCase{"<a href=\"/a?x=1&amp;y=2\"></a><a href=\"/b?c&copy=1\"></a>",
                 {"https://example.com/a?x=1&y=2", "https://example.com/b?c&copy=1"}},
        // The first <base> holds for every link, those before it too.
        PageCase{"<a href=a></a><base href=\"/other/\"><base href=\"https://no.org/\">"
                 "<a href=b></a>",
                 {"https://example.com/other/a", "https://example.com/other/b"}},
        PageCase{"<base target=_blank><base href=\"http://cdn.example.org/x/\"><a href=b></a>",
                 {"http://cdn.example.org/x/b"}}));

// Script, style and the other raw-text elements are no markup; inside SVG
// they are.
INSTANTIATE_TEST_SUITE_P(
    Content, ReadPageLinksTest,
    ::testing::Values(
        PageCase{"<script>document.write('<a href=\"/s\">');</script><a href=/after></a>",
                 {"https://example.com/after"}},
        PageCase{"<style>a[href='<a href=/s>']{}</style><title><a href=/t></title>"
                 "<textarea><a href=/u></textarea><noscript><a href=/n></noscript>"
                 "<iframe><a href=/i></iframe><xmp><a href=/x></xmp><a href=/ok></a>",
                 {"https://example.com/ok"}},
        PageCase{"<svg><style><a href=/in-svg></a></style></svg><a href=/ok></a>",
                 {"https://example.com/in-svg", "https://example.com/ok"}},
        PageCase{"<a href=/a></a><plaintext><a href=/b></a>", {"https://example.com/a"}},
        PageCase{"<!-- <a href=/c> --><a href=/d></a>", {"https://example.com/d"}}));

// Canonical links and the robots meta tags.
INSTANTIATE_TEST_SUITE_P(
    Directives, ReadPageLinksTest,
    ::testing::Values(
        PageCase{"<link rel=\"Alternate CANONICAL\" href=\"../Main.html#top\">"
                 "<link rel=canonical href=/second>",
                 {},
                 "https://example.com/Main.html"},
        PageCase{"<link rel=canonicalx href=/a><link href=/b><link rel=canonical>", {}, ""},
        PageCase{"<meta name=robots content=\"noindex\"><a href=/a></a>",
                 {"https://example.com/a"},
                 "",
                 true},
        PageCase{"<meta name=\"ROBOTS\" content=\" NoFollow , noarchive\"><a href=/a></a>",
                 {},
                 "",
                 false,
                 true},
        PageCase{"<meta name=lexoscope content=none><a href=/a></a>", {}, "", true, true},
        PageCase{"<meta name=otherbot content=none><meta name=description content=noindex>"
                 "<meta content=nofollow><a href=/a></a>",
                 {"https://example.com/a"}},
        PageCase{"<body><p><meta name=robots content=\"index,nofollow\"></p></body>",
                 {},
                 "",
                 false,
                 true},
        PageCase{"<meta name=robots content=\"noindexing, nofollowing\">", {}, "", false, false}));

// The first links are kept and the later ones dropped: of "/0" to "/100004", the last one left is
// "/99999". Every href differs, so dropping repeats cannot lower the count, and the anchors need
// no closing tag to be counted.
TEST(ReadPageLinks, KeepsAtMostAHundredThousandLinks) {
    std::string page;
    for (int i = 0; i < 100005; ++i) {
        page += "<a href=/" + std::to_string(i) + ">";
    }
    const PageLinks found = ReadPageLinks(page, *ParseUrl("http://example.com/"), "Lexoscope");
    // Has to be fatal, as back() on an empty vector is undefined.
    ASSERT_EQ(found.links.size(), 100000u);
    EXPECT_EQ(found.links.back().Text(), "http://example.com/99999");
}

// The cache gives what the parser gives: each href against each base, with
// pages of one folder, of other folders, other queries and other hosts
// sharing one cache, in both orders.
TEST(ReadPageLinks, ResolvesTheSameWithTheCache) {
    // Neighbours here differ in one part at a time: the file name, the query, the folder, the
    // scheme, the port or the host. A cached link reused across the wrong pair would show up, for
    // example "?p=2" taken from page.html for other.html, or "/abs" taken from the https site for
    // the http one.
    const Strings bases = {"https://example.com/dir/page.html?q=1",
                           "https://example.com/dir/other.html",
                           "https://example.com/dir/page.html?q=2",
                           "https://example.com/dir/",
                           "https://example.com/",
                           "https://example.com/dir/sub/deeper.html",
                           "http://example.com/dir/page.html",
                           "https://example.com:8443/dir/page.html",
                           "https://other.org/dir/page.html"};
    // Many of these depend on more than the page's folder. "?p=2", "#top" and the empty href need
    // the page's own path, and some hide that behind a leading space, tab or control character. In
    // the URL standard "http:page" is relative on an http page but names a host on an https one,
    // so the scheme counts too.
    const Strings hrefs = {"a.html",
                           "./a.html",
                           "../a.html",
                           "../../../x",
                           "/abs",
                           "//cdn.org/x",
                           "?p=2",
                           "#top",
                           "",
                           " ",
                           "\t?p=3",
                           "\x01?x",
                           " a.html ",
                           "sub/../b",
                           "%2e%2e/c",
                           "a b.html",
                           "http:page",
                           "https:page",
                           "HTTP://Example.COM/Up",
                           "mailto:x@y",
                           "javascript:void(0)",
                           "a.html#frag",
                           "a.html?x=1#f",
                           ".",
                           "..",
                           "~user/",
                           "-x",
                           "_y",
                           "q?",
                           "\\win\\path",
                           "http://[::1]:80/x",
                           "a\tb",
                           "%41%42"};
    // No href contains a double quote, so each one stays inside its attribute.
    std::string page;
    for (const std::string& href : hrefs) {
        page += "<a href=\"" + href + "\">x</a>";
    }
    // What one page leaves in the cache is read by those after it, so going through the bases
    // backwards lets different pages fill it first. Each direction starts with an empty cache;
    // otherwise the second would mostly reread the entries of the first.
    for (const bool reversed : {false, true}) {
        LinkCache cache;
        Strings order = bases;
        if (reversed) {
            std::reverse(order.begin(), order.end());
        }
        for (const std::string& base : order) {
            const Url pageUrl = *ParseUrl(base);
            const PageLinks plain = ReadPageLinks(page, pageUrl, "Lexoscope");
            const PageLinks cached = ReadPageLinks(page, pageUrl, "Lexoscope", &cache);
            // The count is compared with the uncached run and not with the number of hrefs,
            // because unusable and repeated links drop out. It is fatal because the loop below
            // indexes both vectors by the size of one.
            ASSERT_EQ(cached.links.size(), plain.links.size()) << base;
            for (std::size_t i = 0; i < plain.links.size(); ++i) {
                EXPECT_EQ(cached.links[i].Text(), plain.links[i].Text()) << base;
            }
            // With <base href> the page's own base is the one that counts.
            const std::string withBase = "<base href=\"/elsewhere/x.html\">" + page;
            // Goes through the same cache that has just seen these hrefs against the page's own
            // address. "a.html" now has to give "/elsewhere/a.html" on the page's host, not the
            // "/dir/a.html" stored a moment before.
            const PageLinks plainBase = ReadPageLinks(withBase, pageUrl, "Lexoscope");
            const PageLinks cachedBase = ReadPageLinks(withBase, pageUrl, "Lexoscope", &cache);
            ASSERT_EQ(cachedBase.links.size(), plainBase.links.size()) << base;
            for (std::size_t i = 0; i < plainBase.links.size(); ++i) {
                EXPECT_EQ(cachedBase.links[i].Text(), plainBase.links[i].Text()) << base;
            }
        }
    }
}

}  // namespace
}  // namespace lexoscope::fetch
