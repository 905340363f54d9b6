// The options of --url as the parser takes them: the FetchRequest they make,
// the run they imply, and the values and combinations it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/site_options.h"

namespace {

using lexoscope::fetch::FetchRequest;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::vector<std::string> WithUrl(std::vector<std::string> args) {
    args.insert(args.begin(), {"--url", "https://a.example/"});
    return args;
}

// One command line and what must hold afterwards. The check gets the whole request, so a row can
// look at just the fields its options touch.
struct ValueCase {
    std::vector<std::string> options;  // after --url
    std::function<void(const FetchRequest&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing row would be shown as raw bytes. The row with no options prints as
// nothing.
void PrintTo(const ValueCase& c, std::ostream* out) {
    for (const std::string& option : c.options) {
        *out << option << ' ';
    }
}

class SiteOptionValueTest : public ::testing::TestWithParam<ValueCase> {};

// The shared part of each row: parse, make sure there is a request, then hand it to the row's own
// check. A refused option throws out of ParseOptions and fails the row before any check runs.
TEST_P(SiteOptionValueTest, FillsTheFetchRequest) {
    const cli::Options options = cli::ParseOptions(WithUrl(GetParam().options));
    // An ASSERT, since the lines below dereference the optional.
    ASSERT_TRUE(options.site.has_value());
    EXPECT_EQ(options.site->startUrl, "https://a.example/");
    GetParam().check(*options.site);
}

const std::vector<ValueCase> kValueCases = {
    {{},
     [](const FetchRequest& r) {
         // No option in this row sets the version, so it is compared with a default-built request
         // instead of a literal that would have to follow each release.
         const FetchRequest defaults;
         EXPECT_EQ(r.saveFolder, "");
         EXPECT_TRUE(r.hosts.empty());
         EXPECT_FALSE(r.sitemaps);
         EXPECT_EQ(r.maxPages, 10000u);
         // Unset is a state of its own: "--depth 0" further down gives a depth that is set and is
         // 0.
         EXPECT_FALSE(r.maxDepth.has_value());
         // 16 shifted by 20 bits is 16,777,216 bytes, the 16 MB default. The shift is done in
         // std::size_t, the same way as in the size rows below.
         EXPECT_EQ(r.maxPageSize, std::size_t{16} << 20);
         EXPECT_EQ(r.connections, 4);
         // Unset here, while "--delay 0" gives a delay that is set to 0 ms. The two must stay
         // apart.
         EXPECT_FALSE(r.delay.has_value());
         EXPECT_EQ(r.timeout, seconds(30));
         EXPECT_EQ(r.stallTimeout, seconds(15));
         EXPECT_EQ(r.productToken, "Lexoscope");
         EXPECT_EQ(r.productVersion, defaults.productVersion);
         EXPECT_FALSE(r.countNoindex);
     }},
    {{"--save", "out/site", "--sitemap", "--count-noindex"},
     [](const FetchRequest& r) {
         EXPECT_EQ(r.saveFolder, "out/site");
         EXPECT_TRUE(r.sitemaps);
         EXPECT_TRUE(r.countNoindex);
     }},
    {{"--hosts", "Blog.A.example,b.example:8080,[::1]:8080"},
     [](const FetchRequest& r) {
         // Names come out in lower case and in the order given, with their ports kept. The
         // brackets set the colons of an IPv6 address apart from the one before its port.
         EXPECT_EQ(r.hosts,
                   (std::vector<std::string>{"blog.a.example", "b.example:8080", "[::1]:8080"}));
     }},
    {{"--max-pages", "1", "--depth", "0", "--connections", "1"},
     [](const FetchRequest& r) {
         // The lowest value each of the three takes. For pages and connections 0 is refused, see
         // BadValueCases; for the depth it is valid.
         EXPECT_EQ(r.maxPages, 1u);
         // An optional equals a plain value just when it holds one, so this also proves that the
         // depth is set.
         EXPECT_EQ(r.maxDepth, 0);
         EXPECT_EQ(r.connections, 1);
     }},
    {{"--max-pages=10000000", "--depth=1000", "--connections=64"},
     [](const FetchRequest& r) {
         // The highest values, one below the first refused ones (10000001, 1001 and 65). The row
         // also shows that "--name=value" is read like "--name value".
         EXPECT_EQ(r.maxPages, 10'000'000u);
         EXPECT_EQ(r.maxDepth, 1000);
         EXPECT_EQ(r.connections, 64);
     }},
    {{"--max-pages", "007", "--depth", "03"},
     [](const FetchRequest& r) {
         // Leading zeros are taken and change nothing.
         EXPECT_EQ(r.maxPages, 7u);
         EXPECT_EQ(r.maxDepth, 3);
     }},
    {{"--user-agent", "My_Crawler-2"},
     [](const FetchRequest& r) { EXPECT_EQ(r.productToken, "My_Crawler-2"); }},
    {{"--delay", "0"}, [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(0)); }},
    {{"--delay", "0.25"}, [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(250)); }},
    {{"--delay", ".5"}, [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(500)); }},
    {{"--delay", "2"}, [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(2000)); }},
    // To the millisecond, rounded half up.
    {{"--delay", "1.0005"}, [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(1001)); }},
    {{"--delay", "1.00049999"},
     [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(1000)); }},
    {{"--delay", "3600.000"},
     [](const FetchRequest& r) { EXPECT_EQ(r.delay, milliseconds(3'600'000)); }},
    {{"--max-page-size", "1024"}, [](const FetchRequest& r) { EXPECT_EQ(r.maxPageSize, 1024u); }},
    {{"--max-page-size", "1K"}, [](const FetchRequest& r) { EXPECT_EQ(r.maxPageSize, 1024u); }},
    {{"--max-page-size", "3m"},
     [](const FetchRequest& r) { EXPECT_EQ(r.maxPageSize, std::size_t{3} << 20); }},
    {{"--max-page-size", "1G"},
     [](const FetchRequest& r) { EXPECT_EQ(r.maxPageSize, std::size_t{1} << 30); }},
    {{"--max-page-size", "1048576k"},
     [](const FetchRequest& r) { EXPECT_EQ(r.maxPageSize, std::size_t{1} << 30); }},
    // The stall timeout is never longer than the request's.
    {{"--timeout", "5"},
     [](const FetchRequest& r) {
         EXPECT_EQ(r.timeout, seconds(5));
         // The 15 seconds of the default would outlast a request of 5, so the smaller of the two
         // is taken.
         EXPECT_EQ(r.stallTimeout, seconds(5));
     }},
    {{"--timeout", "3600"},
     [](const FetchRequest& r) {
         EXPECT_EQ(r.timeout, seconds(3600));
         // A longer request does not raise it: the smaller of 15 and 3600 is 15.
         EXPECT_EQ(r.stallTimeout, seconds(15));
     }},
    // The last of an option given twice counts, as for every option.
    {{"--connections", "2", "--connections", "8"},
     [](const FetchRequest& r) { EXPECT_EQ(r.connections, 8); }},
};

