/*
 * Runs mask matching, folder scanning and path joining on small inputs and compares the results
 * with literal expectations. The scan tests build a real tree in a temporary folder, then go
 * through the fixture's Scan, which hands ScanDir a set of callbacks and gathers the listed items.
 * Tests that need a changing answer or the reports of skipped folders call ScanDir with callbacks
 * of their own. Expected items are relative to the scanned folder, with '/' between the parts.
 */
#include "core/reading/folder_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::TempDir;
using Items = std::vector<std::string>;

// ---- The extension test ----

struct MaskCase {
    const char* name;
    const char* mask;
    bool listed;
};

// GoogleTest finds this overload by its name and prints the parameter with it; otherwise a failing
// case would show up as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name << " in \"" << c.mask << '"';
}

class ExtensionMatchesTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ExtensionMatchesTest, Decides) {
    EXPECT_EQ(ExtensionMatches(GetParam().name, GetParam().mask), GetParam().listed)
        << GetParam().name << " in \"" << GetParam().mask << "\"";
}

// The outcomes are those of a search inside the mask without regard to case, not of a comparison
// with its words: "htm" and "m" both occur in "html xml", while "html" does not occur in "htm xml
// php". An empty mask lists nothing, and so does a name without a dot here. Only the last dot
// counts, and a colon after it, as in "a.b:c", leaves no extension "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionMatchesTest,
    ::testing::Values(MaskCase{"a.htm", "html xml", true}, MaskCase{"b.HTML", "html xml", true},
                      MaskCase{"c.xml", "html xml", true}, MaskCase{"d.m", "html xml", true},
                      MaskCase{"e.php", "html xml", false}, MaskCase{"f.txt", "html xml", false},
                      MaskCase{"README", "html xml", false},
                      MaskCase{"b.html", "htm xml php", false}, MaskCase{"name.", "*.*", true},
                      MaskCase{"name.htm", "*.*", false}, MaskCase{"a.htm", "", false},
                      MaskCase{".htaccess", "HTACCESS", true}, MaskCase{"a.b.htm", "htm", true},
                      MaskCase{"a.htm.b", "htm", false}, MaskCase{"x:y.htm", "htm", true},
                      MaskCase{"a.b:c", "b", false},
                      MaskCase{"a.l x", "html xml", true}));  // "L X" is in "HTML XML"

// ---- Scanning folders ----

class ScanDirTest : public ::testing::Test {
  protected:
    // The callbacks refer to this call's own variables, so they may be used only while ScanDir
    // runs.
    Items Scan(const std::string& folder, bool subfolders, const std::string& mask = "html xml") {
        Items items;
        ScanDir(folder, {.includeSubfolders = [&] { return subfolders; },
                         .mask = [&] { return mask; },
                         .beforeFileEntry = [&] { ++fileEntries_; },
                         .addItem = [&](const std::string& item) { items.push_back(item); }});
        return items;
    }

    TempDir dir_;
    // Scan adds to this without resetting it, so a test that scans twice must check the count
    // between the scans.
    int fileEntries_ = 0;
};

TEST_F(ScanDirTest, ListsInByteOrderWithSubfolderFilesAtTheirPlace) {
    for (const char* file : {"b.htm", "a.htm", "sub/z.xml", "sub/deeper/c.htm", "Z.html",
                             "skip.txt", "sub/d.php", "m/x.htm"}) {
        dir_.Write(file, "x");
    }
    // Bytes decide the order: 'Z' (0x5A) comes before 'a' (0x61). A folder's files stand where the
    // folder's name sorts, so m/x.htm follows b.htm, and "deeper" precedes "z.xml" inside sub.
    EXPECT_EQ(Scan(dir_.Path(), true),
              (Items{"Z.html", "a.htm", "b.htm", "m/x.htm", "sub/deeper/c.htm", "sub/z.xml"}));
    // All eight files count, including skip.txt and sub/d.php, which the mask rejects: the
    // callback runs before the mask decides.
    EXPECT_EQ(fileEntries_, 8);
    EXPECT_EQ(Scan(dir_.Path() + "/", false), (Items{"Z.html", "a.htm", "b.htm"}));
}

TEST_F(ScanDirTest, AMissingFolderListsNothing) {
    EXPECT_EQ(Scan(dir_.Path() + "/none", true), Items{});
}

TEST_F(ScanDirTest, EachFolderIsEnteredOnceByTheFirstPathToIt) {
    dir_.Write("a/page.htm", "x");
    // a/up leads back to the scanned folder and b leads to a. Both are already entered when the
    // walk meets the links, so page.htm appears only under a, and the loop through a/up ends.
    ASSERT_EQ(symlink(dir_.Path().c_str(), (dir_.Path() + "/a/up").c_str()), 0);
    ASSERT_EQ(symlink((dir_.Path() + "/a").c_str(), (dir_.Path() + "/b").c_str()), 0);
    EXPECT_EQ(Scan(dir_.Path(), true), (Items{"a/page.htm"}));
}

