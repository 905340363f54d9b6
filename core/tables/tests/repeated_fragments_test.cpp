/*
 * Checks the run option that leaves out fragments repeated on many pages, the "furniture" of a
 * site such as menus and footers. A slow and simple reference computes the expected table and the
 * numbers of dropped fragments, and the real run is compared with it on small sites, random sites
 * and pages with fields. Pages are written to a temporary directory, because both ways read them
 * from files. A fragment counts as furniture when it stands on at least three pages and on at
 * least the given share of them in percent.
 */
#include "core/tables/repeated_fragments.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/reading/page_loading.h"
#include "core/runs/checked_run.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/group_details.h"
#include "core/words/word_list.h"
#include "testing/reference.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfEntries;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The plain word step over the fragments that are left.
Lines ReferenceTable(const Lines& fragments, const Lines& ignoreEntries) {
    // The ignore list sees the words as they were split; the character edits come after it and the
    // grouping last. Editing first could change which words match the list. The steps up to the
    // grouping work on the same list in place.
    Lines words = SplitWords(fragments);
    reference::ApplyIgnoreList(Cp1251(), ignoreEntries, words);
    EditWordCharacters(words);
    ResultTable table;
    reference::GroupWords(Cp1251(), words, table);
    return table.RowTexts();
}

// Holds the result of the reference and also that of a real run, so that the two can be compared
// field by field.
struct Expected {
    Lines table;
    DroppedFragments dropped;
};

// The plain way: every page's fragments as the fragment buffer reads them
// back, the furniture found by counting pages per text, then the plain
// word step over the fragments without it.
Expected WithoutFurniture(const std::vector<std::string>& pages, int share,
                          const Lines& ignoreEntries) {
    // Two passes are needed: how many pages hold a text is known only after the last page, so the
    // fragments of each page are kept until then.
    std::vector<Lines> fragmentsOfPage;
    std::map<std::string, int> pagesOf;
    for (const std::string& path : pages) {
        PageLines page(Cp1251());
        page.LoadPageFile(path);
        FragmentList fragments;
        // Keywords are read here because Run switches them on as well; otherwise the two sides
        // would see different fragments.
        RemoveTags(page, {.keywords = true}, fragments);
        fragmentsOfPage.push_back(fragments.Lines());
        // The set makes a text count once per page, however often it stands there.
        for (const std::string& text :
             std::set<std::string>(fragments.Lines().begin(), fragments.Lines().end())) {
            ++pagesOf[text];
        }
    }
    // Whole numbers avoid rounding at the limit: 3 of 6 pages at share 50 gives 300 >= 300 and is
    // furniture, at share 51 it gives 300 < 306 and is not. The texts asked for come from the
    // pages, so the lookup with [] adds no entry, not even during the loop over pagesOf below.
    const auto furniture = [&](const std::string& text) {
        const int on = pagesOf[text];
        return on >= 3 && on * 100 >= share * static_cast<int>(pages.size());
    };
    Expected expected;
    Lines kept;
    for (const Lines& fragments : fragmentsOfPage) {
        for (const std::string& text : fragments) {
            if (!furniture(text)) {
                kept.push_back(text);
                continue;
            }
            // Counts each place where a dropped text stood, also repeated ones on a page, while
            // the sum after this loop counts different texts. The dropped words are those left
            // after the ignore list, so ignored words inside furniture do not appear in the
            // number.
            ++expected.dropped.occurrences;
            Lines words = SplitWords({text});
            reference::ApplyIgnoreList(Cp1251(), ignoreEntries, words);
            expected.dropped.words += static_cast<std::int64_t>(words.size());
        }
    }
    for (const auto& [text, on] : pagesOf) {
        expected.dropped.fragments += furniture(text) ? 1 : 0;
    }
    expected.table = ReferenceTable(kept, ignoreEntries);
    return expected;
}

