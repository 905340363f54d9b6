// Runs the lexoscope-cli binary as a user would and checks its outputs,
// which scripts rely on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/tests/cli_fixture.h"
#include "testing/test_support.h"

namespace {

// The counts in many tests below come from this page. The title has Garden twice and the paragraph
// gardens, gardening and garden once each, which makes the group of 5; seeds, three times, is
// counted only with --keywords. The words and, the and gate occur once and stay out of the table.
const char* const kPage =
    "<title>Garden Garden</title>\n"
    "<meta name=\"keywords\" content=\"seeds seeds seeds\">\n"
    "<p>gardens and gardening, the garden gate</p>\n";

// ---- What each stage prints ----

TEST_F(CliTest, PrintsTheTableOfOneFile) {
    Write("page.html", kPage);
    const Result result = Run({"page.html"});
    EXPECT_EQ(result.status, 0);
    // The group lists Garden once, in the spelling met first, though garden is counted with it.
    EXPECT_EQ(result.out, "Garden gardens gardening=5\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, PrintsEachStage) {
    Write("page.html", kPage);
    // One line for each fragment: the title, then the paragraph without its comma. The keywords
    // are missing because --keywords is not given.
    EXPECT_EQ(Run({"--stage", "fragments", "page.html"}).out,
              "Garden Garden\ngardens and gardening the garden gate\n");
    // The default reading's text is its fragments.
    EXPECT_EQ(Run({"--stage", "text", "page.html"}).out,
              Run({"--stage", "fragments", "page.html"}).out);
    // Words come in page order with repeats kept, and the keywords stand between title and
    // paragraph as in the page. The stage is given with "=" here and as a separate argument above,
    // so both forms are covered.
    EXPECT_EQ(Run({"--stage=words", "--keywords", "page.html"}).out,
              "Garden\nGarden\nseeds\nseeds\nseeds\ngardens\nand\ngardening\nthe\ngarden\ngate\n");
    EXPECT_EQ(Run({"--keywords", "page.html"}).out, "Garden gardens gardening=5\nseeds=3\n");
}

TEST_F(CliTest, WritesUtf8FromTheCodePage) {
    // Three windows-1251 words: "дома".
    Write("ru.html", "<p>\xE4\xEE\xEC\xE0 \xE4\xEE\xEC\xE0 \xE4\xEE\xEC\xE0</p>");
    // Each input byte becomes two: E4 in windows-1251 is U+0434, which is D0 B4 in UTF-8.
    EXPECT_EQ(Run({"--codepage", "windows-1251", "ru.html"}).out,
              "\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0=3\n");
}

TEST_F(CliTest, ReadsTheIgnoreListOfTheCurrentFolder) {
    Write("page.html", kPage);
    // Capitals and a CR LF ending show that case does not matter and that the line break is no
    // part of the word.
    Write("IgnoreList.txt", "GARDEN\r\n");
    EXPECT_EQ(Run({"page.html"}).out, "");
    // Only the exact word is ignored, before words are grouped: three forms of garden go, while
    // gardens and gardening stay. Those two alone give no row in the table above.
    EXPECT_EQ(Run({"--stage", "words", "page.html"}).out, "gardens\nand\ngardening\nthe\ngate\n");
}

// An ASCII page reads the same either way; the saved file keeps its form.
TEST_F(CliTest, TheUnicodeSwitchIsTakenAndAnAsciiPageGivesTheClassicTable) {
    Write("page.html", kPage);
    const Result result = Run({"--unicode", "--keywords", "-o", "out.txt", "page.html"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Garden gardens gardening=5\nseeds=3\n");
    // The same rows as on stdout, but with CR LF in the file and LF on the stream.
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "Garden gardens gardening=5\r\nseeds=3\r\n");
    EXPECT_EQ(Run({"--unicode=yes", "page.html"}).status, 2);
    // The line break and two blanks before the name ask for an entry of its own in the help, not a
    // mention inside another one.
    EXPECT_NE(Run({"--help"}).out.find("\n  --unicode "), std::string::npos);
}

// A Unicode run's texts reach stdout, each format and the saved file as the
// UTF-8 they are. Skipped while the core reads every page classically (it
// then still stops at a long line).
TEST_F(CliTest, AUnicodeRunWritesItsTextsAsUtf8) {
    // A line of 70000 characters serves as the probe: the classic reading refuses it, as a later
    // test checks, so a status of 0 means that the Unicode reading is at work.
    Write("long.html", "<p>" + std::string(70000, 'x') + "</p>\n");
    if (Run({"--unicode", "long.html"}).status != 0) {
        GTEST_SKIP() << "the core does not read pages as Unicode yet";
    }
    const std::string word = "\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0";  // "дома", UTF-8 without a BOM
    Write("ru.html", "<p>" + word + " " + word + " " + word + "</p>\n");
    const Result table = Run({"--unicode", "-o", "out.txt", "ru.html"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, word + "=3\n");
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), word + "=3\r\n");
    EXPECT_EQ(Run({"--unicode", "--stage", "fragments", "ru.html"}).out,
              word + " " + word + " " + word + "\n");
    // The only group holds all three words of the page, hence a share of 100.00 and one page. The
    // members column repeats the count for each word of the group.
    EXPECT_EQ(Run({"--unicode", "--format", "tsv", "ru.html"}).out,
              "group\tcount\tshare\tpages\tmembers\n" + word + "\t3\t100.00\t1\t" + word + "=3\n");
}

// ---- Checked files and folders ----

TEST_F(CliTest, ReadsTheIgnoreListItIsGiven) {
    Write("page.html", kPage);
    Write("lists/words.txt", "garden\n");
    Write("IgnoreList.txt", "gate\n");
    // With garden ignored, only gardens and gardening are left of the large group, too few for a
    // row, so seeds stands alone.
    EXPECT_EQ(Run({"--keywords", "--ignore-list", "lists/words.txt", "page.html"}).out,
              "seeds=3\n");
    const Result missing = Run({"--ignore-list", "lists/none.txt", "page.html"});
    // Status 1, not 2: the command line itself is well formed, and the list fails only when it is
    // opened.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(CliTest, ChecksEveryFileAndStopsAtAMissingOne) {
    Write("a.html", "<p>alpha beta</p>");
    Write("c.html", "<p>alpha alpha beta beta</p>");
    const Result result = Run({"--checked", "a.html", "b.html", "c.html"});
    EXPECT_EQ(result.status, 1);
    // No table for the two pages that can be read: a named file that is missing stops the whole
    // run.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lexoscope-cli: cannot read \"b.html\": No such file or directory\n");
    // Counts add up over pages: alpha and beta occur once in the first and twice in the second, so
    // each reaches 3 only in the sum.
    EXPECT_EQ(Run({"--checked", "a.html", "c.html"}).out, "beta=3\nalpha=3\n");
}

TEST_F(CliTest, ListsAFolderLikeTheDesktopProgram) {
    Write("site/b.htm", "<p>beta beta beta</p>");
    Write("site/a.HTML", "<p>alpha alpha alpha</p>");
    Write("site/sub/c.xml", "<p>gamma gamma gamma</p>");
    Write("site/notes.txt", "x");
    // The extension matches in any case, so a.HTML is listed, while notes.txt is left out until
    // --mask asks for it below. Names are relative to the folder, and a slash after the folder's
    // name, as in the next run, changes nothing.
    EXPECT_EQ(Run({"--dir", "site", "--list"}).out, "a.HTML\nb.htm\n");
    EXPECT_EQ(Run({"--dir", "site/", "--subdirs", "--list"}).out, "a.HTML\nb.htm\nsub/c.xml\n");
    EXPECT_EQ(Run({"--dir", "site", "--mask", "txt", "--list"}).out, "notes.txt\n");
    // Without --checked the first listed file is analysed.
    EXPECT_EQ(Run({"--dir", "site"}).out, "alpha=3\n");
    EXPECT_EQ(Run({"--dir", "site", "--subdirs", "--checked"}).out, "gamma=3\nbeta=3\nalpha=3\n");
    fs::create_directory(dir_ / "empty");
    EXPECT_EQ(Run({"--dir", "empty"}).out, "");
}

TEST_F(CliTest, AFolderThatCannotBeReadIsAnError) {
    // The file of an earlier result must survive a run that fails, so its text is compared at the
    // end.
    Write("e.txt", "previous");
    const Result result = Run({"--dir", "missing", "--checked", "-o", "e.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lexoscope-cli: Cannot open folder \"" + (dir_ / "missing").string() +
                              "\". No such file or directory.\n");
    EXPECT_EQ(ReadAll(dir_ / "e.txt"), "previous");
    // A path that exists but is a file is no folder either, and ends with the same status.
    EXPECT_EQ(Run({"--dir", "e.txt"}).status, 1);
}

TEST_F(CliTest, NamesTheSubfoldersItPassesOver) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "needs an ordinary user: root reads any folder";
    }
    Write("site/a.html", "<p>alpha alpha alpha</p>");
    Write("site/locked/b.html", "<p>beta beta beta</p>");
    fs::permissions(dir_ / "site/locked", fs::perms::none);
    const Result result = Run({"--dir", "site", "--subdirs", "--checked"});
    // Given back before the checks, so that the test's folder can be removed whatever they find.
    fs::permissions(dir_ / "site/locked", fs::perms::owner_all);
    // A subfolder that cannot be read is a warning only: the run goes on with the rest and
    // succeeds, unlike a missing top folder.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "alpha=3\n");
    EXPECT_EQ(result.err,
              "lexoscope-cli: passed over folder \"site/locked/\": Permission denied\n");
}

// ---- Names as the terminal gets them ----

struct NameCase {
    std::string name;
    std::string listed;
};

// GoogleTest calls this overload to show a parameter. It goes through Printable because the names
// hold control characters and bytes that are not UTF-8, which would otherwise reach the test log
// raw.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.name);
}

