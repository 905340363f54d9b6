/*
 * Feeds the same pages of words to a WordGrouper and to GroupDetails and checks what the details
 * report about each shown group, the totals and one followed group. The grouper decides which
 * words belong together; the details are given pages and words and take the grouper in Finish, so
 * Finish comes after the last word of both. Options such as LeaveOutPages and Follow are set
 * before the first page starts. Groups are compared as text made by DescribeGroup, which keeps the
 * expected values of a case readable in one string.
 */
#include "core/tables/group_details.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope {
namespace {

using Page = std::vector<std::string>;

// One set of cases drives three tests. Two of them use the expected groups and totals; the one
// that compares two ways of adding takes just the pages and lets the two results check each other.
struct DetailCase {
    std::string name;
    // The position of a page in this list is the number that stands before "=" in the part of the
    // expected text after the bar.
    std::vector<Page> pages;
    // Per shown group: "head count: member=count ... | page=count ...".
    std::vector<std::string> groups;
    // Words first, then distinct spellings, over all pages and not just over the shown groups.
    // "garden" and "Garden" are two spellings.
    WordTotals totals;
};

// Each page's words in turn, to the grouping and the details alike.
void AddWordByWord(const std::vector<Page>& pages, WordGrouper& grouper, GroupDetails& details) {
    // A page without words is started as well, so the page numbers in the details stay equal to
    // the index here.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        details.StartPage("page" + std::to_string(i));
        for (const std::string& word : pages[i]) {
            grouper.Add(word);
            details.Add(word);
        }
    }
}

class GroupDetailsTest : public ::testing::TestWithParam<DetailCase> {};

// Compares the details with the case and then with the result table of the same grouper. Row i and
// group i have to be the same group, so a difference in order shows up as well as a difference in
// the count. The row holds its value as text, hence the conversion of the count.
TEST_P(GroupDetailsTest, GivesEveryMemberAndPageOfEachShownGroup) {
    const CodePage& codePage = testing::Cp1252();
    WordGrouper grouper(codePage);
    GroupDetails details;
    ResultTable table;
    AddWordByWord(GetParam().pages, grouper, details);
    grouper.AppendRows(table);
    details.Finish(grouper);

    std::vector<std::string> described;
    for (const GroupDetail& group : details.Groups()) {
        described.push_back(testing::DescribeGroup(group));
    }
    EXPECT_EQ(described, GetParam().groups);
    // Has to stop the test on a mismatch: the loop below indexes Groups() up to the number of rows
    // and would read past the end if there were fewer groups.
    ASSERT_EQ(details.Groups().size(), table.Count());
    for (std::size_t i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(std::to_string(details.Groups()[i].count), table.Rows()[i].value);
    }
    EXPECT_EQ(details.Totals().words, GetParam().totals.words);
    EXPECT_EQ(details.Totals().spellings, GetParam().totals.spellings);
}

// Without pages the groups, members and totals stay the same.
TEST_P(GroupDetailsTest, LeavesOutOnlyThePagesWhenAsked) {
    const CodePage& codePage = testing::Cp1252();
    WordGrouper grouper(codePage);
    GroupDetails details;
    // Set before the first StartPage; the pages are still started and named as in the other tests,
    // so the input is the same and just the output differs.
    details.LeaveOutPages();
    AddWordByWord(GetParam().pages, grouper, details);
    details.Finish(grouper);

    std::vector<std::string> described;
    std::vector<std::string> expected;
    for (const GroupDetail& group : details.Groups()) {
        described.push_back(testing::DescribeGroup(group));
    }
    for (const std::string& group : GetParam().groups) {
        // Keeps the text up to and including the bar: "plan9 3: plan9=1 plan=2 | 0=2 1=1" becomes
        // "plan9 3: plan9=1 plan=2 |". An expected text without a bar would become empty, since
        // npos + 1 wraps to 0.
        expected.push_back(group.substr(0, group.find('|') + 1));
    }
    EXPECT_EQ(described, expected);
    EXPECT_EQ(details.Totals().words, GetParam().totals.words);
    EXPECT_EQ(details.Totals().spellings, GetParam().totals.spellings);
}

// A page's distinct spellings at once, with a field each, as the checked-files
// run hands them over: the same groups, members, pages and fields as adding
// the words one by one.
TEST_P(GroupDetailsTest, TakesAPageAtOnceAsWordByWord) {
    const CodePage& codePage = testing::Cp1252();
    WordGrouper grouper(codePage);
    GroupDetails oneByOne;
    GroupDetails atOnce;
    for (std::size_t i = 0; i < GetParam().pages.size(); ++i) {
        oneByOne.StartPage("page" + std::to_string(i));
        atOnce.StartPage("page" + std::to_string(i));
        // These three lists run in parallel: index j means the same spelling in each, in the order
        // of first occurrence on the page. They start empty for each page, because AddPage takes
        // the counts of one page.
        std::vector<std::string> distinct;
        std::vector<PageWords::Spelling> spellings;
        std::vector<SpellingFields> fields;
        for (const std::string& word : GetParam().pages[i]) {
            grouper.Add(word);
            // Each page's words stand in a field of their own.
            const auto field = static_cast<PageField>(i % kPageFieldCount);
            SpellingFields where{{}, field};
            where.counts[static_cast<std::size_t>(field)] = 1;
            // Adds one occurrence at a time with a 1 in its field. The lists below gather the same
            // numbers, so a word standing twice on the page reaches AddPage once, with count 2 and
            // a 2 in that field.
            oneByOne.Add(word, 1, where);
            const auto known = std::find(distinct.begin(), distinct.end(), word);
            if (known == distinct.end()) {
                distinct.push_back(word);
                spellings.push_back({{}, 1});
                fields.push_back(where);
            } else {
                const auto at = static_cast<std::size_t>(known - distinct.begin());
                ++spellings[at].count;
                ++fields[at].counts[static_cast<std::size_t>(field)];
            }
        }
        // The texts are filled in once distinct has stopped growing. A push_back can move its
        // strings, which would leave anything that refers to them dangling.
        for (std::size_t j = 0; j < distinct.size(); ++j) {
            spellings[j].text = distinct[j];
        }
        atOnce.AddPage(spellings, fields);
    }
    // Both take the same grouper, which got each word once, so a difference between the two can
    // come only from the way the words were handed over.
    oneByOne.Finish(grouper);
    atOnce.Finish(grouper);

    ASSERT_EQ(atOnce.Groups().size(), oneByOne.Groups().size());
    for (std::size_t i = 0; i < oneByOne.Groups().size(); ++i) {
        EXPECT_EQ(testing::DescribeGroup(atOnce.Groups()[i]),
                  testing::DescribeGroup(oneByOne.Groups()[i]));
        EXPECT_EQ(atOnce.Groups()[i].fields, oneByOne.Groups()[i].fields);
    }
    EXPECT_EQ(atOnce.Totals().words, oneByOne.Totals().words);
    EXPECT_EQ(atOnce.Totals().spellings, oneByOne.Totals().spellings);
}

