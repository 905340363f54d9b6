/*
 * Runs DecodeCharacterReference over tables of references, with one test body for all suites. A
 * case passes when the expected text has been appended and the expected number of bytes reported,
 * and both matter: "&notit;" must give the sign for "&not" and also leave "it;" unread. The suites
 * cover named references, the stricter rules in attribute values, numeric ones, text that is no
 * reference, and text that ends early.
 */
#include "core/html/character_references.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace lexoscope::html {
namespace {

// The tables fill this by position, so the order of the fields must stay. The texts are
// std::string because one case has a NUL after the '&', which a plain C string would cut short;
// that case passes its length of 6 explicitly.
struct ReferenceCase {
    std::string text;  // starts with '&'
    bool inAttribute;
    // UTF-8, and for a failed reference the '&' itself. It can hold two characters, as for
    // "&notinE;", or U+FFFD for a number that is no character: "&#xFFFFFFFF00000041;" expects that
    // and not "A", which catches a decoder whose value overflows and wraps round to 0x41.
    std::string decoded;
    // Bytes of text, the '&' and a closing ';' included, not the length of decoded: "&#x1F600;"
    // takes 9 bytes and yields 4. It is at least 1 in all the tables, since a failed reference
    // still takes its '&'. Leading zeros and digits too many count as well, so "&#0000065;" takes
    // 10.
    std::size_t consumed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReferenceCase. Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.text) << (c.inAttribute ? " in an attribute" : "");
}

// Empty on purpose: it ties the parameter type to the name under which the suites below are
// instantiated.
class DecodeCharacterReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

// What came before stays: the decoded text is appended.
TEST_P(DecodeCharacterReferenceTest, AppendsTheTextAndCountsTheBytesTaken) {
    const ReferenceCase& c = GetParam();
    // Starts with some text so that a decoder which clears or overwrites its output fails; with an
    // empty string that mistake would go unnoticed.
    std::string out = "before|";
    // EXPECT rather than ASSERT lets the next check run after a wrong count, so a failure shows
    // both the count and the text.
    EXPECT_EQ(DecodeCharacterReference(c.text, c.inAttribute, out), c.consumed);
    EXPECT_EQ(out, "before|" + c.decoded);
}

// Names with and without their ';', the longest name the text starts with,
// names that stand for two characters; the case of a name counts.
INSTANTIATE_TEST_SUITE_P(
    Named, DecodeCharacterReferenceTest,
    ::testing::Values(
        ReferenceCase{"&amp;rest", false, "&", 5}, ReferenceCase{"&amp rest", false, "&", 4},
        ReferenceCase{"&AMP;", false, "&", 5}, ReferenceCase{"&Amp;", false, "&", 1},
        ReferenceCase{"&eacute;t\xC3\xA9", false, "\u00E9", 8},
        ReferenceCase{"&eacutet", false, "\u00E9", 7},
        ReferenceCase{"&copy2024", false, "\u00A9", 5}, ReferenceCase{"&nbsp;", false, "\u00A0", 6},
        ReferenceCase{"&hellip;", false, "\u2026", 8}, ReferenceCase{"&hellip ", false, "&", 1},
        ReferenceCase{"&notit;", false, "\u00AC", 4}, ReferenceCase{"&notin;", false, "\u2209", 7},
        ReferenceCase{"&ltimes;", false, "\u22C9", 8}, ReferenceCase{"&ltime", false, "<", 3},
        ReferenceCase{"&notinE;", false, "\u22F9\u0338", 8},
        ReferenceCase{"&NotEqualTilde;", false, "\u2242\u0338", 15},
        ReferenceCase{"&fjlig;", false, "fj", 7},
        ReferenceCase{"&CounterClockwiseContourIntegral;", false, "\u2233", 33},
        ReferenceCase{"&Afr;", false, "\U0001D504", 5}));

// In an attribute value a name without ';' followed by '=' or a letter or
// digit stays as written (URLs keep "&copy=1"); anything else decodes.
INSTANTIATE_TEST_SUITE_P(Attribute, DecodeCharacterReferenceTest,
                         ::testing::Values(ReferenceCase{"&copy=1", true, "&copy", 5},
                                           ReferenceCase{"&copy=1", false, "\u00A9", 5},
                                           ReferenceCase{"&copyx", true, "&copy", 5},
                                           ReferenceCase{"&copy2", true, "&copy", 5},
                                           ReferenceCase{"&notit;", true, "&not", 4},
                                           ReferenceCase{"&copy;=1", true, "\u00A9", 6},
                                           ReferenceCase{"&copy-1", true, "\u00A9", 5},
                                           ReferenceCase{"&copy&", true, "\u00A9", 5},
                                           ReferenceCase{"&lang=en", true, "&", 1},
                                           ReferenceCase{"&#65=", true, "A", 4}));

