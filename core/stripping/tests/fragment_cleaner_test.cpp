/*
 * Compares CleanFragment's result with an expected string, one input per case. The comparison is
 * exact, so a blank left at an end or a run of blanks not collapsed fails the test. The first
 * suite holds the basic examples. The second probes the borders: which characters and entities
 * turn into blanks, what makes a whole fragment come back empty, and how far after an '&' a ';'
 * may stand for the span to be dropped.
 */
#include "core/stripping/fragment_cleaner.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace lexoscope {
namespace {

struct CleanCase {
    // Single bytes of a code page, not UTF-8: "\xAB" and "\xBB" are one character each, and both
    // vanish from the ends of "Quoted".
    std::string input;
    std::string result;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter. Inputs hold bytes above 0x7F, so they go through Printable instead of straight to the
// stream.
void PrintTo(const CleanCase& c, std::ostream* out) {
    *out << testing::Printable(c.input);
}

class CleanFragmentTest : public ::testing::TestWithParam<CleanCase> {};

// The suites pass no name generator, so GoogleTest numbers the cases from 0 in list order. A case
// inserted in the middle renames the ones after it; append new ones if a test filter relies on the
// numbers.
TEST_P(CleanFragmentTest, Cleans) {
    EXPECT_EQ(CleanFragment(GetParam().input), GetParam().result);
}

// ---- The worked examples ----
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CleanFragmentTest,
    ::testing::Values(CleanCase{"  Hello,&nbsp;world!  ", "Hello world"},
                      CleanCase{"(see: page 2)", "see page 2"},
                      CleanCase{"Done. Next...", "Done Next"}, CleanCase{"5 % 3 = 2", "5 3 2"},
                      CleanCase{"e-mail", "e mail"}, CleanCase{"\xABQuoted\xBB", "Quoted"},
                      CleanCase{"x&nbsp;&nbsp;y", "x y"}, CleanCase{"A &amp; B", "A B"},
                      CleanCase{"x &hellip; y", "x y"},
                      CleanCase{"x &thetasym; y", "x &thetasym; y"},
                      CleanCase{"&lt;b&gt;", "b&gt;"}, CleanCase{"&NBSP;text", "text"},
                      CleanCase{"&#8212; dash", "dash"}, CleanCase{"Tom & Jerry;", "Tom"},
                      CleanCase{"R&D; team", "R team"}, CleanCase{"HTML & CSS", "HTML & CSS"},
                      CleanCase{"see http text", ""}, CleanCase{"a > b", ""}, CleanCase{"a}b", ""},
                      CleanCase{"imgbox", ""}, CleanCase{"&nbsp;", ""}, CleanCase{"   ", ""},
                      CleanCase{"It's 5$ each", "It's 5$ each"}));

// ---- Rejection, replacement and the one entity ----
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CleanFragmentTest,
    ::testing::Values(CleanCase{"x &gt; y", "x y"},               // an entity is no '>'
                      CleanCase{"Images", "Images"},              // "IMG" is not in it
                      CleanCase{"see HrEf here", ""},             // any case of a-z
                      CleanCase{"A & B; C", "A C"},               // plain text up to ';' goes too
                      CleanCase{"\x94quoted\x93", "\x94quoted"},  // 0x94 survives
                      CleanCase{"\x84low", "low"}, CleanCase{"!!!", ""}, CleanCase{"- -", ""},
                      CleanCase{"a", "a"},                 // the stripper drops it, not us
                      CleanCase{"a\t\tb  c", "a\t\tb c"},  // only blanks collapse
                      CleanCase{"[x]_y|z\\w^v*u+t#s", "x y z w v u t s"}, CleanCase{"&;x", "x"},
                      CleanCase{"&", "&"}, CleanCase{"a&bcdefg;h", "ah"},  // ';' seventh after '&'
                      CleanCase{"a&bcdefgh;i", "a&bcdefgh;i"}, CleanCase{"&quot;hi&quot;", "hi"},
                      CleanCase{"&QUOT;", ""},
                      CleanCase{"x &laquo;y&raquo; &rarr; &ndash;&mdash;z", "x y z"},
                      CleanCase{"q@w ~{", "q@w ~{"}));

}  // namespace
}  // namespace lexoscope
