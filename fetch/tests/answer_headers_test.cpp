// What the fetch reads off an answer's headers.
#include "fetch/answer_headers.h"

#include <gtest/gtest.h>

namespace lexoscope::fetch {
namespace {

// The header decides whenever it names a type: "text/plain" stays Other even though its body opens
// with "<p>a". The body is looked at when the type is empty, where "  <!doctype html>" gives Html
// in spite of the leading spaces. The charset loses its quotes and outer spaces but keeps its
// case, so "UTF-8" and "utf-8" come back as written.
TEST(ContentTypeTest, KeepsHtmlAndXmlAndReadsTheCharset) {
    const struct {
        std::string type;
        std::string body;
        PageKind kind;
        std::string charset;
    } cases[] = {
        {"text/html", "", PageKind::Html, ""},
        {"Text/HTML; charset=UTF-8", "", PageKind::Html, "UTF-8"},
        {"text/html;charset=\"windows-1251\"", "", PageKind::Html, "windows-1251"},
        {"text/html; foo=bar; Charset = koi8-r ", "", PageKind::Html, "koi8-r"},
        {"application/xhtml+xml", "", PageKind::Html, ""},
        {"application/xml", "", PageKind::Xml, ""},
        {"text/xml; charset=utf-8", "", PageKind::Xml, "utf-8"},
        {"application/atom+xml", "", PageKind::Xml, ""},
        {"text/plain", "<p>a", PageKind::Other, ""},
        {"image/png", "", PageKind::Other, ""},
        {"application/json", "{}", PageKind::Other, ""},
        {"", "  <!doctype html>", PageKind::Html, ""},
        {"", "<?xml version=\"1.0\"?><a/>", PageKind::Xml, ""},
        {"", "\x89PNG", PageKind::Other, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageKindOf(c.type, c.body), c.kind) << c.type;
        EXPECT_EQ(CharsetOf(c.type), c.charset) << c.type;
    }
}

// Rules match as whole words, so "noindexing" sets nothing. An agent name before a colon governs
// the rules after it until another name appears: "otherbot: noindex, lexoscope: nofollow" gives us
// nofollow alone.
TEST(RobotsTagTest, ReadsTheRulesForEveryCrawlerAndForOurs) {
    const struct {
        std::string header;
        bool noindex;
        bool nofollow;
    } cases[] = {
        {"", false, false},
        {"noindex", true, false},
        {"NoIndex, NOFOLLOW", true, true},
        {"none", true, true},
        {"all", false, false},
        {"lexoscope: noindex", true, false},
        {"Lexoscope: nofollow, noindex", true, true},
        // Another crawler's rules, and ours after them.
        {"otherbot: noindex, nofollow", false, false},
        {"otherbot: noindex, lexoscope: nofollow", false, true},
        {"noindexing, nofollowed", false, false},
        {" , ,noindex,, ", true, false},
    };
    for (const auto& c : cases) {
        // The call reports through these references, so both start false for each row and nothing
        // carries over from the row before.
        bool noindex = false;
        bool nofollow = false;
        ReadRobotsTag(c.header, "Lexoscope", noindex, nofollow);
        EXPECT_EQ(noindex, c.noindex) << c.header;
        EXPECT_EQ(nofollow, c.nofollow) << c.header;
    }
}

// A usable Retry-After wins over the attempt count: "3" at attempt 2 waits 3000 ms, not the
// backoff's 4000. The backoff is 1000 ms doubled per attempt and levels off at 64000, as attempt
// 40 shows. A number too long for 64 bits counts as unreadable and gets the backoff, not the
// two-minute cap.
TEST(RetryWaitTest, FollowsRetryAfterElseDoublesAndStaysWithinTwoMinutes) {
    using std::chrono::milliseconds;
    const struct {
        std::string retryAfter;
        int attempt;
        milliseconds wait;
    } cases[] = {
        {"0", 0, milliseconds(0)},
        {"3", 2, milliseconds(3000)},
        {"120", 0, milliseconds(120000)},
        {"121", 0, milliseconds(120000)},
        {"999999", 0, milliseconds(120000)},
        {"99999999999999999999", 0, milliseconds(1000)},
        {"", 0, milliseconds(1000)},
        {"", 1, milliseconds(2000)},
        {"", 3, milliseconds(8000)},
        {"", 40, milliseconds(64000)},
        // An HTTP date, or anything else: the backoff.
        {"Wed, 21 Oct 2026 07:28:00 GMT", 0, milliseconds(1000)},
        {"-5", 1, milliseconds(2000)},
        {"1.5", 0, milliseconds(1000)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RetryWait(c.retryAfter, c.attempt), c.wait) << c.retryAfter << " " << c.attempt;
    }
}

}  // namespace
}  // namespace lexoscope::fetch