TEST_F(ScanDirTest, LinkedFoldersDoNotMultiplyTheListing) {
    // Every level holds two links to the next: without a record of the
    // folders entered, the listing doubles at each level.
    constexpr int kLevels = 16;
    // The links at each level name a folder that the next round creates; symlink does not need its
    // target to exist. The last level gets no links.
    for (int level = 0; level < kLevels; ++level) {
        const std::string folder = "level" + std::to_string(level);
        dir_.Write(folder + "/page.htm", "x");
        if (level + 1 < kLevels) {
            const std::string next = dir_.Path() + "/level" + std::to_string(level + 1);
            for (const char* link : {"/x", "/y"}) {
                ASSERT_EQ(symlink(next.c_str(), (dir_.Path() + "/" + folder + link).c_str()), 0);
            }
        }
    }
    // Followed blindly, level0 alone would yield 1 + 2 + 4 + ... + 32,768 = 65,535 pages.
    EXPECT_EQ(Scan(dir_.Path(), true).size(), std::size_t{kLevels});
}

TEST_F(ScanDirTest, NamesTheFoldersItCannotRead) {
    // A path past the system's limit cannot be opened, even by root.
    std::string deep = "sub";
    // Linux limits a path to 4,096 bytes and a single name to 255, so names of 200 bytes are each
    // valid while the whole path is too long.
    while (dir_.Path().size() + deep.size() < 4200) {
        deep += "/" + std::string(200, 'd');
    }
    dir_.Write("sub/page.htm", "x");
    std::string made = dir_.Path();
    const int root = open(dir_.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(root, 0);
    int current = root;
    // The tree is made one name at a time relative to an open parent, because the whole path could
    // not be passed to mkdir. For "sub/ddd..." the first round takes bytes 0 to 3 and goes on at
    // 4; at the last name find returns npos, which min cuts to the length.
    for (std::size_t start = 0; start < deep.size();) {
        const std::size_t end = std::min(deep.find('/', start), deep.size());
        const std::string name = deep.substr(start, end - start);
        // The result is not checked because "sub" already exists; the openat below tells whether
        // the folder is there.
        mkdirat(current, name.c_str(), 0700);
        const int next = openat(current, name.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(next, 0);
        if (current != root) {
            close(current);
        }
        current = next;
        start = end + 1;
    }
    close(current);
    close(root);

    std::vector<std::pair<std::string, int>> skipped;
    Items items;
    ScanDir(dir_.Path(),
            {.includeSubfolders = [] { return true; },
             .mask = [] { return std::string("htm"); },
             .beforeFileEntry = {},
             .addItem = [&](const std::string& item) { items.push_back(item); },
             .skippedFolder = [&](const std::string& folder,
                                  int error) { skipped.emplace_back(folder, error); }});
    EXPECT_EQ(items, (Items{"sub/page.htm"}));
    ASSERT_FALSE(skipped.empty());
    // The folder is reported relative to the scanned one, like the items, together with the errno
    // value of the failure.
    EXPECT_TRUE(skipped.front().first.starts_with("sub/ddd")) << skipped.front().first;
    EXPECT_EQ(skipped.front().second, ENAMETOOLONG);

    skipped.clear();
    ScanDir(dir_.Path() + "/none",
            {.includeSubfolders = [] { return true; },
             .mask = [] { return std::string("htm"); },
             .beforeFileEntry = {},
             .addItem = [](const std::string&) {},
             .skippedFolder = [&](const std::string& folder,
                                  int error) { skipped.emplace_back(folder, error); }});
    // When the starting folder itself cannot be opened, its relative name is the empty string.
    EXPECT_EQ(skipped, (std::vector<std::pair<std::string, int>>{{"", ENOENT}}));
}

TEST_F(ScanDirTest, TheSubfolderChoiceIsReadAtEveryFolderEntry) {
    dir_.Write("a/1.htm", "x");
    dir_.Write("b/2.htm", "x");
    bool subfolders = true;
    Items items;
    // The first question, at a, is answered with true and the next, at b, with false. A scan that
    // asked just once would list b/2.htm as well.
    ScanDir(dir_.Path(), {.includeSubfolders =
                              [&] {
                                  const bool now = subfolders;
                                  subfolders = false;
                                  return now;
                              },
                          .mask = [] { return std::string("htm"); },
                          .beforeFileEntry = {},
                          .addItem = [&](const std::string& item) { items.push_back(item); }});
    EXPECT_EQ(items, (Items{"a/1.htm"}));
}

TEST(FullItemPath, AddsASeparatorOnlyWhenMissing) {
    EXPECT_EQ(FullItemPath("/data", "sub/b.htm"), "/data/sub/b.htm");
    EXPECT_EQ(FullItemPath("/", "sub/b.htm"), "/sub/b.htm");
    // An empty folder does not end in a separator, so it gains one and the result is an absolute
    // path.
    EXPECT_EQ(FullItemPath("", "b.htm"), "/b.htm");
}

}  // namespace
}  // namespace lexoscope