class CliNameTest : public CliTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CliNameTest, OneNameIsOneLineAndNothingRaw) {
    Write("site/" + GetParam().name, "x");
    // The expected text has a single line break, at its end, even for the name that contains one.
    EXPECT_EQ(Run({"--dir", "site", "--list"}).out, GetParam().listed + "\n");
    // With NUL as the end mark no quoting is needed, so the name comes back byte for byte.
    EXPECT_EQ(Run({"--dir", "site", "--list", "-0"}).out, GetParam().name + '\0');
}

// Blanks and printable UTF-8 stay as they are; the other names take the shell's $'...' form. C2 9B
// is valid UTF-8 but encodes a control character, so it is escaped like the lone FF. The last name
// has nothing unprintable, yet is quoted because it would otherwise read as an already quoted one.
INSTANTIATE_TEST_SUITE_P(
    Names, CliNameTest,
    ::testing::Values(NameCase{"plain name \xC3\xA9.htm", "plain name \xC3\xA9.htm"},
                      NameCase{"two\nlines.htm", "$'two\\nlines.htm'"},
                      NameCase{"\x1B[31mred.htm", "$'\\e[31mred.htm'"},
                      NameCase{"bad\xFF.htm", "$'bad\\xFF.htm'"},
                      NameCase{"c1\xC2\x9B.htm", "$'c1\\xC2\\x9B.htm'"},
                      NameCase{"it's\tback\\slash.htm", "$'it\\'s\\tback\\\\slash.htm'"},
                      NameCase{"$'looks quoted'.htm", "$'$\\'looks quoted\\'.htm'"}));