// Each row becomes a test numbered by its place from 0: /0 has no options and /7 is "--delay 0". A
// row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Values, SiteOptionValueTest, ::testing::ValuesIn(kValueCases));

// --url reads what it saved as --dir DIR --subdirs --checked would.
TEST(SiteOptionTest, ImpliesACheckedRunOverTheSavedFolder) {
    // Once without and once with a folder named by the user, since the path is the one thing that
    // should differ.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--save", "out"}}) {
        const cli::Options options = cli::ParseOptions(WithUrl(extra));
        EXPECT_TRUE(options.request.checked);
        ASSERT_TRUE(options.request.folder.has_value());
        // The parser picks no folder itself: without --save the path stays empty.
        EXPECT_EQ(options.request.folder->path, extra.empty() ? "" : "out");
        // The mask can't come from the user here, as --mask is refused together with --url; the
        // default has to be filled in.
        EXPECT_EQ(options.request.folder->mask, lexoscope::kDefaultMask);
        EXPECT_TRUE(options.request.folder->subfolders);
        EXPECT_TRUE(options.request.entries.empty());
        EXPECT_FALSE(options.request.fileListOnly);
    }
    EXPECT_FALSE(cli::ParseOptions({"page.html"}).site.has_value());
}

// Every option of a checked run goes with --url.
TEST(SiteOptionTest, TakesTheOptionsOfACheckedRun) {
    // The options are grouped so that each row also meets the run's own rules. --stage, for one,
    // stands in a row without --format, because that pair is refused with or without --url.
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"--checked", "--format", "json", "-o", "words.json", "--per-page"},
             {"--phrases", "2", "--by-field", "--format", "csv"},
             {"--stopwords", "en,de", "--drop-repeated=30", "--threads", "2", "-q"},
             {"--context", "word", "--width", "10"},
             {"--unicode", "--main-content", "--keywords", "--lang", "ru", "--format", "html"},
             {"--stage", "words", "--codepage", "windows-1251", "--ignore-list", "list.txt"}}) {
        // The loop runs in one test, so the first option of the row is what tells a failure apart.
        SCOPED_TRACE(extra.front());
        EXPECT_NO_THROW(cli::ParseOptions(WithUrl(extra)));
    }
}

// Unlike in ValueCase, args is the whole command line, since some rows are about --url being
// absent. The message is compared in full, so a change of wording in the parser has to be made
// here as well.
struct RefusalCase {
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    for (const std::string& arg : c.args) {
        *out << arg << ' ';
    }
}

class SiteOptionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SiteOptionRefusalTest, IsAUsageErrorThatSaysWhy) {
    // A try block and not EXPECT_THROW, because the text of the error is checked too. An exception
    // of another type passes the handler by and fails the test.
    try {
        cli::ParseOptions(GetParam().args);
        FAIL() << "taken";
    } catch (const cli::UsageError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Builds the rows from a table of message beginnings, each with the values that must be refused
// with it. Some values lie just outside a range, as 1025M does when 1G is 1024M; others have the
// wrong form, as "16MB" or "1e4".
std::vector<RefusalCase> BadValueCases() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
        {"--max-pages needs a number from 1 to 10000000", {"0", "10000001", "1e4", "-1", "ten"}},
        {"--depth needs a number from 0 to 1000", {"1001", "-1", "1.5", "any"}},
        {"--connections needs a number from 1 to 64", {"0", "65", "4x"}},
        {"--delay needs seconds from 0 to 3600",
         {"3600.001", "3601", "1.", ".", "1.2.3", "1e3", "-1", "0,5", "1s", " 1"}},
        {"--max-page-size needs a size from 1K to 1G (bytes, or K, M or G after it)",
         {"1023", "0K", "2G", "1025M", "1T", "K", "16MB", "1.5M", "-1K"}},
        {"--timeout needs seconds from 1 to 3600", {"0", "3601", "1.5", "30s"}},
        {"--hosts needs host names separated by commas",
         {",a.example", "a.example,", "a.example,,b.example", "a b", "a.example/path",
          "http://a.example", "user@a.example"}},
        {"--user-agent needs a name of letters, digits, \"-\" and \"_\"",
         {"Lexoscope/1.0", "my bot", "bot*", "b\xc3\xb6t", "(bot)"}},
    };
    std::vector<RefusalCase> cases;
    for (const auto& [message, values] : bad) {
        // The option's name is cut from its message: "--depth needs a number..." gives "--depth".
        // A new message must therefore begin with the option and a space.
        const std::string option = message.substr(0, message.find(' '));
        for (const std::string& value : values) {
            // The value goes in as an argument of its own, so "-1" must be read as the value and
            // not as another option. The message repeats it as typed: --depth with "1.5" ends in:
            // from 0 to 1000, not "1.5".
            cases.push_back({WithUrl({option, value}), message + ", not \"" + value + "\""});
        }
    }
    return cases;
}

// The prefix has to differ from that of the other instantiation of this suite below.
INSTANTIATE_TEST_SUITE_P(BadValues, SiteOptionRefusalTest, ::testing::ValuesIn(BadValueCases()));

// Options that are fine alone but not together: first those of a fetch without --url, then those
// that name files or folders with it, and last a few rules that hold for other runs too.
std::vector<RefusalCase> CombinationCases() {
    std::vector<RefusalCase> cases;
    for (const std::vector<std::string>& fetchOnly :
         std::vector<std::vector<std::string>>{{"--sitemap"},
                                               {"--hosts", "b.example"},
                                               {"--max-pages", "5"},
                                               {"--depth", "2"},
                                               {"--save", "out"},
                                               {"--user-agent", "bot"},
                                               {"--connections", "2"},
                                               {"--delay", "1"},
                                               {"--max-page-size", "1M"},
                                               {"--timeout", "10"},
                                               {"--count-noindex"},
                                               // Told before a value it could not take.
                                               {"--max-pages", "0"}}) {
        std::vector<std::string> args = fetchOnly;
        // Gives the run a folder to read, so that the fetch option is what is left to refuse.
        args.insert(args.end(), {"--checked", "--dir", "site"});
        cases.push_back({args, cli::kFetchOnlyWithoutUrl});
    }
    const std::string withoutFiles =
        "--url reads the site into a folder of its own: FILEs, --dir, --mask, --subdirs, "
        "--list and --null do not go with it";
    // The same text answers each of these, whichever option is at fault. A name after "--" counts
    // as a FILE like any other.
    for (const std::vector<std::string>& extra :
         std::vector<std::vector<std::string>>{{"page.html"},
                                               {"--", "page.html"},
                                               {"--dir", "site"},
                                               {"--mask", "htm"},
                                               {"--subdirs"},
                                               {"--list"},
                                               {"--list", "-0"},
                                               // Before any of its own values.
                                               {"--max-pages", "0", "--dir", "site"}}) {
        cases.push_back({WithUrl(extra), withoutFiles});
    }
    // The run's own rules hold as with --dir.
    cases.push_back({WithUrl({"--stage", "words", "--format", "json"}),
                     "--format writes the table: it does not go with --stage"});
    // The empty value comes after a good one from WithUrl and is still refused; the earlier URL
    // does not stand in for it.
    cases.push_back({WithUrl({"--url="}), "option \"--url\" needs a value"});
    // An empty folder would look the same as no --save at all, as saveFolder is "" by default, so
    // it has to be refused while parsing.
    cases.push_back(
        {{"--save", "", "--url", "https://a.example/"}, "option \"--save\" needs a value"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Combinations, SiteOptionRefusalTest,
                         ::testing::ValuesIn(CombinationCases()));

}  // namespace
