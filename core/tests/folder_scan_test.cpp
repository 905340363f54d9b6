/*
 * Checks which file names an extension mask accepts, which items ScanDir reports for a folder
 * tree, and how a folder and an item join into one path. The mask cases run from one parameter
 * table, while the scan tests build real files and links in a temporary folder and collect what
 * the callbacks receive. Lists are compared whole, so a missing, extra or reordered item fails.
 */
#include "core/folder_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/tests/test_support.h"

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

class ExtensionMatchesTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ExtensionMatchesTest, Decides) {
    EXPECT_EQ(ExtensionMatches(GetParam().name, GetParam().mask), GetParam().listed)
        << GetParam().name << " in \"" << GetParam().mask << "\"";
}

// The extension is looked up as a piece of the mask, ignoring case: "m" of d.m occurs in "html
// xml", but "html" does not occur in "htm xml php". "*.*" is no wildcard, so name.htm is refused
// under it.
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
    // The counter behind beforeFileEntry is not reset here, so it adds up over several scans in
    // one test.
    Items Scan(const std::string& folder, bool subfolders, const std::string& mask = "html xml") {
        Items items;
        ScanDir(folder, {.includeSubfolders = [&] { return subfolders; },
                         .mask = [&] { return mask; },
                         .beforeFileEntry = [&] { ++fileEntries_; },
                         .addItem = [&](const std::string& item) { items.push_back(item); }});
        return items;
    }

    TempDir dir_;
    int fileEntries_ = 0;
};

TEST_F(ScanDirTest, ListsInByteOrderWithSubfolderFilesAtTheirPlace) {
    for (const char* file : {"b.htm", "a.htm", "sub/z.xml", "sub/deeper/c.htm", "Z.html",
                             "skip.txt", "sub/d.php", "m/x.htm"}) {
        dir_.Write(file, "x");
    }
    // Byte order puts "Z" (0x5A) before "a" (0x61), and the files of m and sub stand where the
    // folder names sort.
    EXPECT_EQ(Scan(dir_.Path(), true),
              (Items{"Z.html", "a.htm", "b.htm", "m/x.htm", "sub/deeper/c.htm", "sub/z.xml"}));
    // Eight files were written and six are listed: the callback also runs for skip.txt and
    // sub/d.php, which the mask refuses, but not for folders.
    EXPECT_EQ(fileEntries_, 8);
    EXPECT_EQ(Scan(dir_.Path() + "/", false), (Items{"Z.html", "a.htm", "b.htm"}));
}

TEST_F(ScanDirTest, AMissingFolderListsNothing) {
    EXPECT_EQ(Scan(dir_.Path() + "/none", true), Items{});
}

TEST_F(ScanDirTest, ALinkBackOntoThePathIsNotEntered) {
    dir_.Write("a/page.htm", "x");
    // Following a/up would lead back to the folder being scanned and recurse without end.
    ASSERT_EQ(symlink(dir_.Path().c_str(), (dir_.Path() + "/a/up").c_str()), 0);
    ASSERT_EQ(symlink((dir_.Path() + "/a").c_str(), (dir_.Path() + "/b").c_str()), 0);
    // b leads to a, which is not on b's path: entered once more under its name.
    EXPECT_EQ(Scan(dir_.Path(), true), (Items{"a/page.htm", "b/page.htm"}));
}

TEST_F(ScanDirTest, TheSubfolderChoiceIsReadAtEveryFolderEntry) {
    dir_.Write("a/1.htm", "x");
    dir_.Write("b/2.htm", "x");
    bool subfolders = true;
    Items items;
    // The choice is true when asked for a and false when asked again for b, so b/2.htm is absent;
    // a value read once would list both. The empty beforeFileEntry must be tolerated too.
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
    // An empty folder also gets the separator, which puts the item under the root.
    EXPECT_EQ(FullItemPath("", "b.htm"), "/b.htm");
}

}  // namespace
}  // namespace lexoscope
