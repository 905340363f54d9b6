/*
 * Pins down the edge cases of the text helpers with literal inputs and results: empty arguments,
 * bytes outside ASCII, overlapping matches and the code limits at which a character counts as a
 * blank or calls for a full stop.
 */
#include "core/text/text.h"

#include <gtest/gtest.h>

#include "core/text/error.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Ru;

// ---- UpperAscii and TrimBlank ----

TEST(TextHelpers, UpperAsciiFoldsOnlyAToZ) {
    // The underscore lies between Z and a, and the brace directly after z, so a range one too wide
    // would change them.
    EXPECT_EQ(UpperAscii("aZ09_z{" + Ru("ж")), "AZ09_Z{" + Ru("ж"));
}

TEST(TextHelpers, TrimBlankRemovesEveryCodeUpTo32AtBothEnds) {
    EXPECT_EQ(TrimBlank(std::string("\t\x01 a b \r\n\x1f", 9)), "a b");
    EXPECT_EQ(TrimBlank(" \t "), "");
    // Bytes of 0x80 and above are letters of the code page, not blanks.
    EXPECT_EQ(TrimBlank("\xA0x\xA0"), "\xA0x\xA0");
}

// ---- FindOneBased and ReplaceAll ----

struct PosCase {
    const char* needle;
    const char* text;
    std::size_t position;
};

void PrintTo(const PosCase& c, std::ostream* out) {
    *out << testing::Printable(c.needle) << " in " << testing::Printable(c.text);
}

class FindOneBasedTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(FindOneBasedTest, FindsTheFirstOccurrenceCountingFromOne) {
    EXPECT_EQ(FindOneBased(GetParam().needle, GetParam().text), GetParam().position);
}

// The second b of "abcb" must not win over the first, and an empty needle gives 0 even in an empty
// text.
INSTANTIATE_TEST_SUITE_P(Cases, FindOneBasedTest,
                         ::testing::Values(PosCase{"a", "a", 1}, PosCase{"b", "abcb", 2},
                                           PosCase{"x", "abc", 0}, PosCase{"", "abc", 0},
                                           PosCase{"", "", 0}, PosCase{"abcd", "abc", 0}));

TEST(TextHelpers, ReplaceAllNeverRescansReplacedText) {
    // Two separate pairs each become one a; scanning the result again would shrink it to "a".
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    // Of the three blanks the first two become one and the third stays, which leaves two.
    EXPECT_EQ(ReplaceAll("a  b   c", "  ", " "), "a b  c");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("xyx", "x", "xx"), "xxyxx");
}

// ---- The error box's full stop ----

TEST(TextHelpers, FullStopOnlyAfterCharactersBeyondTheDot) {
    // What counts is the last character's code against the dot's 46: g (103) and 7 (55) gain a
    // stop, the apostrophe (39) and the dot itself do not.
    EXPECT_EQ(WithFullStop("Line too long"), "Line too long.");
    EXPECT_EQ(WithFullStop("Done."), "Done.");
    EXPECT_EQ(WithFullStop("Failed to get data for 'Dir'"), "Failed to get data for 'Dir'");
    EXPECT_EQ(WithFullStop("Invalid data type for 'Language'"), "Invalid data type for 'Language'");
    EXPECT_EQ(WithFullStop("ends in a digit 7"), "ends in a digit 7.");
    EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
}  // namespace lexoscope
