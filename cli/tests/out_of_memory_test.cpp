// Memory and threads that run out: in every run mode the command ends with a
// message naming what ran out and where, and exit 1, never by a signal; it
// writes nothing to stdout and leaves the -o file as it was. The command runs
// with its address space bounded.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"
#include "testing/address_sanitizer.h"

namespace {

using lexoscope::testing::kAddressSanitizer;

constexpr rlim_t kMiB = 1 << 20;

struct OutOfMemoryCase {
    std::string name;
    std::vector<std::string> args;  // "PAGE": the big page; "DIR": the folder of small ones
    rlim_t addressSpace;
    std::string message;  // what stderr begins with, the page's path after it
    bool namesPage;
    friend void PrintTo(const OutOfMemoryCase& test, std::ostream* out) { *out << test.name; }
};

// A page of a million distinct words: its grouping needs far more than the
// limit (about 80 bytes a word), its reading less.
std::string DistinctWordsPage() {
    std::string page = "<html><body>\n";
    std::string word = "waaaaa";
    for (int paragraph = 0; paragraph < 50000; ++paragraph) {
        page += "<p>";
        for (int i = 0; i < 20; ++i) {
            for (std::size_t at = word.size() - 1; word[at]++ == 'z'; --at) {
                word[at] = 'a';
            }
            page += word;
            page += ' ';
        }
        page += "</p>\n";
    }
    return page;
}

class CliOutOfMemoryTest : public CliTest, public ::testing::WithParamInterface<OutOfMemoryCase> {
  protected:
    static void SetUpTestSuite() {
        pages_ = new lexoscope::testing::TempDir("lexoscope-oom");
        pages_->Write("distinct.html", DistinctWordsPage());
        for (int i = 0; i < 300; ++i) {
            pages_->Write("site/page" + std::to_string(i) + ".html",
                          "<p>alpha bravo page" + std::to_string(i) + "</p>\n");
        }
    }
    static void TearDownTestSuite() {
        delete pages_;
        pages_ = nullptr;
    }
    void SetUp() override {
        if (kAddressSanitizer) {
            GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
        }
    }

    static std::string Page() { return pages_->Path() + "/distinct.html"; }
    static inline lexoscope::testing::TempDir* pages_ = nullptr;
};

TEST_P(CliOutOfMemoryTest, IsAMessageAndExitOne) {
    const OutOfMemoryCase& test = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : test.args) {
        args.push_back(arg == "PAGE" ? Page() : arg == "DIR" ? pages_->Path() + "/site" : arg);
    }
    Write("out.txt", "previous");
    args.insert(args.end(), {"-o", "out.txt"});
    addressSpace_ = test.addressSpace;
    const Result result = Run(args);
    EXPECT_EQ(result.signal, 0) << result.err;
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err.rfind("lexoscope-cli: " + test.message, 0), 0u) << result.err;
    if (test.namesPage) {
        EXPECT_NE(result.err.find('"' + Page() + '"'), std::string::npos) << result.err;
    }
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "previous");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"out.txt"}) << "no temporary left";
}

// The limit lets the command start and read the page, and stops it early in
// the counting, so that each case ends within a few seconds.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliOutOfMemoryTest,
    ::testing::Values(
        OutOfMemoryCase{"SingleFile", {"PAGE"}, 100 * kMiB, "Not enough memory to ", true},
        OutOfMemoryCase{"Checked",
                        {"--checked", "--threads", "1", "PAGE"},
                        100 * kMiB,
                        "Not enough memory to ",
                        true},
        OutOfMemoryCase{"CheckedTwoThreads",
                        {"--checked", "--threads", "2", "PAGE", "PAGE"},
                        100 * kMiB,
                        "Not enough memory to ",
                        true},
        OutOfMemoryCase{
            "Phrases", {"--phrases", "3", "PAGE"}, 100 * kMiB, "Not enough memory to ", true},
        OutOfMemoryCase{"ByFieldJson",
                        {"--by-field", "--format", "json", "PAGE"},
                        100 * kMiB,
                        "Not enough memory to ",
                        true},
        OutOfMemoryCase{"DropRepeatedHtmlPerPage",
                        {"--checked", "--drop-repeated", "--format", "html", "--per-page", "PAGE",
                         "PAGE", "PAGE"},
                        100 * kMiB,
                        "Not enough memory to ",
                        true},
        OutOfMemoryCase{
            "Unicode", {"--unicode", "PAGE"}, 100 * kMiB, "Not enough memory to ", true},
        // Each thread's stack takes address space: far more threads than fit.
        OutOfMemoryCase{"ThreadsThatCannotStart",
                        {"--checked", "--threads", "1024", "--dir", "DIR"},
                        200 * kMiB,
                        "Cannot start 300 threads to read the pages: ",
                        false}),
    [](const ::testing::TestParamInfo<OutOfMemoryCase>& param) { return param.param.name; });

}  // namespace
