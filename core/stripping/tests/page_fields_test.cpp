// Where the words stood: the stripper's field of each fragment, and each
// group's count split by field in both runs.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/reading/page_loading.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/stripping/page_fields.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/group_details.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfEntries;
using testing::OfFile;
using testing::TempDir;
using Lines = std::vector<std::string>;

// A page with every field; each word of more than three characters stands
// in the fields its name tells.
const char* const kEveryField =
    "<html><head><title>Alpha Bravo</title>\n"
    "<meta name=\"description\" content=\"Alpha Charlie\">\n"
    "<meta name=\"keywords\" content=\"alpha, delta\">\n"
    "</head><body>\n"
    "<h1>Alpha</h1>\n"
    "<H3 class=\"x\">Bravo</H3>\n"
    "<h6>Charlie</h6>\n"
    "<h2>Echoes</h2> echo echo\n"
    "<img src=\"a.png\" alt=\"Alpha Delta\">\n"
    "<p>Alpha bravo charlie delta</p>\n"
    "</body></html>\n";

// One group cut down to what these tests compare. With operator== below, whole lists of rows can
// be compared at once, so the order of the groups is checked too.
struct FieldRow {
    std::string head;
    FieldCounts fields;  // title, description, keywords, headings, alt, body
};

struct FieldCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    std::string name;
    bool keywords;
    std::vector<FieldRow> rows;
};

