// The fetch of a well-behaved site: which pages are fetched and saved under
// which names, with which charset record, and what robots.txt, the limits,
// sitemaps and the other hosts change.
#include <set>

#include "fetch/tests/site_fetch_fixture.h"

namespace lexoscope::fetch {
namespace {

using testing::Gzip;

// Runs whole fetches against a local TestSiteServer and checks them by what the server was asked,
// which files lie below the host folder and what the site list says. A test sets up its routes,
// starts the server, builds a request with RequestFor and runs Fetch; only then are the log and
// the files read. SampleSiteTest serves one larger site from a folder, while the other tests build
// small servers in code. Tests that loop over cases take a new server and a save folder of its own
// for each, so no case sees the files or requests of another.
const std::string kPacked = "<html><body><p>Packed for the way</p></body></html>\n";

// The example pages below garden/, and pages of every kind around them.
class SampleSiteTest : public SiteFetchTest {
  protected:
    // Files written to site_ are served by their path; /packed.html and /search have no file and
    // are answered in code. All of it is in place before the server starts.
    void SetUp() override {
        for (const char* name : {"index.html", "planting.html", "compost.htm"}) {
            site_.Write(std::string("garden/") + name,
                        ReadBytes(fs::path(LEXOSCOPE_EXAMPLES) / name));
        }
        // Four of these links are spellings of garden/planting.html, two of ~tilde.html, and
        // search?q=a comes with and without a fragment; each group must end as one request. The
        // file, javascript, mailto and ftp links must lead nowhere, and localhost is the same
        // server under a host name the request doesn't allow. Port() is used here before Start(),
        // so the server must know its port from construction.
        site_.Write("index.html", LinksPage({"garden/",
                                             "garden/planting.html",
                                             "garden/compost.htm#top",
                                             "/garden/./planting.html",
                                             "sub/deeper/../../garden/planting.html",
                                             "data.xml",
                                             "packed.html",
                                             "page.xhtml",
                                             "notes.txt",
                                             "picture.png",
                                             "missing.html",
                                             "search?q=a",
                                             "search?q=b",
                                             "search?q=a#x",
                                             "%7Etilde.html",
                                             "~tilde.html",
                                             "HTTP://127.0.0.1:" + Port() + "/garden/planting.html",
                                             "file:///etc/passwd",
                                             "javascript:alert(1)",
                                             "mailto:club@example.org",
                                             "ftp://127.0.0.1/x.html",
                                             "http://localhost:" + Port() + "/elsewhere.html"}));
        site_.Write("data.xml", "<?xml version=\"1.0\"?><garden><plant>rose</plant></garden>\n");
        site_.Write(
            "page.xhtml",
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Seeds</p></body></html>");
        site_.Write("notes.txt", "plain text is not kept\n");
        site_.Write("picture.png", "\x89PNG\r\n");
        site_.Write("~tilde.html", "<html><body><p>Tilde</p></body></html>\n");
        // Sent gzipped, as a server may: saved unpacked.
        server_.Page("/packed.html",
                     SiteReply{200, "text/html", Gzip(kPacked), {{"Content-Encoding", "gzip"}}});
        // The query goes into the body so that the two searches differ in content as well as in
        // URL; equal bodies would be saved only once.
        server_.Route("/search", [](const SiteRequest& request) {
            return Html("<html><body><p>Results for " + request.query + "</p></body></html>");
        });
        server_.Start();
    }

    std::string Port() const { return std::to_string(server_.Port()); }

    // Must be declared before server_: members are built in this order, and server_ takes the
    // folder's path. They are destroyed in reverse, so the folder outlasts the server that reads
    // from it.
    lexoscope::testing::TempDir site_{"lexoscope-site"};
    TestSiteServer server_{site_.Path()};
};

TEST_F(SampleSiteTest, SavesEachKeptPageOnceUnderItsName) {
    const FetchRequest request = RequestFor(server_, "/index.html");
    const FetchResult result = Fetch(request);
    const fs::path host = HostFolder(request, server_);

    // URL path -> file below the host folder, with the bytes served.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"index.html", "index.html"},
        {"garden/index.html", "garden/"},
        {"garden/planting.html", "garden/planting.html"},
        {"garden/compost.htm.html", "garden/compost.htm"},
        {"data.xml", "data.xml"},
        {"page.xhtml.html", "page.xhtml"},
        {"~tilde.html", "~tilde.html"},
    };
    for (const auto& [file, served] : kept) {
        SCOPED_TRACE(file);
        // "garden/" is a folder in the URL but garden/index.html on disk, so the file name is
        // added to find the bytes to compare with.
        const std::string source = served.back() == '/' ? served + "index.html" : served;
        EXPECT_EQ(ReadBytes(host / file), ReadBytes(fs::path(site_.Path()) / source));
    }
    // Compared with the text before packing, since the saved file must hold the unpacked page, not
    // the gzip bytes that were sent.
    EXPECT_EQ(ReadBytes(host / "packed.html"), kPacked);
    // The two searches differ in their query: two files of their own.
    std::vector<std::string> searches;
    // The part of the name that stands for the query isn't spelled out here, so the two files are
    // found by their start. Plain search.html is the name for the path without a query, which
    // nobody asked for.
    for (const std::string& file : SavedFiles(host)) {
        if (file.rfind("search", 0) == 0) {
            searches.push_back(file);
            EXPECT_NE(file, "search.html");
            EXPECT_EQ(fs::path(file).extension(), ".html") << file;
        }
    }
    EXPECT_EQ(searches.size(), 2u);
    // Seven from the table, packed.html and two searches make ten. An exact count also shows a
    // file too many, such as a second copy under another spelling or a saved notes.txt.
    EXPECT_EQ(SavedFiles(host).size(), kept.size() + 3);
    EXPECT_EQ(result.pagesSaved, static_cast<std::int64_t>(kept.size() + 3));
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.folder, request.saveFolder);
    // Hosts are told apart by name, not by address, so localhost gets no folder although the same
    // server would answer.
    EXPECT_FALSE(fs::exists(HostFolder(request, server_, "localhost")));

