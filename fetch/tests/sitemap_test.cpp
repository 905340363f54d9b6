#include "fetch/sitemap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope::fetch {
namespace {

using Strings = std::vector<std::string>;

constexpr std::size_t kMaxSize = std::size_t{16} << 20;

struct SitemapCase {
    std::string bytes;
    Strings pages;
    Strings sitemaps;
};

void PrintTo(const SitemapCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.bytes);
}

class ReadSitemapTest : public ::testing::TestWithParam<SitemapCase> {};

TEST_P(ReadSitemapTest, ListsPagesAndSitemaps) {
    const SitemapCase& c = GetParam();
    const SitemapEntries entries = ReadSitemap(c.bytes, kMaxSize);
    EXPECT_EQ(entries.pages, c.pages);
    EXPECT_EQ(entries.sitemaps, c.sitemaps);
}

constexpr const char* kNs = "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"";

INSTANTIATE_TEST_SUITE_P(
    Xml, ReadSitemapTest,
    ::testing::Values(
        SitemapCase{std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset ") + kNs +
                        "><url><loc>https://example.com/a</loc><lastmod>2024-01-01</lastmod></url>"
                        "<url><loc>\n  https://example.com/b?x=1&amp;y=2 \n</loc></url></urlset>",
                    {"https://example.com/a", "https://example.com/b?x=1&y=2"},
                    {}},
        SitemapCase{
            std::string("<sitemapindex ") + kNs +
                "><sitemap><loc>https://example.com/s1.xml.gz</loc></sitemap>"
                "<sitemap><loc><![CDATA[https://example.com/s2.xml?a=1&b=2]]></loc></sitemap>"
                "</sitemapindex>",
            {},
            {"https://example.com/s1.xml.gz", "https://example.com/s2.xml?a=1&b=2"}},
        // Prefixed names, a <loc> outside <url>, an empty one, an image's.
        SitemapCase{"<sm:urlset xmlns:sm=\"http://www.sitemaps.org/schemas/sitemap/0.9\" "
                    "xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\">"
                    "<sm:loc>https://example.com/no</sm:loc>"
                    "<sm:url><sm:loc>https://example.com/a</sm:loc><image:image>"
                    "<image:loc>https://example.com/i.png</image:loc></image:image></sm:url>"
                    "<sm:url><sm:loc> </sm:loc><sm:loc/></sm:url></sm:urlset>",
                    {"https://example.com/a"},
                    {}},
        // A fault keeps what came before it.
        SitemapCase{"\xEF\xBB\xBF  <urlset><url><loc>https://example.com/a</loc></url>"
                    "<url><loc>https://example.com/b</loc></url><url><loc>https://ex</urlset>",
                    {"https://example.com/a", "https://example.com/b"},
                    {}},
        SitemapCase{"<urlset><url><loc>https://example.com/a</loc></url><url>\x01<loc>x</loc>",
                    {"https://example.com/a"},
                    {}},
        SitemapCase{"", {}, {}}, SitemapCase{"<", {}, {}},
        SitemapCase{"<html><body>Not found</body></html>", {}, {}}));

// One URL a line; anything else is passed over.
INSTANTIATE_TEST_SUITE_P(
    PlainText, ReadSitemapTest,
    ::testing::Values(SitemapCase{"https://example.com/a\r\n  http://example.com/b  \nftp://x/\n"
                                  "not a url\n\nHTTPS://example.com/c\rhttps://example.com/d",
                                  {"https://example.com/a", "http://example.com/b",
                                   "HTTPS://example.com/c", "https://example.com/d"},
                                  {}},
                      SitemapCase{
                          "\xEF\xBB\xBFhttps://example.com/a\n", {"https://example.com/a"}, {}}));

// Gzip with deflate, streamed: the bytes never need to be held unpacked.
std::string Gzip(std::string_view head, std::size_t zeros, std::string_view tail) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    const std::string block(std::size_t{1} << 20, ' ');
    const auto feed = [&](std::string_view bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()),
                       buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (; zeros >= block.size(); zeros -= block.size()) {
        feed(block, Z_NO_FLUSH);
    }
    feed(std::string_view(block).substr(0, zeros), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

TEST(ReadSitemap, UnpacksGzip) {
    const std::string packed = Gzip("<urlset><url><loc>https://example.com/a</loc></url>", 1000,
                                    "<url><loc>https://example.com/b</loc></url></urlset>");
    EXPECT_EQ(ReadSitemap(packed, kMaxSize).pages,
              (Strings{"https://example.com/a", "https://example.com/b"}));
    // Two members one after the other are one stream.
    EXPECT_EQ(
        ReadSitemap(Gzip("https://example.com/a\n", 0, "") + Gzip("https://example.com/b\n", 0, ""),
                    kMaxSize)
            .pages,
        (Strings{"https://example.com/a", "https://example.com/b"}));
    // A damaged end keeps what came before.
    const std::string cut = packed.substr(0, packed.size() - 30);
    EXPECT_EQ(ReadSitemap(cut, kMaxSize).pages, (Strings{"https://example.com/a"}));
}

// 200 MB of spaces pack to a few hundred kilobytes; unpacking stops at the
// limit and reads what came before it.
TEST(ReadSitemap, StopsAGzipBombAtTheLimit) {
    const std::string bomb =
        Gzip("<urlset><url><loc>https://example.com/a</loc></url>", std::size_t{200} << 20,
             "<url><loc>https://example.com/late</loc></url></urlset>");
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    EXPECT_EQ(ReadSitemap(bomb, std::size_t{1} << 20).pages, (Strings{"https://example.com/a"}));
}

TEST(ReadSitemap, StopsAtTheLimitOfAPlainFile) {
    const std::string text = "https://example.com/a\nhttps://example.com/b\n";
    EXPECT_EQ(ReadSitemap(text, 25).pages, (Strings{"https://example.com/a"}));
}

// Nested entities are never expanded: the file is read at once and what
// stands beside them is kept.
TEST(ReadSitemap, LeavesABillionLaughsUnexpanded) {
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE urlset [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        doc += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            doc += level == 1 ? "&lol;" : "&lol" + std::to_string(level - 1) + ";";
        }
        doc += "\">\n";
    }
    doc +=
        "]>\n<urlset><url><loc>https://example.com/a</loc></url>"
        "<url><loc>https://example.com/&lol9;</loc></url>"
        "<url><loc>https://example.com/b</loc></url></urlset>";
    const SitemapEntries entries = ReadSitemap(doc, kMaxSize);
    ASSERT_FALSE(entries.pages.empty());
    EXPECT_EQ(entries.pages.front(), "https://example.com/a");
    for (const std::string& page : entries.pages) {
        EXPECT_LT(page.size(), 100u);
    }
}

TEST(ReadSitemap, KeepsAtMostFiftyThousandEntries) {
    std::string xml = "<urlset>";
    std::string text;
    for (int i = 0; i < 50010; ++i) {
        xml += "<url><loc>https://example.com/" + std::to_string(i) + "</loc></url>";
        text += "https://example.com/" + std::to_string(i) + "\n";
    }
    xml += "</urlset>";
    for (const std::string& bytes : {xml, text}) {
        const SitemapEntries entries = ReadSitemap(bytes, kMaxSize);
        ASSERT_EQ(entries.pages.size(), 50000u);
        EXPECT_EQ(entries.pages.back(), "https://example.com/49999");
    }
}

}  // namespace
}  // namespace lexoscope::fetch
