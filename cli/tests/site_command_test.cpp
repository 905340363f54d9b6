// --url as the command runs it, where no network is needed: a site that
// cannot be read is a run error, an option out of place a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

class CliSiteTest : public CliTest {
  protected:
    CliSiteTest() { environment_.emplace_back("XDG_CACHE_HOME", (dir_ / "cache").string()); }
};

// Told as any run error: one line, exit 1, no table and no result file.
TEST_F(CliSiteTest, ASiteThatCannotBeReadIsARunError) {
    for (const std::string url : {"ftp://a.example/", "not a url"}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--url", url, "-o", "words.txt"},
                 {"--url", url, "--format", "json", "-o", "words.txt", "-q"}}) {
            const Result result = Run(args);
            EXPECT_EQ(result.status, 1) << url;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "lexoscope-cli: Not an http or https URL: \"" + url + "\"\n");
            EXPECT_FALSE(fs::exists(dir_ / "words.txt"));
        }
    }
}

TEST_F(CliSiteTest, OptionsOutOfPlaceAreUsageErrors) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--max-pages", "5", "a.html"},
         "--sitemap, --hosts, --max-pages, --depth, --save, --user-agent, --connections, "
         "--delay, --max-page-size, --timeout and --count-noindex go with --url"},
        {{"--url", "https://a.example/", "a.html"},
         "--url reads the site into a folder of its own: FILEs, --dir, --mask, --subdirs, "
         "--list and --null do not go with it"},
        {{"--url", "https://a.example/", "--delay", "0,5"},
         "--delay needs seconds from 0 to 3600, not \"0,5\""},
    };
    for (const auto& [args, message] : cases) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "lexoscope-cli: " + message + "\nTry 'lexoscope-cli --help'.\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "cache"));
}

}  // namespace