    // Shows that the different spellings were brought to one form before the request, not merely
    // saved once after it.
    ExpectEachTargetOnce(server_);
    for (const SiteRequest& asked : server_.Log()) {
        EXPECT_EQ(asked.host, "127.0.0.1:" + Port()) << asked.target;
        EXPECT_EQ(asked.userAgent, "Lexoscope/1.0") << asked.target;
        EXPECT_EQ(asked.method, "GET") << asked.target;
    }
    // The page is asked for, because its type is known only from the answer, and then dropped.
    EXPECT_EQ(TimesRequested(server_, "/notes.txt"), 1);

    // Every URL met is listed; the ones not kept have no file.
    const std::vector<ListedUrl> list = SiteList(request);
    const struct {
        std::string path;
        bool saved;
    } kListed[] = {
        {"/index.html", true},    {"/garden/planting.html", true}, {"/garden/compost.htm", true},
        {"/data.xml", true},      {"/notes.txt", false},           {"/picture.png", false},
        {"/missing.html", false}, {"/search?q=a", true},
    };
    for (const auto& [path, saved] : kListed) {
        // Every path in the table needs a row, the dropped and missing ones too; for those the
        // file column is empty.
        const ListedUrl* row = Listed(list, server_.Url(path));
        ASSERT_NE(row, nullptr) << path;
        EXPECT_EQ(!row->file.empty(), saved) << path;
        if (saved) {
            EXPECT_EQ(row->status, "200") << path;
            // The file column starts at the save folder and includes the host folder, unlike the
            // names in kept.
            EXPECT_TRUE(fs::exists(fs::path(request.saveFolder) / row->file))
                << path << ": " << row->file;
        }
    }
    EXPECT_EQ(Listed(list, server_.Url("/missing.html"))->status, "404");
    // rfind with position 0 tests for a prefix, so a charset after the type does no harm.
    EXPECT_EQ(Listed(list, server_.Url("/data.xml"))->contentType.rfind("application/xml", 0), 0u);
    // Fragments are cut before a URL is listed, as with search?q=a#x, and links that can't be
    // fetched, such as file:, get no row at all.
    for (const ListedUrl& row : list) {
        EXPECT_EQ(row.url.find('#'), std::string::npos) << row.url;
        EXPECT_EQ(row.url.rfind("file:", 0), std::string::npos) << row.url;
    }
}

// The charset the header names is recorded at the start of the saved file;
// the bytes follow as sent, whether the name is right, wrong or unknown.
// (Each body differs: one body is saved once.)
TEST_F(SiteFetchTest, RecordsTheHeaderCharsetBeforeTheBytes) {
    // The link matters: /after.html is linked from nowhere else, so its file shows that the page
    // was still read for links with a charset record involved. /after-wrong.html does the same for
    // the page whose header names the wrong charset.
    const std::string utf8 =
        "<html><body><p>Caf\xc3\xa9 <a href=\"/after.html\">on</a></p></body></html>";
    const std::string cp1251 = "<html><body><p>\xcf\xf0\xe8\xe2\xe5\xf2</p></body></html>";
    const std::string bom = "\xef\xbb\xbf";
    // start is what must stand before the body in the saved file: a byte-order mark for UTF-8, a
    // meta tag for windows-1251, nothing when the header names no charset.
    const struct {
        std::string path, contentType, body, start;
    } kCases[] = {
        {"/utf8.html", "text/html; charset=utf-8", utf8, bom},
        {"/utf8-upper.html", "text/html;charset=UTF-8", utf8 + "<p>upper</p>", bom},
        {"/cp1251.html", "text/html; charset=windows-1251", cp1251,
         "<meta charset=\"windows-1251\">"},
        {"/none.html", "text/html", cp1251 + "<p>none</p>", ""},
        // Wrong: the bytes are not UTF-8; the links are still read.
        {"/wrong.html", "text/html; charset=utf-8", cp1251 + "<a href=\"/after-wrong.html\">x</a>",
         bom},
        {"/xml-utf8.xml", "application/xml; charset=utf-8", "<?xml version=\"1.0\"?><a>b</a>", bom},
    };
    TestSiteServer server;
    // /unknown.html is linked by hand because it isn't in the table: its check is looser than the
    // one for the others.
    std::vector<std::string> links = {"/unknown.html"};
    for (const auto& page : kCases) {
        server.Page(page.path, SiteReply{200, page.contentType, page.body});
        links.push_back(page.path);
    }
    const std::string unknownBody = "<html><body><p>Unknown</p></body></html>";
    server.Page("/unknown.html",
                SiteReply{200, "text/html; charset=x-no-such-charset", unknownBody});
    server.Page("/after.html", Html("<html><body>after</body></html>"));
    server.Page("/after-wrong.html", Html("<html><body>after wrong</body></html>"));
    server.Page("/", Html(LinksPage(links)));
    server.Start();

    const FetchRequest request = RequestFor(server, "/");
    Fetch(request);
    const fs::path host = HostFolder(request, server);
    for (const auto& page : kCases) {
        SCOPED_TRACE(page.path);
        const std::string name = page.path.substr(1);
        // The whole file is compared, so a body that was converted, or a record written twice,
        // would fail.
        EXPECT_EQ(ReadBytes(host / name), page.start + page.body);
    }
    // An unknown name: the page is kept, its bytes as sent.
    const std::string unknown = ReadBytes(host / "unknown.html");
    EXPECT_GE(unknown.size(), unknownBody.size());
    // Only the end of the file is compared, which leaves open whether anything stands before the
    // body.
    EXPECT_EQ(unknown.substr(unknown.size() - unknownBody.size()), unknownBody);
    EXPECT_TRUE(fs::exists(host / "after.html"));
    EXPECT_TRUE(fs::exists(host / "after-wrong.html"));

    const std::vector<ListedUrl> list = SiteList(request);
    ASSERT_NE(Listed(list, server.Url("/cp1251.html")), nullptr);
    // The column holds the charset taken from the header. For /none.html it stays empty although
    // the body has the same Cyrillic bytes: nothing guessed from the content is listed.
    EXPECT_EQ(Listed(list, server.Url("/cp1251.html"))->charset, "windows-1251");
    EXPECT_EQ(Listed(list, server.Url("/none.html"))->charset, "");
}

// robots.txt read as RFC 9309 says, checked against what the server was asked.
TEST_F(SiteFetchTest, ObeysRobotsTxt) {
    // In "longest match", /a/open/x.html fits both Disallow: /a/ with 3 characters and Allow:
    // /a/open/ with 8, and the longer rule wins. In "star and dollar", /file.pdf.html stays
    // allowed because "$" ties .pdf to the end, and /doc.html?print=1 is refused because rules are
    // matched with the query included. A group for the fetch's own name replaces the star group
    // rather than adding to it.
    const struct {
        const char* name;
        int status;
        std::string robots;
        std::vector<std::string> allowed, refused;
        // The name that picks the group in robots.txt, without regard to case: Garden-Bot obeys
        // the group for garden-bot and not the one for lexoscope.
        std::string productToken = "Lexoscope";
    } kCases[] = {
        {"star group",
         200,
         "User-agent: *\nDisallow: /private/\n",
         {"/public.html"},
         {"/private/a.html"}},
        {"own group wins over star",
         200,
         "User-agent: *\nDisallow: /\n\nUser-agent: lexoscope\nDisallow: /private/\n",
         {"/public.html"},
         {"/private/a.html"}},
        {"own group in capitals",
         200,
         "User-agent: LEXOSCOPE\nDisallow: /private/\n\nUser-agent: *\nDisallow: /public\n",
         {"/public.html"},
         {"/private/a.html"}},
        {"longest match",
         200,
         "User-agent: Lexoscope\nDisallow: /a/\nAllow: /a/open/\n",
         {"/a/open/x.html"},
         {"/a/closed.html"}},
        {"allow wins a tie",
         200,
         "User-agent: *\nDisallow: /tie\nAllow: /tie\n",
         {"/tie.html"},
         {}},
        {"star and dollar",
         200,
         "User-agent: *\nDisallow: /*.pdf$\nDisallow: /*?print\n",
         {"/file.pdf.html", "/doc.html"},
         {"/file.pdf", "/doc.html?print=1"}},
        {"not found allows all", 404, "", {"/private/a.html", "/public.html"}, {}},
        {"another name",
         200,
         "User-agent: lexoscope\nDisallow: /\n\nUser-agent: garden-bot\nDisallow: /private/\n",
         {"/public.html"},
         {"/private/a.html"},
         "Garden-Bot"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        TestSiteServer server;
        // Allowed and refused paths are all linked from the start page, so a refused path missing
        // from the log was held back by the rules and not for want of a link.
        std::vector<std::string> links = test.allowed;
        links.insert(links.end(), test.refused.begin(), test.refused.end());
        server.Page("/", Html(LinksPage(links)));
        server.Page("/robots.txt", SiteReply{test.status, "text/plain", test.robots});
        // Answers every path without a page of its own. The pages set above for "/" and
        // "/robots.txt" must win over this prefix, or neither the links nor the rules would be
        // served.
        server.PrefixRoute("/", [](const SiteRequest& request) {
            return Html("<html><body><p>Page " + request.target + "</p></body></html>");
        });
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(test.name);
        request.productToken = test.productToken;
        Fetch(request);

        // Holds for the request for robots.txt as well: the same name is sent to the server and
        // looked up in the rules.
        for (const SiteRequest& asked : server.Log()) {
            EXPECT_EQ(asked.userAgent, test.productToken + "/1.0");
        }
        const std::vector<std::string> targets = server.Targets();
        ASSERT_FALSE(targets.empty());
        // The log is in the order of the requests. A page asked for before robots.txt would have
        // been fetched without knowing the rules.
        EXPECT_EQ(targets.front(), "/robots.txt");
        const std::set<std::string> asked(targets.begin(), targets.end());
        for (const std::string& path : test.allowed) {
            EXPECT_TRUE(asked.count(path)) << path << " was not fetched";
        }
        for (const std::string& path : test.refused) {
            EXPECT_FALSE(asked.count(path)) << path << " was fetched";
        }
        ExpectEachTargetOnce(server);
    }
}

// A robots.txt the server fails to give forbids everything, the start page too.
TEST_F(SiteFetchTest, ServerErrorOnRobotsTxtFetchesNothing) {
    // Both pages would be served without trouble, so only the 500 on robots.txt can keep the fetch
    // from them.
    TestSiteServer server;
    server.Page("/robots.txt", SiteReply{500, "text/plain", "down"});
    server.Page("/", Html(LinksPage({"/a.html"})));
    server.Page("/a.html", Html("<html><body>a</body></html>"));
    server.Start();
    const FetchRequest request = RequestFor(server, "/");
    // Either outcome will do, a result with nothing saved or an error with a message. What counts
    // is the server's log below.
    try {
        const FetchResult result = Fetch(request);
        EXPECT_EQ(result.pagesSaved, 0);
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()), "");
    }
    // Asking for robots.txt more than once is allowed here; asking for any page is not.
    for (const std::string& target : server.Targets()) {
        EXPECT_EQ(target, "/robots.txt");
    }
}

