#include "core/text/codepage.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/text/error.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Cp1252;
using testing::Ru;

// ---- Widening and narrowing ----

TEST(CodePage, WideningThenNarrowingRestoresEveryByte) {
    for (const char* name :
         {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
          "windows-1255", "windows-1256", "windows-1257", "windows-1258"}) {
        const CodePage page = CodePage::Open(name);
        std::string all;
        for (int byte = 0; byte < 256; ++byte) {
            all.push_back(static_cast<char>(byte));
        }
        EXPECT_EQ(page.Narrow(page.Widen(all)), all) << name;
    }
}

TEST(CodePage, UndefinedBytesWidenToTheCharacterOfTheSameValue) {
    EXPECT_EQ(Cp1251().WidenByte(0x98), u'\u0098');
    EXPECT_EQ(Cp1252().WidenByte(0x81), u'\u0081');
    EXPECT_EQ(Cp1252().WidenByte(0x9D), u'\u009D');
    EXPECT_EQ(Cp1251().WidenByte(0xC0), u'\u0410');  // А
    EXPECT_EQ(Cp1252().WidenByte(0x80), u'\u20AC');  // €
}

TEST(CodePage, NarrowingFallsBackToTheDecompositionThenToQuestionMark) {
    // é is in windows-1252 but not in windows-1251, whose e it decomposes to.
    EXPECT_EQ(Cp1251().Narrow(u"caf\u00E9"), "cafe");
    EXPECT_EQ(Cp1252().Narrow(u"caf\u00E9"), "caf\xE9");
    // The ligature ﬁ decomposes to f i: its first code point is taken.
    EXPECT_EQ(Cp1252().Narrow(u"\uFB01"), "f");
    // Fullwidth A decomposes to A.
    EXPECT_EQ(Cp1251().Narrow(u"\uFF21"), "A");
    // A Cyrillic letter has no decomposition in windows-1252.
    EXPECT_EQ(Cp1252().Narrow(u"\u0416"), "?");
    // An emoji is one character: one "?". A lone surrogate is "?" too.
    EXPECT_EQ(Cp1251().Narrow(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(Cp1251().Narrow(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
    // Mathematical bold A lies beyond 16 bits and decomposes to A.
    EXPECT_EQ(Cp1251().Narrow(u"\U0001D400"), "A");
}

// ---- Upper case and comparison ----

TEST(CodePage, UpperLocaleFoldsEveryLetterOfTheCodePage) {
    EXPECT_EQ(Cp1251().UpperLocale(Ru("Работа ёж house")), Ru("РАБОТА ЁЖ HOUSE"));
    // ÿ becomes Ÿ (0x9F) in windows-1252; ß and µ have no upper case there.
    EXPECT_EQ(Cp1252().UpperLocale("\xFF\xDF\xB5\xE9"), "\x9F\xDF\xB5\xC9");
    EXPECT_EQ(Cp1251().UpperLocale("123 !?"), "123 !?");
}

struct OrderCase {
    std::string a;
    std::string b;
    int order;  // sign of CompareNoCase(a, b)
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << testing::Printable(c.a) << " vs " << testing::Printable(c.b);
}

class CompareNoCaseTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CompareNoCaseTest, OrdersByRootCollationIgnoringCase) {
    const OrderCase& c = GetParam();
    const int order = Cp1251().CompareNoCase(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    const int reverse = Cp1251().CompareNoCase(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order);
    const int byKey = Cp1251().SortKey(c.a).compare(Cp1251().SortKey(c.b));
    EXPECT_EQ((byKey > 0) - (byKey < 0), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareNoCaseTest,
    ::testing::Values(OrderCase{"apple", "zebra", -1}, OrderCase{"House", "HOUSE", 0},
                      OrderCase{Ru("Работа"), Ru("РАБОТА"), 0},
                      OrderCase{"zebra", Ru("арбуз"), -1},  // Latin before Cyrillic
                      OrderCase{"9", "a", -1},              // digits before letters
                      OrderCase{" ", "1", -1},              // blanks before digits
                      OrderCase{"data", "database", -1},    // a prefix first
                      OrderCase{"e-mail", "email", 0},      // hyphen ignorable
                      OrderCase{"it's", "its", 0},          // apostrophe ignorable
                      OrderCase{"cote", "cot\xE9", -1}));   // accents still count

TEST(CodePage, OpensByNumberOrAliasAndRefusesOthers) {
    EXPECT_EQ(CodePage::Open("1251").Name(), "windows-1251");
    EXPECT_EQ(CodePage::Open("cp1252").WidenByte(0x80), u'\u20AC');
    EXPECT_THROW(CodePage::Open("no-such-page"), Error);
    EXPECT_THROW(CodePage::Open("UTF-8"), Error);
    // The DOS code pages swap a few control codes only: still usable.
    EXPECT_EQ(CodePage::Open("ibm866").WidenByte(0x80), u'\u0410');
    EXPECT_EQ(CodePage::Open("ibm-437").WidenByte('<'), u'<');
    // Single-byte (EBCDIC), but markup and separators would not be ASCII bytes.
    for (const char* name : {"ibm-037", "ibm-1047"}) {
        try {
            CodePage::Open(name);
            ADD_FAILURE() << name << " opened";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "\"" + std::string(name) + "\" is not an ASCII-compatible code page");
        }
    }
}

TEST(CodePage, DefaultFollowsTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {{"ru_RU.UTF-8", "", "windows-1251"},
                          {"", "uk_UA.UTF-8", "windows-1251"},
                          {"bg_BG", "", "windows-1251"},
                          {"", "sr_RS@latin", "windows-1251"},
                          {"be_BY.CP1251", "", "windows-1251"},
                          {"de_DE.UTF-8", "ru_RU", "windows-1252"},
                          {"", "", "windows-1252"},
                          {"C", "", "windows-1252"}};
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        unsetenv("LC_CTYPE");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(CodePage::DefaultName(), c.expected) << c.lcAll << " / " << c.lang;
    }
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

TEST(CodePage, ALocaleThatNamesNoLanguageGivesNoName) {
    struct Case {
        const char* locale;
        std::optional<std::string> expected;
    };
    const Case cases[] = {{"", std::nullopt},           {"C", std::nullopt},
                          {"POSIX", std::nullopt},      {"C.UTF-8", std::nullopt},
                          {"C.utf8", std::nullopt},     {"ru_RU.UTF-8", "windows-1251"},
                          {"sr@latin", "windows-1251"}, {"en_US.UTF-8", "windows-1252"},
                          {"Ca_ES", "windows-1252"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::NameForLocale(c.locale), c.expected) << c.locale;
    }
}

// The list a chooser offers: every name in it opens, under that name, and
// the pages users ask for most are there once.
TEST(CodePage, SingleByteNamesAreThoseOpenAccepts) {
    const std::vector<std::string> names = CodePage::SingleByteNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* expected : {"windows-1251", "windows-1252", "windows-1257", "KOI8-R"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    }
    for (const std::string& name : names) {
        EXPECT_EQ(CodePage::Open(name).Name(), name);
    }
    for (const char* refused : {"UTF-8", "Shift_JIS", "IBM037", "UTF-16"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), refused), 0) << refused;
    }
}

}  // namespace
}  // namespace lexoscope