TEST_F(CliTest, MessagesShowNamesEscaped) {
    // The name holds the sequence that sets a terminal's title. In a message the escapes stand
    // inside plain double quotes, without the $'...' of a listing.
    const Result result = Run({"gone\x1B]0;title\x07.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "lexoscope-cli: cannot read \"gone\\e]0;title\\a.html\": No such file or "
              "directory\n");
}

// ---- The saved result file ----

TEST_F(CliTest, SavesTheTableWithCrLf) {
    Write("page.html", kPage);
    const Result result = Run({"--keywords", "-o", "out.txt", "page.html"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "Garden gardens gardening=5\r\nseeds=3\r\n");
    EXPECT_EQ(result.out, "Garden gardens gardening=5\nseeds=3\n");

    // A page without a row for the table still leaves a result file, empty but present, so a
    // script can tell this from a failed run.
    Write("none.html", "<p>x</p>");
    EXPECT_EQ(Run({"--output=empty.txt", "none.html"}).status, 0);
    EXPECT_TRUE(fs::exists(dir_ / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir_ / "empty.txt"), 0u);
}

TEST_F(CliTest, KeepsTheModeOfTheSavedFile) {
    Write("page.html", kPage);
    Write("out.txt", "previous");
    // Set to 0600 so that a file created anew with the usual 0644 would show up as a difference.
    fs::permissions(dir_ / "out.txt", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Run({"-o", "out.txt", "page.html"}).status, 0);
    EXPECT_EQ(fs::status(dir_ / "out.txt").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CliTest, WritesDevicesAndFifosInPlace) {
    Write("page.html", kPage);
    const Result toNull = Run({"-o", "/dev/null", "page.html"});
    EXPECT_EQ(toNull.status, 0) << toNull.err;
    // Still a device afterwards: the output went into it and did not replace it with a regular
    // file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO waits for the other end, so the reader needs a thread of its own while the
    // command writes. It must be joined before received is looked at.
    std::thread reader([&] { received = ReadAll(fifo); });
    EXPECT_EQ(Run({"-o", "fifo", "page.html"}).status, 0);
    reader.join();
    EXPECT_EQ(received, "Garden gardens gardening=5\r\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

struct RefusedOutput {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits; the target itself could not serve, as "read-only.txt" has other characters.
    const char* name;
    std::string target;
    const char* reason;
};

void PrintTo(const RefusedOutput& c, std::ostream* out) {
    *out << c.name;
}

class CliRefusedOutputTest : public CliTest, public ::testing::WithParamInterface<RefusedOutput> {};

TEST_P(CliRefusedOutputTest, IsARunErrorThatChangesNothing) {
    Write("page.html", kPage);
    // Both targets are made in each case, so the checks at the end can look at both whichever one
    // was asked for.
    Write("folder/keep.txt", "keep");
    Write("read-only.txt", "keep");
    fs::permissions(dir_ / "read-only.txt", fs::perms::owner_read);
    const Result result = Run({"-o", GetParam().target, "page.html"});
    EXPECT_EQ(result.status, 1);
    // Nothing on stdout either: a target that cannot be written is found out before the table is
    // printed.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lexoscope-cli: Cannot create file \"" +
                              (dir_ / GetParam().target).string() + "\". " + GetParam().reason +
                              ".\n");
    EXPECT_EQ(ReadAll(dir_ / "read-only.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CliRefusedOutputTest,
    ::testing::Values(RefusedOutput{"Folder", "folder",
                                    "Not a regular file, character device or FIFO"},
                      RefusedOutput{"ReadOnly", "read-only.txt", "Permission denied"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CliTest, AFailingStdoutIsAnErrorAndSavesNothing) {
    Write("page.html", kPage);
    Write("out.txt", "previous");
    // Each write to /dev/full fails for lack of space. The old out.txt can only survive this if
    // the saved file is put in place after stdout has been written.
    const Result result = Run({"-o", "out.txt", "page.html"}, "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "lexoscope-cli: Stream write error. No space left on device: standard output.\n");
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "previous");
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
    // The same with no earlier file: neither a partial nor an empty one may be left behind.
    EXPECT_EQ(Run({"-o", "new.txt", "page.html"}, "/dev/full").status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
}

// ---- Errors and exit codes ----

// The message as the desktop shows it; a classic run stopped by a long line
// then says which reading has no line limit.
TEST_F(CliTest, ARunErrorPrintsTheMessageAndALongLineTheWayOut) {
    // The first line alone would give a row of 3, so the empty stdout below shows that the text
    // read before the error is not printed as a partial table.
    Write("long.html", "<p>words words words</p>\n" + std::string(70000, 'x'));
    Write("out.txt", "previous");
    const Result result = Run({"-o", "out.txt", "long.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "lexoscope-cli: Line too long.\n"
              "lexoscope-cli: --unicode reads pages with lines of any length\n");
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), "previous");

    // The same page, but the missing ignore list is what stops the run. The advice belongs to the
    // long line alone, and the first line break being the last character means that there is just
    // one message.
    const Result other = Run({"--ignore-list", "missing.txt", "long.html"});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err.find("--unicode"), std::string::npos) << other.err;
    EXPECT_EQ(other.err.find('\n'), other.err.size() - 1) << other.err;

    // Already asked for: no advice (and no error once the reading is built in).
    EXPECT_EQ(Run({"--unicode", "long.html"}).err.find("--unicode"), std::string::npos);
}

TEST_F(CliTest, AMissingSingleFileIsARunError) {
    const Result result = Run({"gone.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lexoscope-cli: cannot read \"gone.html\": No such file or directory\n");
}

struct UsageCase {
    std::vector<std::string> args;
    // A piece of the message, enough to tell which rule was broken; the full wording may change
    // without touching the cases.
    std::string says;
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << lexoscope::testing::Printable(c.args);
}

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, ExitsWithTwoAndOneLineThatSaysWhy) {
    // The file named in most cases exists, so the refusal comes from the arguments and not from a
    // missing page.
    Write("a.html", "<p>x</p>");
    const Result result = Run(GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    const std::size_t end = result.err.find('\n');
    // Stops here if there is no line break: end + 1 would wrap to 0, and the last check would
    // compare the whole text.
    ASSERT_NE(end, std::string::npos) << result.err;
    EXPECT_EQ(result.err.rfind("lexoscope-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.substr(0, end).find(GetParam().says), std::string::npos) << result.err;
    // Compares all that follows the first line, so a second reason or a stray message would fail
    // the case.
    EXPECT_EQ(result.err.substr(end + 1), "Try 'lexoscope-cli --help'.\n");
}

// Numbers are tried just outside their range, 0 and 101 for 1 to 100. With two unknown options the
// first one is named, and "auto" is refused beside a language in either order. A short option
// takes no "=", so "-q=1" is unknown as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(
        UsageCase{{}, "no FILE given"},
        UsageCase{{"--frobnicate", "a.html"}, "unknown option \"--frobnicate\""},
        UsageCase{{"--stage", "letters", "a.html"}, "unknown stage \"letters\""},
        UsageCase{{"--codepage", "klingon", "a.html"}, "klingon"},
        UsageCase{{"--codepage", "utf-8", "a.html"}, "utf-8"},
        UsageCase{{"--mask", "htm", "a.html"}, "go with --dir"},
        UsageCase{{"a.html", "b.html"}, "need --checked"},
        UsageCase{{"--dir", ".", "a.html"}, "not both"},
        UsageCase{{"a.html", "-o"}, "needs a value"},
        UsageCase{{"--checked=yes", "a.html"}, "takes no value"},
        UsageCase{{"--codepage", "ibm-037", "a.html"}, "not an ASCII-compatible"},
        UsageCase{{"--dir", ".", "--list", "-o", "f"}, "-o does not go with it"},
        UsageCase{{"--dir", ".", "-0"}, "--null goes with --list"},
        UsageCase{{"a.html", "--bogus", "--frob"}, "unknown option \"--bogus\""},
        UsageCase{{"-q=1", "a.html"}, "unknown option \"-q=1\""},
        UsageCase{{"--threads", "0", "a.html"}, "from 1 to 1024"},
        UsageCase{{"--format", "xml", "a.html"}, "unknown format \"xml\""},
        UsageCase{{"--per-page", "--stage", "words", "a.html"}, "with the table"},
        UsageCase{{"--lang", "ru", "a.html"}, "--lang goes with --format html"},
        UsageCase{{"--format", "html", "--lang", "de", "a.html"}, "language \"de\""},
        UsageCase{{"--drop-repeated", "a.html"}, "--drop-repeated goes with --checked"},
        UsageCase{{"--checked", "--drop-repeated=0", "a.html"}, "from 1 to 100"},
        UsageCase{{"--checked", "--drop-repeated=101", "a.html"}, "from 1 to 100"},
        UsageCase{{"--checked", "--drop-repeated=half", "a.html"}, "from 1 to 100"},
        UsageCase{{"--checked", "--drop-repeated", "--stage", "words", "a.html"},
                  "do not go with --stage"},
        UsageCase{{"--stopwords", "xx", "a.html"}, "No stop words for \"xx\""},
        UsageCase{{"--stopwords", "auto,de", "a.html"}, "auto goes alone"},
        UsageCase{{"--stopwords", "en,auto", "a.html"}, "auto goes alone"},
        UsageCase{{"--format", "csv", "--stage", "words", "a.html"}, "does not go with --stage"}));

TEST_F(CliTest, HelpAndVersion) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 finds the text only at the very start, so nothing may be printed
    // before the usage line.
    EXPECT_EQ(help.out.rfind("Usage: lexoscope-cli", 0), 0u);
    EXPECT_EQ(Run({"--version"}).out, "lexoscope-cli 1.0\n");
}

// ---- The sample pages ----

TEST_F(CliTest, TheSamplePagesGiveTheirTable) {
    const Result result = Run({"--dir", LEXOSCOPE_EXAMPLES, "--checked"});
    EXPECT_EQ(result.status, 0);
    // Only the first row is compared, the group that leads the table.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "plant plants planting planted=18");
}

// ---- Threads and the progress line ----

TEST_F(CliTest, EveryThreadCountGivesTheSameTableAndNoProgressOffATerminal) {
    const Result plain = Run({"--dir", LEXOSCOPE_EXAMPLES, "--checked", "--threads", "1"});
    // Ends the test here if the run with one thread fails, since its output is what the others are
    // measured against.
    ASSERT_EQ(plain.status, 0);
    for (const char* threads : {"2", "7"}) {
        const Result result = Run({"--dir", LEXOSCOPE_EXAMPLES, "--checked", "--threads", threads});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, plain.out) << threads << " threads";
        EXPECT_EQ(result.err, "") << "stderr is no terminal here";
    }
    // No a.html is written in this test: the status is 2 and not 1 because the number is refused
    // before the files are looked at. "-1" is taken as the value of --threads, not as another
    // option.
    for (const char* wrong : {"0", "-1", "x", "99999"}) {
        const Result result = Run({"--threads", wrong, "--checked", "a.html"});
        EXPECT_EQ(result.status, 2) << wrong;
        EXPECT_NE(result.err.find("--threads needs a number"), std::string::npos) << result.err;
    }
}

// Runs the command with stderr on a pseudo-terminal and returns what the
// terminal received.
std::string TerminalErrorOf(const std::vector<std::string>& args) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end can be opened only after both calls, so they come before the fork. On failure
    // the text returned here has nothing of a progress line in it, and the test fails showing it.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return "no pseudo-terminal";
    }
    // Copied at once into a string, because ptsname hands out a buffer that a later call may
    // overwrite.
    const std::string slaveName = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(slave, 2);
        // The table is not wanted here and would otherwise mix with the output of the tests.
        dup2(devNull, 1);
        ExecCli(args);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string received;
    // By now the command has ended and nothing more will come. Without blocking, read returns an
    // error after the last byte instead of waiting, and the loop ends.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char chunk[4096];
    for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;) {
        received.append(chunk, static_cast<std::size_t>(n));
    }
    close(master);
    return received;
}

TEST_F(CliTest, ATerminalGetsAProgressLineThatIsClearedAtTheEnd) {
    const std::string shown = TerminalErrorOf({"--dir", LEXOSCOPE_EXAMPLES, "--checked"});
    EXPECT_NE(shown.find(" pages, "), std::string::npos) << shown;
    // This step is drawn without regard to the redraw interval, so it can be expected even from a
    // run that is over in a few milliseconds.
    EXPECT_NE(shown.find("grouping words"), std::string::npos) << shown;
    // The sequence is four bytes long: CR, ESC, "[" and "K".
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << "the line is erased at the end";
    // With --quiet not even the erasing sequence is sent.
    EXPECT_EQ(TerminalErrorOf({"--dir", LEXOSCOPE_EXAMPLES, "--checked", "--quiet"}), "");
}

}  // namespace