// A chain of pages, each linking the next and ten leaves; how far the fetch
// goes by each limit.
TEST_F(SiteFetchTest, StopsAtTheLimits) {
    // The start page has depth 0 and links 12 pages: /chain/1, ten leaves and the calendar. At
    // depth 2, /chain/1 adds 11 and the calendar page 100, which makes 1 + 12 + 11 + 100 = 124.
    // The least and most are equal in each row, so these counts are exact; zeros mean that no
    // count is checked.
    const struct {
        const char* name;
        std::size_t maxPages;
        std::optional<int> maxDepth;
        std::size_t maxPerPath;
        std::size_t atMostPages;  // requests for pages, robots.txt left out
        std::size_t atLeastPages;
    } kCases[] = {
        {"pages", 7, std::nullopt, 100, 7, 7},
        {"depth 0", 1000, 0, 100, 1, 1},
        {"depth 1", 1000, 1, 1000, 1 + 12, 1 + 12},
        // The calendar page's hundred links at depth 2.
        {"depth 2", 1000, 2, 1000, 1 + 12 + 11 + 100, 1 + 12 + 11 + 100},
        {"calendar by path", 1000, std::nullopt, 30, 0, 0},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        TestSiteServer server;
        server.PrefixRoute("/chain/", [](const SiteRequest& request) {
            // "/chain/" has seven characters, so the number starts at offset 7: "/chain/3" gives
            // 3. Each page links the one after it, so the chain has no end of its own and only a
            // limit stops it.
            const int n = std::atoi(request.path.c_str() + 7);
            std::vector<std::string> links = {"/chain/" + std::to_string(n + 1)};
            for (int leaf = 0; leaf < 10; ++leaf) {
                links.push_back("/leaf/" + std::to_string(n) + "-" + std::to_string(leaf) +
                                ".html");
            }
            // The calendar hangs on the first page alone, so it is reached at depth 1 and its
            // links at depth 2.
            if (n == 0) {
                links.push_back("/cal?d=0");
            }
            return Html(LinksPage(links));
        });
        server.PrefixRoute("/leaf/", [](const SiteRequest& request) {
            return Html("<html><body><p>Leaf " + request.path + "</p></body></html>");
        });
        server.Route("/cal", testing::CalendarTrap("/cal"));
        server.Start();
        FetchRequest request = RequestFor(server, "/chain/0");
        request.saveFolder = Folder(test.name);
        request.maxPages = test.maxPages;
        request.maxDepth = test.maxDepth;
        request.maxPerPath = test.maxPerPath;
        // The unbounded cases end by the calendar's path limit, or by this.
        request.maxPages = std::min<std::size_t>(request.maxPages, 400);
        Fetch(request);

        std::size_t pages = 0;
        std::size_t calendar = 0;
        // path is the target without its query, so every calendar page counts as /cal whatever
        // date it asks for.
        for (const SiteRequest& asked : server.Log()) {
            pages += asked.path != "/robots.txt" ? 1 : 0;
            calendar += asked.path == "/cal" ? 1 : 0;
        }
        if (test.atMostPages > 0) {
            EXPECT_LE(pages, test.atMostPages);
            EXPECT_GE(pages, test.atLeastPages);
        }
        // The limit of the "calendar by path" row: 30 requests for /cal, however many queries its
        // pages offer.
        EXPECT_LE(calendar, test.maxPerPath);
        EXPECT_LE(pages, test.maxPages);
        ExpectEachTargetOnce(server);
    }
}

