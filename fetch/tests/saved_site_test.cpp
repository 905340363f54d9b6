// How a fetched page is named, marked and kept in the saved folder.
#include "fetch/saved_site.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/text/error.h"
#include "fetch/site_fetch.h"
#include "testing/temp_dir.h"

namespace lexoscope::fetch {
namespace {

// Checks how a URL and page kind become a relative file name, how a charset from the header is
// recorded in front of a body, and how pages and the site list land in a folder. The name and
// charset tests run tables of input and expected output; the folder tests work in a TempDir and
// read the files back in binary. In the tests of SavedSite the order of the calls counts, since a
// name given to one page decides what a later page can have.
Url MakeUrl(std::string scheme, std::string host, int port, std::string path,
            std::optional<std::string> query = std::nullopt) {
    Url url;
    url.scheme = std::move(scheme);
    url.host = std::move(host);
    url.port = port;
    url.path = std::move(path);
    // Kept apart from the query's text, because an empty query and no query both leave url.query
    // empty: "/cal?" and "/cal" differ in this flag alone.
    url.hasQuery = query.has_value();
    url.query = query.value_or("");
    return url;
}

// Binary mode keeps byte-order marks and line ends as they are on disk. A file that can't be
// opened gives an empty string, so a comparison with real content fails instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A port shows in the folder only when it isn't the scheme's own: https on 443 gives example.org,
// https on 80 gives example.org_80. An ending that doesn't fit the page kind is added to, not
// replaced, so /page.xml read as HTML becomes page.xml.html.
TEST(SavedNameTest, FollowsTheUrlsPathAndEndsAsTheReadingsList) {
    const struct {
        Url url;
        PageKind kind;
        std::string name;
    } cases[] = {
        {MakeUrl("http", "example.org", 80, "/"), PageKind::Html, "example.org/index.html"},
        {MakeUrl("https", "example.org", 443, "/docs/"), PageKind::Html,
         "example.org/docs/index.html"},
        {MakeUrl("http", "example.org", 8080, "/a.html"), PageKind::Html,
         "example.org_8080/a.html"},
        {MakeUrl("https", "example.org", 80, "/a.html"), PageKind::Html, "example.org_80/a.html"},
        // The default mask lists .html and .xml only.
        {MakeUrl("http", "h", 80, "/compost.htm"), PageKind::Html, "h/compost.htm.html"},
        {MakeUrl("http", "h", 80, "/post/12"), PageKind::Html, "h/post/12.html"},
        {MakeUrl("http", "h", 80, "/A.HTML"), PageKind::Html, "h/A.html"},
        {MakeUrl("http", "h", 80, "/feed.xml"), PageKind::Xml, "h/feed.xml"},
        {MakeUrl("http", "h", 80, "/feed"), PageKind::Xml, "h/feed.xml"},
        {MakeUrl("http", "h", 80, "/page.xml"), PageKind::Html, "h/page.xml.html"},
        // Escapes stay escapes: no "/" or NUL can come of them.
        {MakeUrl("http", "h", 80, "/a%2Fb/%00.html"), PageKind::Html, "h/a%2Fb/%00.html"},
        // A query names a page of its own.
        {MakeUrl("http", "h", 80, "/cal", "d=1"), PageKind::Html, "h/cal~"},
        {MakeUrl("http", "h", 80, "/", "p=2"), PageKind::Html, "h/index~"},
    };
    for (const auto& c : cases) {
        const std::string name = SavedName(c.url, c.kind);
        // What follows the "~" isn't spelled out in the table, so for a URL with a query the name
        // column holds only the start, and the ending is checked by itself.
        if (c.url.hasQuery) {
            EXPECT_TRUE(name.starts_with(c.name) && name.ends_with(".html")) << name;
        } else {
            EXPECT_EQ(name, c.name) << c.url.path;
        }
    }
    EXPECT_NE(SavedName(MakeUrl("http", "h", 80, "/cal", "d=1"), PageKind::Html),
              SavedName(MakeUrl("http", "h", 80, "/cal", "d=2"), PageKind::Html));
    EXPECT_NE(SavedName(MakeUrl("http", "h", 80, "/cal", ""), PageKind::Html),
              SavedName(MakeUrl("http", "h", 80, "/cal"), PageKind::Html));
}

TEST(SavedNameTest, LongPathsAndSegmentsStayWithinWhatAFileSystemTakes) {
    const std::string longSegment(5000, 'a');
    std::string deep;
    for (int i = 0; i < 400; ++i) {
        deep += "/abcdefgh";
    }
    // Three ways to be too long: a last segment of 5000 bytes, a folder of 5000 bytes, and 400
    // short segments that come to 3600 bytes only together.
    for (const std::string& path : {"/" + longSegment, "/" + longSegment + "/x", deep + "/"}) {
        const std::string name = SavedName(MakeUrl("http", "h", 80, path), PageKind::Html);
        EXPECT_LE(name.size(), 2100u);
        std::size_t segment = 0;
        for (const char c : name) {
            // Counts the bytes since the last "/", so the limit is checked for the final segment
            // too, which has no "/" after it.
            segment = c == '/' ? 0 : segment + 1;
            EXPECT_LE(segment, 200u);
        }
        EXPECT_TRUE(name.starts_with("h/") && name.ends_with(".html")) << name;
    }
}

TEST(SavedBytesTest, RecordsTheHeadersCharsetWhereBothReadingsLookFirst) {
    // The UTF charsets are recorded as a byte-order mark, the others as a meta tag with the
    // label's standard name: cp1251 becomes windows-1251. The UTF-16 body is built with its
    // length, 4, because a plain literal would end at the NUL.
    const struct {
        std::string body;
        std::string charset;
        std::string saved;
        std::string recorded;
    } cases[] = {
        {"<p>a", "", "<p>a", ""},
        {"<p>a", "utf-8", "\xEF\xBB\xBF<p>a", "UTF-8"},
        {"<p>a", " UTF8 ", "\xEF\xBB\xBF<p>a", "UTF-8"},
        {"<p>a", "utf-16le", "\xFF\xFE<p>a", "UTF-16LE"},
        {"<p>a", "utf-16", "\xFF\xFE<p>a", "UTF-16LE"},
        {"<p>a", "utf-16be", "\xFE\xFF<p>a", "UTF-16BE"},
        {"<p>a\n<p>b", "cp1251", "<meta charset=\"windows-1251\"><p>a\n<p>b", "windows-1251"},
        {"<p>a", "latin1", "<meta charset=\"windows-1252\"><p>a", "windows-1252"},
        // A byte-order mark of the page's own decides, in a browser too.
        {"\xEF\xBB\xBF<p>a", "windows-1251", "\xEF\xBB\xBF<p>a", ""},
        {std::string("\xFF\xFE<\0", 4), "utf-8", std::string("\xFF\xFE<\0", 4), ""},
        // No web label: the page's own declaration is read as it came.
        {"<p>a", "x-made-up", "<p>a", ""},
        {"<p>a", "utf-7", "<p>a", ""},
    };
    for (const auto& c : cases) {
        // Starts as a value no case expects, so a call that leaves recorded untouched fails even
        // where the expected result is empty.
        std::string recorded = "?";
        EXPECT_EQ(SavedBytes(c.body, c.charset, &recorded), c.saved) << c.charset;
        EXPECT_EQ(recorded, c.recorded) << c.charset;
    }
}

TEST(SavedSiteTest, SavesEachPageOnceUnderANameOfItsOwnAndListsIt) {
    testing::TempDir dir;
    const std::string folder = dir.Path() + "/site";
    {
        // The block ends the life of site before the list is read back, so the check doesn't hang
        // on when rows reach the disk.
        SavedSite site(folder);
        EXPECT_EQ(site.Save(MakeUrl("http", "h", 80, "/a"), PageKind::Html, "one"), "h/a.html");
        // /a.html would be the same file: it gets a name by its whole URL.
        const std::string second =
            site.Save(MakeUrl("http", "h", 80, "/a.html"), PageKind::Html, "two");
        EXPECT_NE(second, "h/a.html");
        EXPECT_TRUE(second.starts_with("h/~") && second.ends_with(".html")) << second;
        // A page where a later page needs a folder.
        EXPECT_EQ(site.Save(MakeUrl("http", "h", 80, "/b.html"), PageKind::Html, "three"),
                  "h/b.html");
        // h/b.html is already a file and can't also be a folder, so this page goes straight below
        // h/ under a name of the "~" kind.
        const std::string under =
            site.Save(MakeUrl("http", "h", 80, "/b.html/c"), PageKind::Html, "four");
        EXPECT_TRUE(under.starts_with("h/~")) << under;
        EXPECT_EQ(ReadFile(folder + "/h/a.html"), "one");
        EXPECT_EQ(ReadFile(folder + "/" + second), "two");
        EXPECT_EQ(ReadFile(folder + "/" + under), "four");
        // A tab in the canonical URL or a line break in the note would split the row. Each is
        // written as a space, which keeps one line of seven fields.
        site.List("http://h/a", 200, "h/a.html", "text/html", "UTF-8", "http://h/\tx", "n\no");
    }
    const std::string list = ReadFile(folder + "/" + kSiteListName);
    EXPECT_EQ(list,
              "url\tstatus\tfile\tcontent type\tcharset\tcanonical\tnote\n"
              "http://h/a\t200\th/a.html\ttext/html\tUTF-8\thttp://h/ x\tn o\n");
}

TEST(SavedSiteTest, RefusesAFolderThatHoldsAnythingOrIsAFile) {
    testing::TempDir dir;
    dir.Write("full/page.html", "old");
    dir.Write("file", "x");
    for (const std::string name : {"full", "file"}) {
        EXPECT_THROW(SavedSite(dir.Path() + "/" + name), Error) << name;
    }
    // The refusal must come before anything in the folder is touched.
    EXPECT_EQ(ReadFile(dir.Path() + "/full/page.html"), "old");
    // Made with its parents; an empty one is taken.
    EXPECT_NO_THROW(SavedSite(dir.Path() + "/new/deeper"));
    // A dot file counts as content too.
    dir.Write("empty/.keep", "");
    EXPECT_THROW(SavedSite(dir.Path() + "/empty"), Error);
}

TEST(DefaultSaveFolderTest, IsANewFolderUnderTheCacheNamedAfterTheHost) {
    testing::TempDir dir;
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied, because setenv may make the pointer from getenv invalid.
    const std::string kept = old != nullptr ? old : "";
    setenv("XDG_CACHE_HOME", dir.Path().c_str(), 1);
    const std::string sites = dir.Path() + "/lexoscope/sites/";
    EXPECT_EQ(DefaultSaveFolder("http://Example.org/a"), sites + "example.org");
    EXPECT_EQ(DefaultSaveFolder("http://127.0.0.1:8080/"), sites + "127.0.0.1_8080");
    // With example.org and example.org-2 both in use, the next free name ends in -3. The scheme
    // plays no part: https meets the folders of the same host.
    dir.Write("lexoscope/sites/example.org/x", "");
    dir.Write("lexoscope/sites/example.org-2/x", "");
    EXPECT_EQ(DefaultSaveFolder("https://example.org/"), sites + "example.org-3");
    // A variable that was not set is removed again, since an empty value is not the same as none.
    // The checks above are EXPECTs, which don't leave the test early, so this is reached after a
    // failed one too.
    if (old != nullptr) {
        setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace lexoscope::fetch