class PageFieldTest : public ::testing::TestWithParam<FieldCase> {
  protected:
    // Both switches are set because the tests read the groups and their split by field. The ignore
    // list path lies in the test's own folder, where the test itself writes nothing but the page,
    // so no list from elsewhere can change the counts.
    RunRequest Settings() const {
        RunRequest settings{.keywords = GetParam().keywords,
                            .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
        settings.details = true;
        settings.byField = true;
        return settings;
    }

    // Keeps the order of Groups() and leaves out members, pages and the total.
    static std::vector<FieldRow> Rows(const GroupDetails& details) {
        std::vector<FieldRow> rows;
        for (const GroupDetail& group : details.Groups()) {
            rows.push_back({group.head, group.fields});
        }
        return rows;
    }

    // Holds the page that the runs read, so it has to live as long as the fixture; GoogleTest
    // makes a new fixture, and so a new folder, for each case.
    TempDir dir_;
};

bool operator==(const FieldRow& a, const FieldRow& b) {
    return a.head == b.head && a.fields == b.fields;
}

// Without this a failed comparison would show the rows as raw bytes. The counts come out in the
// order named at FieldRow.
void PrintTo(const FieldRow& row, std::ostream* out) {
    *out << row.head << ":";
    for (const std::int64_t count : row.fields) {
        *out << " " << count;
    }
}

// The single-file run is checked first and then serves as the reference for the checked runs,
// whose result table must hold the same rows.
TEST_P(PageFieldTest, SplitsEachGroupByFieldInBothRuns) {
    const std::string page = dir_.Write("page.html", kEveryField);
    GroupDetails single;
    Buffers singleBuffers(Cp1251());
    RunSingleFile(OfFile(Settings(), page),
                  {.codePage = Cp1251(), .buffers = singleBuffers, .details = &single});
    EXPECT_EQ(Rows(single), GetParam().rows);

    // Three threads for one page covers the case of more threads than work.
    for (unsigned threads : {1u, 3u}) {
        // Details and buffers are made anew in each round: GroupDetails adds to what it holds, so
        // a reused one would double the counts.
        GroupDetails checked;
        Buffers buffers(Cp1251());
        RunRequest request = OfEntries(Settings(), {{page, true}});
        request.threads = threads;
        RunCheckedPages(request, {.codePage = Cp1251(), .buffers = buffers, .details = &checked});
        EXPECT_EQ(Rows(checked), GetParam().rows) << threads << " threads";
        EXPECT_EQ(buffers.table.RowTexts(), singleBuffers.table.RowTexts());
    }
}

// In the first case Alpha has 1 everywhere: title, description, keywords, h1, alt and paragraph.
// Echoes gets 1 for its h2 and 2 for the "echo echo" behind it. With keywords off Alpha loses its
// third count, and delta, left with two occurrences in alt and body, has no row at all.
INSTANTIATE_TEST_SUITE_P(Fields, PageFieldTest,
                         ::testing::Values(FieldCase{"KeywordsOn",
                                                     true,
                                                     {{"Alpha", {1, 1, 1, 1, 1, 1}},
                                                      {"Echoes", {0, 0, 0, 1, 0, 2}},
                                                      {"delta", {0, 0, 1, 0, 1, 1}},
                                                      {"Charlie", {0, 1, 0, 1, 0, 1}},
                                                      {"Bravo", {1, 0, 0, 1, 0, 1}}}},
                                           // The keywords meta tag is cut out like any tag.
                                           FieldCase{"KeywordsOff",
                                                     false,
                                                     {{"Alpha", {1, 1, 0, 1, 1, 1}},
                                                      {"Echoes", {0, 0, 0, 1, 0, 2}},
                                                      {"Charlie", {0, 1, 0, 1, 0, 1}},
                                                      {"Bravo", {1, 0, 0, 1, 0, 1}}}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Tags are given as they stand between the angle brackets, with attributes and in any case. "b"
// leaves the field at Heading because the h2 is still open. "h7" and "header" come after "/H2",
// when the field is Body again, so taking either for a heading would show.
TEST(FieldTrackerTest, FollowsTitleAndHeadingTags) {
    struct Step {
        std::string tag;
        PageField after;
    };
    const std::vector<Step> steps = {
        {"html", PageField::Body},    {"TITLE", PageField::Title},
        {"/title", PageField::Body},  {"h2 id=\"a\"", PageField::Heading},
        {"b", PageField::Heading},    {"/H2", PageField::Body},
        {"h7", PageField::Body},      {"header", PageField::Body},
        {"title/", PageField::Title},
    };
    // One tracker goes through all steps, so each expected field depends on the tags before it and
    // the order of the list matters.
    FieldTracker tracker;
    for (const Step& step : steps) {
        tracker.SeeTag(step.tag);
        EXPECT_EQ(tracker.TextField(), step.after) << step.tag;
    }
}

// The ten fields follow the page from top to bottom: title, description and keywords, then the
// four headings h1, H3, h6 and h2, the "echo echo" after the h2, the alt text and the paragraph.
// The keywords value "alpha, delta" is one fragment and so has one field.
TEST(FieldTrackerTest, TheStripperGivesOneFieldPerFragmentAndTheSameFragments) {
    PageLines page(Cp1251());
    page.AppendLines(SplitTextLines(kEveryField));
    FragmentList plain;
    RemoveTags(page, {.keywords = true}, plain);
    FragmentList withFields;
    std::vector<PageField> fields;
    RemoveTags(page, {.keywords = true}, withFields, fields);
    // Asking for fields must not change the text, or counts with and without the split would
    // differ.
    EXPECT_EQ(withFields.Lines(), plain.Lines());
    using enum PageField;
    EXPECT_EQ(fields, (std::vector<PageField>{Title, Description, Keywords, Heading, Heading,
                                              Heading, Heading, Body, Alt, Body}));
}

// Random pages over several threads: every group's fields add up to its
// count, and the split does not depend on the thread count.
TEST(FieldSumTest, TheFieldsOfAGroupAddUpToItsCount) {
    TempDir dir;
    // A fixed seed gives the same pages in every run. The standard fixes the output of mt19937 but
    // not that of its distributions, so the picks below use the remainder and stay the same with
    // any standard library.
    std::mt19937 random(1216);
    // Forms that differ by case or ending give the grouper something to join, and "abcd1" brings
    // in a word with a digit, for which GroupDetails::Complete has a rule of its own.
    const Lines words = {"Alpha", "alphas", "abcd1", "abcd", "Bravo", "bravos", "the", "a"};
    // Each wrapper has one '%' as the place for the words. They cover every field but keywords,
    // and body twice: in a paragraph and as bare text.
    const Lines wrappers = {"<title>%</title>",
                            "<h2>%</h2>",
                            "<p>%</p>",
                            "%",
                            "<img src=\"x\" alt=\"%\">",
                            "<meta name=\"description\" content=\"%\">"};
    std::vector<FileEntry> entries;
    for (int i = 0; i < 12; ++i) {
        std::string page;
        for (int line = 0; line < 20; ++line) {
            std::string text;
            for (int w = 0; w < 4; ++w) {
                text += words[random() % words.size()] + " ";
            }
            std::string wrapped = wrappers[random() % wrappers.size()];
            // A wrapper without '%' would make find return npos, and replace would then throw
            // std::out_of_range.
            wrapped.replace(wrapped.find('%'), 1, text);
            page += wrapped + "\n";
        }
        entries.push_back({dir.Write(std::to_string(i) + ".html", page), true});
    }
    std::vector<std::vector<FieldRow>> splits;
    for (unsigned threads : {1u, 3u}) {
        GroupDetails details;
        RunRequest settings{.keywords = true, .ignoreListPath = dir.Path() + "/IgnoreList.txt"};
        settings.details = true;
        settings.byField = true;
        settings.threads = threads;
        Buffers buffers(Cp1251());
        RunCheckedPages(OfEntries(settings, entries),
                        {.codePage = Cp1251(), .buffers = buffers, .details = &details});
        // With no groups the loop below would check nothing and the test would pass empty.
        ASSERT_FALSE(details.Groups().empty());
        std::vector<FieldRow> rows;
        for (const GroupDetail& group : details.Groups()) {
            // The start value also sets the type of the sum: a plain 0 would add up in int.
            EXPECT_EQ(std::accumulate(group.fields.begin(), group.fields.end(), std::int64_t{0}),
                      group.count)
                << group.head;
            rows.push_back({group.head, group.fields});
        }
        splits.push_back(rows);
    }
    // Compares heads, counts and order, so neither the split nor the sorting of groups may depend
    // on which thread read a page.
    EXPECT_EQ(splits[0], splits[1]);

    for (const FileEntry& entry : entries) {  // and page by page in the single-file run
        GroupDetails details;
        RunRequest settings{.keywords = true, .ignoreListPath = dir.Path() + "/IgnoreList.txt"};
        settings.details = true;
        settings.byField = true;
        Buffers buffers(Cp1251());
        RunSingleFile(OfFile(settings, entry.path),
                      {.codePage = Cp1251(), .buffers = buffers, .details = &details});
        for (const GroupDetail& group : details.Groups()) {
            EXPECT_EQ(std::accumulate(group.fields.begin(), group.fields.end(), std::int64_t{0}),
                      group.count)
                << entry.path << ": " << group.head;
        }
    }
}

}  // namespace
}  // namespace lexoscope