// Sitemaps named by robots.txt (an index, a gzipped one, a plain one) and
// /sitemap.xml lead to pages no link reaches, only when asked for.
TEST_F(SiteFetchTest, ReadsSitemapsWhenAsked) {
    // The second run is the control: with the same server and sitemaps off, the three pages must
    // stay unfound.
    for (const bool sitemaps : {true, false}) {
        SCOPED_TRACE(sitemaps ? "sitemaps" : "links only");
        TestSiteServer server;
        // robots.txt names only the index, which leads to the other two maps. Nothing names
        // /sitemap.xml, so the fetch must try it unprompted. Each map lists one page of its own,
        // so a missing file tells which map wasn't read.
        server.Route("/robots.txt", [&server](const SiteRequest&) {
            return SiteReply{
                200, "text/plain",
                "User-agent: *\nAllow: /\nSitemap: " + server.Url("/maps/index.xml") + "\n"};
        });
        server.Route("/maps/index.xml", [&server](const SiteRequest&) {
            return SiteReply{200, "application/xml",
                             "<?xml version=\"1.0\"?><sitemapindex "
                             "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                             "<sitemap><loc>" +
                                 server.Url("/maps/pages.xml.gz") +
                                 "</loc></sitemap>"
                                 "<sitemap><loc>" +
                                 server.Url("/maps/plain.xml") +
                                 "</loc></sitemap>"
                                 "</sitemapindex>"};
        });
        // The handlers below keep copies of this lambda, but each copy still refers to server,
        // which must outlive them.
        const auto urlset = [&server](const std::string& path) {
            return "<?xml version=\"1.0\"?><urlset "
                   "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                   "<url><loc>" +
                   server.Url(path) + "</loc></url></urlset>";
        };
        server.Route("/maps/pages.xml.gz", [urlset](const SiteRequest&) {
            return SiteReply{200, "application/gzip", Gzip(urlset("/from-gzipped.html"))};
        });
        server.Route("/maps/plain.xml", [urlset](const SiteRequest&) {
            return SiteReply{200, "application/xml", urlset("/from-plain.html")};
        });
        server.Route("/sitemap.xml", [urlset](const SiteRequest&) {
            return SiteReply{200, "application/xml", urlset("/from-default.html")};
        });
        server.Page("/", Html(LinksPage({"/linked.html"})));
        // The target in the text keeps the bodies apart. If they were equal, only the first page
        // would be saved and the others would look unfound.
        server.PrefixRoute("/", [](const SiteRequest& request) {
            return Html("<html><body><p>Page " + request.target + "</p></body></html>");
        });
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(sitemaps ? "with" : "without");
        request.sitemaps = sitemaps;
        Fetch(request);

        const fs::path host = HostFolder(request, server);
        EXPECT_TRUE(fs::exists(host / "linked.html"));
        for (const char* page : {"from-gzipped.html", "from-plain.html", "from-default.html"}) {
            // One comparison serves both runs: the files must be there with sitemaps on and absent
            // with them off.
            EXPECT_EQ(fs::exists(host / page), sitemaps) << page;
        }
        // With sitemaps off they must not even be asked for, although robots.txt still names one.
        if (!sitemaps) {
            for (const std::string& target : server.Targets()) {
                EXPECT_EQ(target.find("sitemap"), std::string::npos) << target;
                EXPECT_EQ(target.find("/maps/"), std::string::npos) << target;
            }
        }
        ExpectEachTargetOnce(server);
    }
}

