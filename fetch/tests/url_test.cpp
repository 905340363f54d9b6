#include "fetch/url.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace lexoscope::fetch {
namespace {

struct UrlCase {
    std::string base;  // empty: none
    std::string text;
    std::string expected;  // Text(); empty: no URL
};

void PrintTo(const UrlCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.text) << " against "
         << lexoscope::testing::Printable(c.base);
}

class ParseUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ParseUrlTest, GivesTheOneForm) {
    const UrlCase& c = GetParam();
    std::optional<Url> base;
    if (!c.base.empty()) {
        base = ParseUrl(c.base);
        ASSERT_TRUE(base.has_value());
    }
    const std::optional<Url> url = ParseUrl(c.text, base ? &*base : nullptr);
    if (c.expected.empty()) {
        EXPECT_FALSE(url.has_value()) << url->Text();
        return;
    }
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->Text(), c.expected);
    // The form is a fixed point: read again, it stays as it is.
    const std::optional<Url> again = ParseUrl(url->Text());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Text(), c.expected);
}

// Scheme and host in lower case, default ports dropped, fragments dropped,
// an empty path made "/", credentials dropped, IPv6 hosts in brackets.
INSTANTIATE_TEST_SUITE_P(
    Absolute, ParseUrlTest,
    ::testing::Values(UrlCase{"", "http:/example.com/a", "http://example.com/a"},
                      UrlCase{"", "http://ex%61mple.com/", "http://example.com/"},
                      UrlCase{"", "HTTPS:///example.com", "https://example.com/"},
                      UrlCase{"", "HTTP://WWW.Example.COM", "http://www.example.com/"},
                      UrlCase{"", "http://example.com:80/a", "http://example.com/a"},
                      UrlCase{"", "https://example.com:443/a", "https://example.com/a"},
                      UrlCase{"", "https://example.com:80/a", "https://example.com:80/a"},
                      UrlCase{"", "http://example.com:8080", "http://example.com:8080/"},
                      UrlCase{"", "http://example.com/a#part", "http://example.com/a"},
                      UrlCase{"", "http://example.com/a?#part", "http://example.com/a?"},
                      UrlCase{"", "http://example.com/a?b=1&c=2#x", "http://example.com/a?b=1&c=2"},
                      UrlCase{"", "http://user:secret@example.com/a", "http://example.com/a"},
                      UrlCase{"", "http://[::1]:8080/x", "http://[::1]:8080/x"},
                      UrlCase{"", "http://[2001:DB8::1]/", "http://[2001:db8::1]/"},
                      UrlCase{"", "  http://example.com/a \n", "http://example.com/a"},
                      UrlCase{"", "http://exa\tmple.com/a\nb", "http://example.com/ab"}));

// Dot segments resolved (escaped dots too), escapes in one form: upper-case
// hex, unreserved characters plain, spaces and non-ASCII bytes escaped.
INSTANTIATE_TEST_SUITE_P(
    Path, ParseUrlTest,
    ::testing::Values(
        UrlCase{"", "http://example.com/a/./b/../c", "http://example.com/a/c"},
        UrlCase{"", "http://example.com/a/%2e%2E/c", "http://example.com/c"},
        UrlCase{"", "http://example.com/../../a", "http://example.com/a"},
        UrlCase{"", "http://example.com/%7euser/%41%2f%3a", "http://example.com/~user/A%2F%3A"},
        UrlCase{"", "http://example.com/a b?q=c d", "http://example.com/a%20b?q=c%20d"},
        UrlCase{"", "http://example.com/\xC3\xA9t\xC3\xA9", "http://example.com/%C3%A9t%C3%A9"},
        UrlCase{"", "http://example.com/%zz%", "http://example.com/%25zz%25"},
        UrlCase{"", "http://example.com/a<b>\"c`{|}^",
                "http://example.com/a%3Cb%3E%22c%60%7B%7C%7D%5E"},
        UrlCase{"", "http://example.com\\a\\b?c\\d", "http://example.com/a/b?c%5Cd"},
        UrlCase{"", "http://example.com/a?%7e=%2B", "http://example.com/a?~=%2B"}));