// In "PagesInReadingOrder" seeds=3 and seed=1 make the group count 4, and so do its pages with 1,
// 1 and 2. The three pages hold 2 + 3 + 2 = 7 words in the 4 spellings seeds, gate, gates and
// seed. In "ADigitHeadCountsOnce" the group counts 3, yet the totals keep all 5 words.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupDetailsTest,
    ::testing::Values(
        DetailCase{"SpellingsKeepTheirOwnCounts",
                   {{"garden", "Garden", "gardens", "GARDEN", "garden", "the"}},
                   {"garden 5: garden=2 Garden=1 gardens=1 GARDEN=1 | 0=5"},
                   {6, 5}},
        DetailCase{"PagesInReadingOrder",
                   {{"seeds", "gate"}, {"gate", "gates", "seed"}, {"seeds", "seeds"}},
                   {"seeds 4: seeds=3 seed=1 | 0=1 1=1 2=2", "gate 3: gate=2 gates=1 | 0=1 1=2"},
                   {7, 4}},
        // Words with blanks come from "@"; the row's key text cannot split them.
        DetailCase{"AWordWithABlankIsOneMember",
                   {{"mail box", "mail box", "mail boxes"}},
                   {"mail box 3: mail box=2 mail boxes=1 | 0=3"},
                   {3, 2}},
        // A head holding a digit counts only its first occurrence.
        DetailCase{"ADigitHeadCountsOnce",
                   {{"plan9", "plan", "plan9"}, {"plan", "plan9"}},
                   {"plan9 3: plan9=1 plan=2 | 0=2 1=1"},
                   {5, 2}},
        DetailCase{
            "GroupsSeenLessThanThriceAreNotShown", {{"garden", "garden", "seeds"}}, {}, {3, 2}}),
    [](const ::testing::TestParamInfo<DetailCase>& param) { return param.param.name; });

// ---- The group a word belongs to, shown or not ----

struct FollowCase {
    std::string name;
    std::vector<Page> pages;
    std::string word;      // empty: none asked for
    std::string followed;  // described; empty: none
};

// GoogleTest finds this through the namespace of the type and prints the case name in failure
// messages; otherwise it would dump the bytes of the struct.
void PrintTo(const FollowCase& c, std::ostream* out) {
    *out << c.name;
}

class FollowedGroupTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowedGroupTest, GivesTheWholeGroupOfTheWord) {
    const CodePage& codePage = testing::Cp1252();
    WordGrouper grouper(codePage);
    GroupDetails details;
    // Follow is left out altogether for an empty word, so that case checks a run in which no word
    // was asked for.
    if (!GetParam().word.empty()) {
        details.Follow(GetParam().word);
    }
    AddWordByWord(GetParam().pages, grouper, details);
    details.Finish(grouper);
    // Followed() is tested before it is dereferenced. No group gives the empty text, which is what
    // the cases without one expect.
    EXPECT_EQ(details.Followed() ? testing::DescribeGroup(*details.Followed()) : "",
              GetParam().followed);
}

// In "BelowTheShownCount" the group has 2 occurrences, too few for the table, and is still given
// in full. The word asked for, "GARDENING", stands on no page: it is enough that it would fall
// into the group.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowedGroupTest,
    ::testing::Values(FollowCase{"BelowTheShownCount",
                                 {{"garden", "seeds"}, {"seeds", "gardens"}},
                                 "GARDENING",
                                 "garden 2: garden=1 gardens=1 | 0=1 1=1"},
                      FollowCase{"AShownGroupAsTheTableHasIt",
                                 {{"seeds", "gate"}, {"gate", "gates", "seed"}, {"seeds", "seeds"}},
                                 "seed",
                                 "seeds 4: seeds=3 seed=1 | 0=1 1=1 2=2"},
                      FollowCase{"ADigitHeadCountsOnce",
                                 {{"plan9", "plan", "plan9"}, {"plan", "plan9"}},
                                 "plan",
                                 "plan9 3: plan9=1 plan=2 | 0=2 1=1"},
                      FollowCase{"NoGroupHoldsIt", {{"garden", "garden", "garden"}}, "zebra", ""},
                      FollowCase{"NoneAskedFor", {{"garden", "garden", "garden"}}, "", ""}),
    [](const ::testing::TestParamInfo<FollowCase>& param) { return param.param.name; });

}  // namespace
}  // namespace lexoscope