// Decimal and hexadecimal, with or without ';'; what stands in for numbers
// that are no character; the windows-1252 characters for 0x80 to 0x9F;
// noncharacters and controls pass through.
INSTANTIATE_TEST_SUITE_P(
    Numeric, DecodeCharacterReferenceTest,
    ::testing::Values(
        ReferenceCase{"&#123;", false, "{", 6}, ReferenceCase{"&#x1F600;", false, "\U0001F600", 9},
        ReferenceCase{"&#X41", false, "A", 5}, ReferenceCase{"&#x4a;", false, "J", 6},
        ReferenceCase{"&#65x", false, "A", 4}, ReferenceCase{"&#x41g;", false, "A", 5},
        ReferenceCase{"&#0000065;", false, "A", 10}, ReferenceCase{"&#0;", false, "\uFFFD", 4},
        ReferenceCase{"&#x10FFFF;", false, "\U0010FFFF", 10},
        ReferenceCase{"&#x110000;", false, "\uFFFD", 10},
        ReferenceCase{"&#99999999999999999999;", false, "\uFFFD", 23},
        ReferenceCase{"&#xFFFFFFFF00000041;", false, "\uFFFD", 20},
        ReferenceCase{"&#xD800;", false, "\uFFFD", 8},
        ReferenceCase{"&#57343;", false, "\uFFFD", 8}, ReferenceCase{"&#150;", false, "\u2013", 6},
        ReferenceCase{"&#x80;", false, "\u20AC", 6}, ReferenceCase{"&#x9F;", false, "\u0178", 6},
        ReferenceCase{"&#x81;", false, "\xC2\x81", 6},
        ReferenceCase{"&#x9D;", false, "\xC2\x9D", 6}, ReferenceCase{"&#xA0;", false, "\u00A0", 6},
        ReferenceCase{"&#xFFFE;", false, "\uFFFE", 8}, ReferenceCase{"&#x1;", false, "\x01", 5},
        ReferenceCase{"&#13;", false, "\r", 5}, ReferenceCase{"&#x7F;", false, "\x7F", 6}));

// No reference: only the '&' is taken.
INSTANTIATE_TEST_SUITE_P(
    NotAReference, DecodeCharacterReferenceTest,
    ::testing::Values(ReferenceCase{"& x", false, "&", 1}, ReferenceCase{"&&amp;", false, "&", 1},
                      ReferenceCase{"&;", false, "&", 1}, ReferenceCase{"&zzz;", false, "&", 1},
                      ReferenceCase{"&#;", false, "&", 1}, ReferenceCase{"&#x;", false, "&", 1},
                      ReferenceCase{"&#xg1;", false, "&", 1}, ReferenceCase{"&#-1;", false, "&", 1},
                      ReferenceCase{"&# 65;", false, "&", 1},
                      ReferenceCase{"&\xC3\xA9;", false, "&", 1},
                      ReferenceCase{std::string("&\0amp;", 6), false, "&", 1}));

// The text ends inside or right after the reference.
INSTANTIATE_TEST_SUITE_P(AtTheEnd, DecodeCharacterReferenceTest,
                         ::testing::Values(ReferenceCase{"&", false, "&", 1},
                                           ReferenceCase{"&lt", false, "<", 3},
                                           ReferenceCase{"&copy", true, "\u00A9", 5},
                                           ReferenceCase{"&notin", false, "\u00AC", 4},
                                           ReferenceCase{"&CounterClockwise", false, "&", 1},
                                           ReferenceCase{"&#", false, "&", 1},
                                           ReferenceCase{"&#x", false, "&", 1},
                                           ReferenceCase{"&#X", false, "&", 1},
                                           ReferenceCase{"&#x1F600", false, "\U0001F600", 8},
                                           ReferenceCase{"&#65", false, "A", 4}));

}  // namespace
}  // namespace lexoscope::html
