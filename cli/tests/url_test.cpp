// --url end to end: a site served on 127.0.0.1 counts as the folder it was
// served from, and the folder it was saved in counts the same later.
#include <atomic>
#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"
#include "fetch/site_fetch.h"
#include "testing/test_site_server.h"

namespace {

using lexoscope::testing::TestSiteServer;

// The example pages below garden/, with a start page of links and two pages
// of its own; the start page names no page twice.
class UrlTest : public CliTest {
  protected:
    // Lays out the site and then starts the server. A checked run over the folder reads all its
    // pages, so each page must also be reachable by links, or the fetched counts would differ from
    // the folder's.
    void SetUp() override {
        for (const char* name : {"index.html", "planting.html", "compost.htm"}) {
            Write(std::string("site/garden/") + name, ReadAll(fs::path(LEXOSCOPE_EXAMPLES) / name));
        }
        // Links to the garden pages and to may.html but not to june.html, which has to be found
        // one step further on.
        Write("site/index.html",
              "<!DOCTYPE html><html><head><title>Harbour garden pages</title></head><body>\n"
              "<h1>The garden pages</h1>\n"
              "<p><a href=\"garden/index.html\">The club</a>, "
              "<a href=\"garden/planting.html\">planting</a>, "
              "<a href=\"garden/compost.htm\">compost</a> and "
              "<a href=\"visits/may.html\">visits</a>.</p>\n</body></html>\n");
        // Carries two cases for the crawler. The link back leads to a page it already has, which
        // must not count twice. The link to june.html has a fragment, which is no part of the
        // page's address.
        Write("site/visits/may.html",
              "<html><head><title>Garden visits in May</title></head><body>\n"
              "<p>In May the gardeners visit the rose garden, the seed garden and the "
              "compost garden. Bring seeds for the seed swap.</p>\n"
              "<p><a href=\"../index.html\">Back</a> <a href=\"june.html#top\">June</a></p>\n"
              "</body></html>\n");
        Write("site/visits/june.html",
              "<html><head><title>Garden visits in June</title></head><body>\n"
              "<p>In June the gardeners visit the harbour garden: roses, roses and roses.</p>\n"
              "</body></html>\n");
        // Last, so that the whole site is in place before the first request.
        server_.Start();
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // The initializer may use dir_ because members of the base class are built first. It runs
    // before SetUp, when the pages are not yet written.
    TestSiteServer server_{(dir_ / "site").string()};
};

// Runs the command three times for each kind of output: over the served folder, over HTTP, and
// over the folder the second run saved. The first result is the measure for the other two.
TEST_F(UrlTest, CountsTheSiteAsTheFolderItWasServedFrom) {
    // Text and JSON, each with and without --unicode.
    const std::vector<std::vector<std::string>> kOutputs = {
        {}, {"--unicode"}, {"--format", "json"}, {"--format", "json", "--unicode"}};
    int run = 0;
    for (const std::vector<std::string>& output : kOutputs) {
        // A folder for each round, saved-0 to saved-3, so pages saved by one round can't mix with
        // those of the next.
        const std::string saved = "saved-" + std::to_string(run++);
        SCOPED_TRACE(saved);
        // Adds the round's output options to each of the three commands, which then differ just in
        // where their pages come from.
        const auto with = [&output](std::vector<std::string> args) {
            args.insert(args.end(), output.begin(), output.end());
            return args;
        };
        // The mask names both endings, since compost.htm lies among the .html pages.
        const Result served =
            Run(with({"--checked", "--dir", "site", "--mask", "html htm", "--subdirs"}));
        ASSERT_EQ(served.status, 0) << served.err;
        // Two empty outputs would be equal too, and the comparisons below would prove nothing.
        ASSERT_FALSE(served.out.empty());

        // No delay, so that the test does not wait between requests, and -q to keep the progress
        // line out of stderr, which is shown on failure.
        const Result fetched =
            Run(with({"--url", Url("/index.html"), "--save", saved, "--delay", "0", "-q"}));
        EXPECT_EQ(fetched.status, 0) << fetched.err;
        EXPECT_EQ(fetched.out, served.out) << fetched.err;

        // No --mask this time: the default one has to find the pages under the names they were
        // saved with.
        const Result later = Run(with({"--checked", "--dir", saved, "--subdirs"}));
        EXPECT_EQ(later.status, 0) << later.err;
        EXPECT_EQ(later.out, served.out);
    }
}

// A fetch stopped after a few pages leaves a folder a checked run reads.
using UrlCancelTest = CliTest;

// Calls FetchSite directly, as the test needs its own observer to stop the fetch at a known point.
// The command then reads what was left behind.
TEST_F(UrlCancelTest, CancelledFetchLeavesAReadableFolder) {
    constexpr int kPages = 200;
    std::string start = "<html><body>\n";
    for (int n = 0; n < kPages; ++n) {
        const std::string name = "more/page" + std::to_string(n) + ".html";
        // Each page has "Garden" in its title and its text, so whichever pages get saved, the word
        // is there to count.
        Write("site/" + name, "<html><head><title>Garden page</title></head><body><p>Garden " +
                                  std::string(n % 2 == 0 ? "roses" : "seeds") +
                                  " garden compost garden " + std::to_string(n) +
                                  "</p></body></html>\n");
        // The start page links to all of them, so after its first page the fetch has far more to
        // do than the five it is allowed.
        start += "<a href=\"" + name + "\">page</a>\n";
    }
    Write("site/index.html", start + "</body></html>\n");
    TestSiteServer server((dir_ / "site").string());
    // Slow enough that progress is reported before the last page.
    server.SetAnswerDelay(std::chrono::milliseconds(5));
    server.Start();

    lexoscope::fetch::FetchRequest request;
    request.startUrl = server.Url("/index.html");
    request.saveFolder = (dir_ / "cancelled").string();
    request.delay = std::chrono::milliseconds(0);
    // One page at a time, so that few more can finish between the request to stop and the stop.
    request.connections = 1;
    // Declared outside the observer, which holds a pointer to it, and alive until FetchSite
    // returns. Atomic, so that setting and reading it on different threads is defined.
    std::atomic<bool> cancel{false};
    lexoscope::fetch::FetchObserver observer;
    observer.cancel = &cancel;
    observer.onProgress = [&cancel](const lexoscope::fetch::FetchProgress& progress) {
        // At least 5 and not exactly 5, in case no report comes with that very number.
        if (progress.fetched >= 5) {
            cancel = true;
        }
    };
    const lexoscope::fetch::FetchResult result = lexoscope::fetch::FetchSite(request, observer);
    EXPECT_TRUE(result.cancelled);
    // The whole site is 201 pages, the 200 and the start page; fewer shows that the fetch did stop
    // early.
    EXPECT_LT(result.pagesSaved, kPages + 1);
    EXPECT_GE(result.pagesSaved, 5);

    const Result later = Run({"--checked", "--dir", "cancelled", "--subdirs"});
    EXPECT_EQ(later.status, 0) << later.err;
    // How many pages were saved varies from run to run, so the word is looked for without its
    // count.
    EXPECT_NE(later.out.find("Garden="), std::string::npos) << later.out;
}

}  // namespace