// The temporary directory belongs to the fixture, and GoogleTest makes a new fixture for each
// test, so no test sees the pages or the ignore list of another.
class RepeatedFragmentsTest : public ::testing::Test {
  protected:
    // Runs with the given share over the pages; checks that one and three
    // threads agree.
    Expected Run(const std::vector<std::string>& pages, int share) const {
        std::vector<FileEntry> entries;
        for (const std::string& page : pages) {
            entries.push_back({page, true});
        }
        Expected got[2];
        const unsigned threadCounts[2] = {1, 3};
        for (int i = 0; i < 2; ++i) {
            // The list is looked for in the temporary directory. Tests that write no such file
            // there pass an empty list to the reference; a test that writes one must give the
            // reference the same entries.
            RunRequest settings{.keywords = true,
                                .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
            settings.dropRepeatedShare = share;
            settings.threads = threadCounts[i];
            // New buffers for each thread count, so the second run does not add to the table of
            // the first.
            Buffers buffers(Cp1251());
            RunCheckedPages(OfEntries(settings, entries),
                            {.codePage = Cp1251(), .buffers = buffers, .dropped = &got[i].dropped});
            got[i].table = buffers.table.RowTexts();
        }
        EXPECT_EQ(got[0].table, got[1].table) << "1 and 3 threads";
        EXPECT_EQ(got[0].dropped.words, got[1].dropped.words);
        // The result with one thread stands for both; the comparison with the reference is done on
        // this one.
        return got[0];
    }

    TempDir dir_;
};

// Three list items give three fragments. "Gardens" here and "gardens" in the footer also occur in
// the body text of the pages, so wrongly kept or dropped furniture changes a count in the table.
const char* const kMenu = "<ul><li>Home</li><li>Gardens</li><li>Contact</li></ul>\n";
const char* const kFooter = "<p>Copyright Gardening Club, gardens since 1990</p>\n";

// The two flags say what the limits should give for the case. They are a check beside the
// reference, which applies the same rule in its own code and could share a mistake in it.
struct SiteCase {
    const char* name;
    int pages;     // of the site, each with the menu and the footer
    int footerOn;  // pages that have the footer (the first ones)
    int share;
    bool menuLeftOut;
    bool footerLeftOut;
};

// The base is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would bring in a second Test.
class SiteTest : public RepeatedFragmentsTest, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(SiteTest, LeavesOutWhatEnoughPagesRepeatAndEqualsThePlainRunWithoutIt) {
    const SiteCase& c = GetParam();
    std::vector<std::string> pages;
    // The page number inside both paragraphs makes their texts differ from page to page, so none
    // of them can become furniture. The footer goes on the first pages, the menu on all.
    for (int i = 0; i < c.pages; ++i) {
        std::string page = "<html><body>\n" + std::string(kMenu);
        page += "<p>Tomatoes like warm gardens, tomatoes like water " + std::to_string(i) +
                "</p>\n<p>Roses and rosehips, page " + std::to_string(i) + "</p>\n";
        if (i < c.footerOn) {
            page += kFooter;
        }
        pages.push_back(dir_.Write(std::to_string(i) + ".html", page + "</body></html>\n"));
    }
    // No ignore list is written for these sites, hence the empty entries.
    const Expected expected = WithoutFurniture(pages, c.share, {});
    const Expected got = Run(pages, c.share);
    EXPECT_EQ(got.table, expected.table);
    EXPECT_EQ(got.dropped.fragments, expected.dropped.fragments);
    EXPECT_EQ(got.dropped.occurrences, expected.dropped.occurrences);
    EXPECT_EQ(got.dropped.words, expected.dropped.words);
    // The menu is three fragments, the footer one.
    EXPECT_EQ(got.dropped.fragments, (c.menuLeftOut ? 3 : 0) + (c.footerLeftOut ? 1 : 0));
}

// The share and the minimum of three pages are tried apart. Two of two pages at share 1 pass the
// share (200 >= 2) but are too few; three of five pass both (300 >= 5). At share 100, three of
// four fail the share, as 300 < 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteTest,
    ::testing::Values(SiteCase{"ThreePagesDefaultShare", 3, 3, 50, true, true},
                      SiteCase{"FooterOnTwoOfThreeIsTooFewPages", 3, 2, 50, true, false},
                      SiteCase{"FooterOnThreeOfSixAtHalf", 6, 3, 50, true, true},
                      SiteCase{"FooterOnThreeOfSixAboveHalf", 6, 3, 51, true, false},
                      SiteCase{"EveryPageAtTheWholeShare", 4, 4, 100, true, true},
                      SiteCase{"ThreeOfFourBelowTheWholeShare", 4, 3, 100, true, false},
                      SiteCase{"TwoPagesNeverEnough", 2, 2, 1, false, false},
                      SiteCase{"OnePercentStillNeedsThreePages", 5, 3, 1, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// The site above with fields: each page has its own description, keywords,
// heading, body and image text, and with furniture also a title repeated on
// every page, the menu, and a footer that is a heading on the last page.
// "Seeds for warm gardens" is a heading on one page and body on another;
// "Roses and rosehips" stands on one page both as a heading and in the body.
std::string SitePageWithFields(int i, bool furniture) {
    // The number goes into the description, the keywords, the h1, the long paragraph and the image
    // text, so these stay different between pages and are kept at any share.
    const std::string n = std::to_string(i);
    std::string page = "<html><head>\n";
    if (furniture) {
        page += "<title>Gardening Club</title>\n";
    }
    page += "<meta name=\"description\" content=\"Tomatoes and roses, page " + n + "\">\n";
    page += "<meta name=\"keywords\" content=\"tomatoes, roses, kit " + n + "\">\n";
    page += "</head><body>\n";
    if (furniture) {
        page += kMenu;
    }
    page += "<h1>Tomatoes of page " + n + "</h1>\n";
    page += "<p>Tomatoes like warm gardens, the sun and an hour of water " + n + "</p>\n";
    page += "<img src=\"t.png\" alt=\"Red tomatoes in a pot " + n + "\">\n";
    // Made for pages 0 to 2: "Seeds for warm gardens" then stands on two pages, one below the
    // minimum, and "Roses and rosehips" twice on a single page. Both must stay. With a fourth page
    // the seeds line would reach three pages and turn into furniture.
    if (i == 0) {
        page += "<h2>Roses and rosehips</h2>\n<p>Roses and rosehips</p>\n";
    } else if (i == 1) {
        page += "<h3>Seeds for warm gardens</h3>\n";
    } else {
        page += "<p>Seeds for warm gardens</p>\n";
    }
    if (furniture) {
        // The footer text is the same in both elements. It makes up one of the five furniture
        // fragments only if texts are matched across pages whatever element they stand in.
        page +=
            i == 2 ? "<h6>Copyright Gardening Club</h6>\n" : "<p>Copyright Gardening Club</p>\n";
    }
    return page + "</body></html>\n";
}

// The title, the three menu items and the footer.
constexpr std::int64_t kFurnitureFragments = 5;

// The share applies to the run under test; the run it is compared with has the filter off.
struct DetailsCase {
    const char* name;
    bool furniture;  // in the pages, else nothing stands on every page
    int share;
    bool byField;
    bool unicode;
};

struct DetailedRun {
    Lines table;
    Lines groups;
    WordTotals totals;
    std::size_t pages = 0;
    // Must start at zero, since the counts of the shown groups are added to it one by one. Words
    // of groups that are not shown are missing from these sums.
    FieldCounts fieldSums{};
    DroppedFragments dropped;
};

class DetailsTest : public RepeatedFragmentsTest,
                    public ::testing::WithParamInterface<DetailsCase> {
  protected:
    // Field and reading options come from the case, while share and threads are arguments, because
    // one test makes both a plain reference run and filtered runs with the same options.
    DetailedRun RunWithDetails(const std::vector<std::string>& pages, int share,
                               unsigned threads) const {
        const DetailsCase& c = GetParam();
        std::vector<FileEntry> entries;
        for (const std::string& page : pages) {
            entries.push_back({page, true});
        }
        GroupDetails details;
        DetailedRun run;
        RunRequest settings{
            .readingKind = c.unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage,
            .keywords = true,
            .ignoreListPath = dir_.Path() + "/IgnoreList.txt",
            .details = true};
        settings.dropRepeatedShare = share;
        settings.byField = c.byField;
        settings.threads = threads;
        Buffers buffers(Cp1251());
        // The run writes into details and into run.dropped through the pointers given here, so
        // both are read only after it returns.
        RunCheckedPages(OfEntries(settings, entries), {.codePage = Cp1251(),
                                                       .buffers = buffers,
                                                       .details = &details,
                                                       .dropped = &run.dropped});
        run.table = buffers.table.RowTexts();
        for (const GroupDetail& group : details.Groups()) {
            run.groups.push_back(testing::DescribeGroup(group, c.byField));
            for (std::size_t field = 0; field < kPageFieldCount; ++field) {
                run.fieldSums[field] += group.fields[field];
            }
        }
        run.totals = details.Totals();
        run.pages = details.Pages().size();
        return run;
    }
};

// The details of the run that leaves the furniture out equal those of the
// run without the filter over the same pages without their furniture: the
// fields of every kept word, and the totals with the short words.
TEST_P(DetailsTest, EqualThoseOfThePagesWithoutTheFurniture) {
    const DetailsCase& c = GetParam();
    std::vector<std::string> pages;
    std::vector<std::string> bare;
    // Three pages are the fewest that can have furniture. Equal file names in two directories keep
    // the order of the pages alike, so page numbers in the described groups can be compared.
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::to_string(i) + ".html";
        pages.push_back(dir_.Write("site/" + name, SitePageWithFields(i, c.furniture)));
        bare.push_back(dir_.Write("bare/" + name, SitePageWithFields(i, false)));
    }
    const DetailedRun expected = RunWithDetails(bare, 0, 1);
    // Guards against a comparison of nothing with nothing: the checks below would pass if both
    // runs found no groups.
    ASSERT_FALSE(expected.groups.empty());
    if (c.byField) {
        // Every field but the title holds words of a shown group.
        for (std::size_t field = 1; field < kPageFieldCount; ++field) {
            EXPECT_GT(expected.fieldSums[field], 0) << kPageFieldNames[field];
        }
    }
    for (const unsigned threads : {1U, 2U}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const DetailedRun got = RunWithDetails(pages, c.share, threads);
        // Furniture stands on all three pages, so it is dropped at share 50 and also at 100, where
        // 300 >= 300 just holds.
        EXPECT_EQ(got.dropped.fragments, c.furniture ? kFurnitureFragments : 0);
        EXPECT_EQ(got.table, expected.table);
        EXPECT_EQ(got.groups, expected.groups);
        EXPECT_EQ(got.totals.words, expected.totals.words);
        EXPECT_EQ(got.totals.spellings, expected.totals.spellings);
        EXPECT_EQ(got.pages, expected.pages);
        // The only title in these pages is furniture, and pages without furniture have none, so a
        // count here would come from a word that should have been dropped.
        EXPECT_EQ(got.fieldSums[static_cast<std::size_t>(PageField::Title)], 0);
    }
}

// The cases with byField off check the path that gives details without fields, where the totals
// still have to leave out the dropped words. The cases without furniture check that an active
// filter which finds nothing changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetailsTest,
    ::testing::Values(DetailsCase{"FieldsWithoutTheFurniture", true, 50, true, false},
                      DetailsCase{"FieldsAtTheWholeShare", true, 100, true, false},
                      DetailsCase{"FieldsInTheUnicodeReading", true, 50, true, true},
                      DetailsCase{"FieldsWhenNothingIsFurniture", false, 100, true, false},
                      DetailsCase{"TotalsWithoutTheFurniture", true, 50, false, false},
                      DetailsCase{"TotalsWhenNothingIsFurniture", false, 100, false, false},
                      DetailsCase{"TotalsInTheUnicodeReading", true, 50, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Share 1 is passed by a single page of three (100 >= 3), so the repeated line is kept only
// because pages are counted and not occurrences. "seeds" then comes to 3 from the first lines and
// 5 from the repeated one, which makes 8.
TEST_F(RepeatedFragmentsTest, AFragmentRepeatedOnOnePageOnlyStays) {
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) {
        std::string page = "<p>Page " + std::to_string(i) + " speaks of seeds</p>\n";
        if (i == 1) {
            for (int n = 0; n < 5; ++n) {
                page += "<p>Buy these seeds today</p>\n";
            }
        }
        pages.push_back(dir_.Write(std::to_string(i) + ".html", page));
    }
    const Expected got = Run(pages, 1);
    EXPECT_EQ(got.dropped.fragments, 0);
    EXPECT_EQ(got.table, WithoutFurniture(pages, 1, {}).table);
    EXPECT_EQ(got.table.front(), "seeds=8");
}

// Pages made of a few shared and many own fragments in random order, so
// that a spelling first met in furniture is first kept much later.
TEST_F(RepeatedFragmentsTest, AgreesWithThePlainRunOnRandomSites) {
    // The fixed seed builds the same sites each time the test program runs, so a failure can be
    // repeated. Numbers are taken with % rather than from a standard distribution, whose results
    // differ between libraries.
    std::mt19937 random(20261216);
    // A shared text is used alone as a fragment, so it soon stands on several pages. An own
    // fragment joins two random picks from 8 texts, which gives 64 pairs; one that happens to
    // repeat is no problem, since the reference counts it too.
    const Lines shared = {
        "House houses housing", "report sport",         "the port Report", "Windowing window@box",
        "\"model\" modem",      "runner running abcd1", "home HOME",       "a b c"};
    const Lines own = {"housing windows",  "report", "abcd abcd", "running modem model",
                       "sport sport PORT", "e@mail", "houses",    "Windowing"};
    // Has to be written before the first run, and its entries must stay the same as the list given
    // to the reference below.
    dir_.Write("IgnoreList.txt", "sport\r\nHOME\r\n");
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> pages;
        // Gives 3 to 10 pages with 0 to 11 fragments each, so pages without any text take part as
        // well and count towards the number of pages in the share.
        const int count = 3 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            std::string page;
            for (int f = static_cast<int>(random() % 12); f > 0; --f) {
                const bool common = random() % 2 == 0;
                const Lines& from = common ? shared : own;
                page += "<p>" + from[random() % from.size()] +
                        (common ? "" : " " + own[random() % own.size()]) + "</p>\n";
            }
            // The round is part of the name, so the pages of an earlier round are not overwritten.
            pages.push_back(
                dir_.Write(std::to_string(round) + "-" + std::to_string(i) + ".html", page));
        }
        // The same site is tried with each share. With 10 pages the shares 1 and 30 both ask for
        // three pages, 50 for five and 90 for nine.
        for (int share : {1, 30, 50, 90}) {
            const Expected expected = WithoutFurniture(pages, share, {"sport", "HOME"});
            const Expected got = Run(pages, share);
            // Stops at the first difference and names the round and the share, which is what is
            // needed to find the site again.
            ASSERT_EQ(got.table, expected.table) << "round " << round << ", share " << share;
            ASSERT_EQ(got.dropped.fragments, expected.dropped.fragments);
            ASSERT_EQ(got.dropped.occurrences, expected.dropped.occurrences);
            ASSERT_EQ(got.dropped.words, expected.dropped.words);
        }
    }
}

}  // namespace
}  // namespace lexoscope