// Links to another host are followed only when the request names it.
TEST_F(SiteFetchTest, FollowsOtherHostsOnlyWhenNamed) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "not named");
        TestSiteServer server;
        server.PrefixRoute("/", [&server](const SiteRequest& request) {
            // Both host names reach this handler, so the link would work in either run; whether it
            // is followed rests on the request alone.
            if (request.path == "/") {
                return Html(LinksPage(
                    {"http://localhost:" + std::to_string(server.Port()) + "/other.html"}));
            }
            return Html("<html><body><p>Page " + request.target + "</p></body></html>");
        });
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(named ? "named" : "alone");
        if (named) {
            // Only the other host is named; the start page's own host needs no entry.
            request.hosts = {"localhost"};
        }
        Fetch(request);
        const std::string other = "localhost:" + std::to_string(server.Port());
        const std::vector<std::string> targets = server.Targets(other);
        EXPECT_EQ(std::count(targets.begin(), targets.end(), "/other.html"), named ? 1 : 0);
        EXPECT_EQ(fs::exists(HostFolder(request, server, "localhost") / "other.html"), named);
    }
}

// noindex pages (by meta tag or header) are read for their links but not
// saved, unless asked; the canonical link is listed; one body is saved once.
TEST_F(SiteFetchTest, NoindexCanonicalAndDuplicates) {
    for (const bool countNoindex : {false, true}) {
        SCOPED_TRACE(countNoindex ? "count noindex" : "default");
        TestSiteServer server;
        server.Page("/", Html(LinksPage({"/meta.html", "/header.html", "/own-token.html",
                                         "/canonical.html", "/dup-a.html", "/dup-b.html"})));
        // The page linked here is linked from nowhere else, so its file proves that a page left
        // out by noindex was still read for links. The token and header pages work the same way.
        server.Page("/meta.html", Html(LinksPage({"/from-meta.html"},
                                                 "<meta name=\"robots\" content=\"noindex\">")));
        // The meta name is the product token instead of "robots". RequestFor sets no token, so the
        // default one applies.
        server.Page("/own-token.html",
                    Html(LinksPage({"/from-token.html"},
                                   "<meta name=\"Lexoscope\" content=\"noindex, follow\">")));
        server.Page(
            "/header.html",
            SiteReply{
                200, "text/html", LinksPage({"/from-header.html"}), {{"X-Robots-Tag", "noindex"}}});
        server.Page("/canonical.html",
                    Html(LinksPage({}, "<link rel=\"canonical\" href=\"/the-one.html\">")));
        const std::string same = "<html><body><p>The same words twice</p></body></html>";
        server.Page("/dup-a.html", Html(same));
        server.Page("/dup-b.html", Html(same));
        // The target in the text makes each body different, as the rule that one body is saved
        // once would otherwise drop two of the three.
        server.PrefixRoute("/from-", [](const SiteRequest& request) {
            return Html("<html><body><p>Page " + request.target + "</p></body></html>");
        });
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(countNoindex ? "all" : "indexed");
        request.countNoindex = countNoindex;
        Fetch(request);

        const fs::path host = HostFolder(request, server);
        for (const char* page : {"meta.html", "header.html", "own-token.html"}) {
            // Present exactly when noindex pages are asked for, whether the mark came from a meta
            // tag, a header or the fetch's own token.
            EXPECT_EQ(fs::exists(host / page), countNoindex) << page;
        }
        for (const char* page : {"from-meta.html", "from-header.html", "from-token.html"}) {
            EXPECT_TRUE(fs::exists(host / page)) << page;
        }
        // For two bools this means exactly one of them. Which copy is saved is left open, since it
        // depends on which answer is handled first.
        EXPECT_NE(fs::exists(host / "dup-a.html"), fs::exists(host / "dup-b.html"));
        const std::vector<ListedUrl> list = SiteList(request);
        const ListedUrl* canonical = Listed(list, server.Url("/canonical.html"));
        ASSERT_NE(canonical, nullptr);
        // The page gives the link as a bare path; the list must hold it as a full URL.
        EXPECT_EQ(canonical->canonical, server.Url("/the-one.html"));
        // Listed whether or not it was the copy that was saved.
        EXPECT_NE(Listed(list, server.Url("/dup-b.html")), nullptr);
        ExpectEachTargetOnce(server);
    }
}

}  // namespace
}  // namespace lexoscope::fetch