// Relative references against a base, as a browser resolves an href.
INSTANTIATE_TEST_SUITE_P(
    Relative, ParseUrlTest,
    ::testing::Values(
        UrlCase{"http://example.com/a/b/c?x=1", "d", "http://example.com/a/b/d"},
        UrlCase{"http://example.com/a/b/c?x=1", "../d", "http://example.com/a/d"},
        UrlCase{"http://example.com/a/b/c?x=1", "/d", "http://example.com/d"},
        UrlCase{"http://example.com/a/b/c?x=1", "?y=2", "http://example.com/a/b/c?y=2"},
        UrlCase{"http://example.com/a/b/c?x=1", "#top", "http://example.com/a/b/c?x=1"},
        UrlCase{"http://example.com/a/b/c?x=1", "", "http://example.com/a/b/c?x=1"},
        UrlCase{"https://example.com/a", "//other.org/p", "https://other.org/p"},
        UrlCase{"https://example.com/a", "http://other.org", "http://other.org/"},
        UrlCase{"http://example.com/a/", "d e/\xC3\xA9", "http://example.com/a/d%20e/%C3%A9"},
        UrlCase{"http://example.com:8080/a/", "b", "http://example.com:8080/a/b"}));

// Nothing for other schemes, for text that is no URL and for text too long.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseUrlTest,
    ::testing::Values(UrlCase{"", "ftp://example.com/", ""}, UrlCase{"", "file:///etc/passwd", ""},
                      UrlCase{"http://example.com/", "mailto:a@example.com", ""},
                      UrlCase{"http://example.com/", "javascript:alert(1)", ""},
                      UrlCase{"http://example.com/", "data:text/html,<p>", ""},
                      UrlCase{"", "example.com/a", ""}, UrlCase{"", "", ""},
                      UrlCase{"", "http://", ""}, UrlCase{"", "http:\x7F\xFF/", ""},
                      UrlCase{"", "http://example.com:99999/", ""},
                      UrlCase{"", "http://example.com/" + std::string(kMaxUrlSize, 'a'), ""},
                      UrlCase{"", "http://example.com/" + std::string(kMaxUrlSize / 2, ' ') + "a",
                              ""}));

TEST(Url, GivesItsParts) {
    const std::optional<Url> url = ParseUrl("https://Example.com:8443/a%7e/b?c=d#e");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/a~/b");
    EXPECT_EQ(url->query, "c=d");
    EXPECT_TRUE(url->hasQuery);
    EXPECT_EQ(url->HostKey(), "example.com:8443");
    EXPECT_EQ(url->PathAndQuery(), "/a~/b?c=d");

    const std::optional<Url> plain = ParseUrl("http://example.com");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->port, 80);
    EXPECT_FALSE(plain->hasQuery);
    EXPECT_EQ(plain->HostKey(), "example.com");
    EXPECT_EQ(plain->PathAndQuery(), "/");
}

// As written, only its ASCII letters in lower case.
TEST(Url, KeepsANonAsciiHostAsWritten) {
    const std::optional<Url> url = ParseUrl("http://M\xC3\xBCnchen.DE/a");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->host, "m\xC3\xBCnchen.de");
    EXPECT_EQ(ParseUrl(url->Text())->Text(), url->Text());
}

TEST(NormalizeEscapes, IsAFixedPoint) {
    for (const std::string text :
         {"/a%2fb%7E%41", "%%%2", "/\xC3\xA9 x", "/%25%32%35", "/*$?a=%26&b=%3d"}) {
        const std::string once = NormalizeEscapes(text);
        EXPECT_EQ(NormalizeEscapes(once), once) << text;
    }
    EXPECT_EQ(NormalizeEscapes("/%25%32%35"), "/%2525");
    EXPECT_EQ(NormalizeEscapes("/*$?a=%26"), "/*$?a=%26");
}

}  // namespace
}  // namespace lexoscope::fetch
