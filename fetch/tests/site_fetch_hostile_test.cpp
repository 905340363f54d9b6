// The fetch against a site that misbehaves: each bad page stops alone with
// one line and the fetch goes on; politeness holds whatever the server does;
// a cancelled fetch leaves whole files.
#include "core/text/error.h"
#include "fetch/tests/site_fetch_fixture.h"

namespace lexoscope::fetch {
namespace {

using namespace std::chrono_literals;

const std::string kAfter = "<html><body><p>After the bad page</p></body></html>";

// Each bad page linked from the start page before a good one.
TEST_F(SiteFetchTest, EachBadPageStopsAloneWithOneLine) {
    const struct {
        const char* name;
        std::function<void(TestSiteServer&)> serve;  // serves /bad
        std::function<void(FetchRequest&)> adjust;
    } kCases[] = {
        {"redirect loop", [](TestSiteServer& s) { s.Route("/bad", testing::RedirectLoop("/bad")); },
         [](FetchRequest&) {}},
        {"endless body", [](TestSiteServer& s) { s.Hostile("/bad", HostileBody::Endless); },
         [](FetchRequest& r) { r.maxPageSize = 1 << 20; }},
        {"too large", [](TestSiteServer& s) { s.Page("/bad", Html(std::string(3 << 20, 'a'))); },
         [](FetchRequest& r) { r.maxPageSize = 1 << 20; }},
        {"gzip bomb", [](TestSiteServer& s) { s.Hostile("/bad", HostileBody::GzipBomb); },
         [](FetchRequest& r) { r.maxPageSize = 1 << 20; }},
        {"one byte a second", [](TestSiteServer& s) { s.Hostile("/bad", HostileBody::Trickle); },
         [](FetchRequest& r) { r.timeout = 2s; }},
        {"stalled", [](TestSiteServer& s) { s.Hostile("/bad", HostileBody::Stall); },
         [](FetchRequest& r) { r.stallTimeout = 1s; }},
        {"busy for ever",
         [](TestSiteServer& s) {
             s.Route("/bad", testing::FailFirst(1000, 503, "0", Html(kAfter)));
         },
         [](FetchRequest& r) { r.retries = 2; }},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        stopped_.clear();
        TestSiteServer server;
        test.serve(server);
        server.Page("/", Html(LinksPage({"/bad", "/after.html"})));
        server.Page("/after.html", Html(kAfter));
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(test.name);
        test.adjust(request);
        const FetchResult result = Fetch(request);

        const fs::path host = HostFolder(request, server);
        EXPECT_EQ(ReadBytes(host / "after.html"), kAfter);
        EXPECT_FALSE(fs::exists(host / "bad.html"));
        EXPECT_EQ(result.pagesFailed, 1);
        ASSERT_EQ(stopped_.size(), 1u) << StoppedLines();
        EXPECT_NE(stopped_[0].find(server.Url("/bad")), std::string::npos) << stopped_[0];
        const std::vector<ListedUrl> list = SiteList(request);
        const ListedUrl* row = Listed(list, server.Url("/bad"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->file, "");
        // Redirects end at the limit; retries at theirs.
        EXPECT_LE(TimesRequested(server, "/bad"), 11);
    }
}

// A redirect is followed and recorded; its target, linked too, is fetched once.
TEST_F(SiteFetchTest, FollowsAndRecordsRedirects) {
    TestSiteServer server;
    server.Page("/", Html(LinksPage({"/old", "/new.html", "/away"})));
    server.Page("/old", SiteReply{301, "text/html", {}, {{"Location", "/new.html"}}});
    server.Route("/away", [&server](const SiteRequest&) {
        return SiteReply{
            302,
            "text/html",
            {},
            {{"Location", "http://localhost:" + std::to_string(server.Port()) + "/x.html"}}};
    });
    server.Page("/new.html", Html("<html><body><p>New</p></body></html>"));
    server.Start();
    const FetchRequest request = RequestFor(server, "/");
    Fetch(request);

    EXPECT_TRUE(fs::exists(HostFolder(request, server) / "new.html"));
    EXPECT_TRUE(server.Targets("localhost:" + std::to_string(server.Port())).empty());
    ExpectEachTargetOnce(server);
    const std::vector<ListedUrl> list = SiteList(request);
    const ListedUrl* old = Listed(list, server.Url("/old"));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->status, "301");
    EXPECT_EQ(old->file, "");
    ASSERT_NE(Listed(list, server.Url("/new.html")), nullptr);
    EXPECT_EQ(Listed(list, server.Url("/new.html"))->status, "200");
}

// A redirect to itself stops its page at once; a robots.txt whose redirects
// lead nowhere is one that is not there, so the site is read.
TEST_F(SiteFetchTest, RedirectsThatLeadNowhere) {
    for (const bool robotsLoops : {false, true}) {
        TestSiteServer server;
        server.Page("/", Html(LinksPage({"/self", "/kept.html"})));
        server.Page("/self", SiteReply{302, "text/html", {}, {{"Location", "/self#again"}}});
        server.Page("/kept.html", Html("<html><body><p>Kept</p></body></html>"));
        if (robotsLoops) {
            server.Page("/robots.txt",
                        SiteReply{301, "text/plain", {}, {{"Location", "/robots.txt"}}});
        } else {
            // Six hops, one more than a robots.txt is followed.
            for (int hop = 0; hop < 6; ++hop) {
                server.Page(
                    hop == 0 ? "/robots.txt" : "/r" + std::to_string(hop),
                    SiteReply{
                        302, "text/plain", {}, {{"Location", "/r" + std::to_string(hop + 1)}}});
            }
        }
        server.Start();
        stopped_.clear();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(robotsLoops ? "robots loop" : "robots chain");
        Fetch(request);

        EXPECT_TRUE(fs::exists(HostFolder(request, server) / "kept.html")) << robotsLoops;
        ExpectEachTargetOnce(server);
        ASSERT_EQ(stopped_.size(), 1u) << StoppedLines();
        EXPECT_NE(stopped_[0].find("/self: a redirect to itself"), std::string::npos)
            << stopped_[0];
    }
}

// 429 and 503 are tried again after Retry-After, then the page is kept.
TEST_F(SiteFetchTest, RetriesBusyAnswers) {
    TestSiteServer server;
    const std::string busy = "<html><body><p>At last</p></body></html>";
    const std::string unavailable = "<html><body><p>Back again</p></body></html>";
    server.Route("/busy.html", testing::FailFirst(2, 429, "0", Html(busy)));
    server.Route("/unavailable.html", testing::FailFirst(1, 503, "1", Html(unavailable)));
    server.Page("/", Html(LinksPage({"/busy.html", "/unavailable.html"})));
    server.Start();
    const FetchRequest request = RequestFor(server, "/");
    Fetch(request);
    const fs::path host = HostFolder(request, server);
    EXPECT_EQ(ReadBytes(host / "busy.html"), busy);
    EXPECT_EQ(ReadBytes(host / "unavailable.html"), unavailable);
    EXPECT_EQ(TimesRequested(server, "/busy.html"), 3);
    EXPECT_EQ(TimesRequested(server, "/unavailable.html"), 2);
    EXPECT_TRUE(stopped_.empty()) << StoppedLines();
}

// A start page linking pages of a few words each.
void ServeFan(TestSiteServer& server, int pages) {
    std::vector<std::string> links;
    for (int n = 0; n < pages; ++n) {
        links.push_back("/fan/" + std::to_string(n) + ".html");
    }
    server.Page("/", Html(LinksPage(links)));
    server.PrefixRoute("/fan/", [](const SiteRequest& request) {
        return Html("<html><body><p>Fan " + request.path + "</p></body></html>");
    });
}

TEST_F(SiteFetchTest, KeepsToTheConnectionLimit) {
    for (const int connections : {1, 3}) {
        SCOPED_TRACE(connections);
        TestSiteServer server;
        ServeFan(server, 24);
        // Requests overlap whenever the fetch lets them.
        server.SetAnswerDelay(30ms);
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder("connections " + std::to_string(connections));
        request.connections = connections;
        Fetch(request);
        EXPECT_LE(server.MostAtOnce(), connections);
        EXPECT_EQ(SavedFiles(HostFolder(request, server)).size(), 25u);
    }
}

// Between two requests to the host the fetch waits the delay asked for,
// else robots.txt's Crawl-delay, else a quarter of a second. The server may
// see a gap shorter by what delayed the first request on its way: a margin
// of half the delay.
TEST_F(SiteFetchTest, WaitsTheDelayBetweenRequests) {
    const struct {
        const char* name;
        std::optional<std::chrono::milliseconds> delay;
        std::string robots;
        double leastGap;
    } kCases[] = {
        // Over the Crawl-delay and the default: either would show shorter gaps.
        {"asked", 800ms, "User-agent: *\nCrawl-delay: 0\n", 0.4},
        {"crawl-delay", std::nullopt, "User-agent: *\nCrawl-delay: 1\n", 0.5},
        {"default", std::nullopt, "User-agent: *\nDisallow: /private/\n", 0.125},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        TestSiteServer server;
        ServeFan(server, 4);
        server.Page("/robots.txt", SiteReply{200, "text/plain", test.robots});
        server.Start();
        FetchRequest request = RequestFor(server, "/");
        request.saveFolder = Folder(test.name);
        request.delay = test.delay;
        request.connections = 4;
        Fetch(request);
        std::vector<SiteRequest> log = server.Log();
        std::erase_if(log, [](const SiteRequest& asked) { return asked.path == "/robots.txt"; });
        ASSERT_EQ(log.size(), 5u);
        for (std::size_t i = 1; i < log.size(); ++i) {
            EXPECT_GE(log[i].seconds - log[i - 1].seconds, test.leastGap) << log[i].target;
        }
    }
}

// Cancelled after a few pages: the files saved are whole and listed.
TEST_F(SiteFetchTest, CancelLeavesWholeFiles) {
    TestSiteServer server;
    ServeFan(server, 200);
    server.SetAnswerDelay(5ms);
    server.Start();
    onProgress_ = [this](const FetchProgress& progress) {
        if (progress.fetched >= 3) {
            cancel_ = true;
        }
    };
    FetchRequest request = RequestFor(server, "/");
    request.connections = 1;
    const FetchResult result = Fetch(request);
    EXPECT_TRUE(result.cancelled);
    const fs::path host = HostFolder(request, server);
    const std::vector<std::string> files = SavedFiles(host);
    EXPECT_LT(files.size(), 200u);
    EXPECT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        if (file.rfind("fan/", 0) == 0) {
            const std::string path = "/" + file;
            EXPECT_EQ(ReadBytes(host / file), "<html><body><p>Fan " + path + "</p></body></html>");
        }
    }
    const std::vector<ListedUrl> list = SiteList(request);
    for (const std::string& file : files) {
        const std::string path = file == "index.html" ? "/" : "/" + file;
        EXPECT_NE(Listed(list, server.Url(path)), nullptr) << file;
    }
    EXPECT_LT(server.Log().size(), 200u);
}

// Bad start URLs are refused with a message.
TEST_F(SiteFetchTest, RefusesWhatIsNoSite) {
    TestSiteServer server;
    server.Start();
    for (const std::string start : {"file:///etc/hosts", "ftp://127.0.0.1/", "not a url"}) {
        SCOPED_TRACE(start);
        FetchRequest request = RequestFor(server, "/");
        request.startUrl = start;
        request.saveFolder = Folder("refused");
        EXPECT_THROW(Fetch(request), Error);
    }
}

}  // namespace
}  // namespace lexoscope::fetch
