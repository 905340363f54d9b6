/*
 * Checks that the checked-files run gives the same table, details, page buffer and errors as a run
 * that reads the entries one by one, for several thread counts and publishing intervals. The
 * fixture writes pages to a temporary folder and builds the requests; the larger tests compare
 * with an in-order run of the same entries, the smaller ones with values worked out by hand.
 * Further tests cover progress, stopping and the notes on what was passed over.
 */
#include "core/runs/checked_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <random>
#include <stop_token>

#include "core/reading/page_loading.h"
#include "core/runs/runs.h"
#include "core/tables/group_details.h"
#include "core/text/error.h"
#include "core/words/stop_words.h"
#include "core/words/word_list.h"
#include "testing/checked_files_in_order.h"
#include "testing/reference.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Detailed;
using testing::OfEntries;
using testing::OfFile;
using testing::Ru;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The word step the plain way over the fragments of a run.
Lines ReferenceTable(const Lines& fragments, const Lines& ignoreEntries) {
    // The ignore list is applied before the characters are edited, so its entries meet the words
    // as they were split.
    Lines words = SplitWords(fragments);
    reference::ApplyIgnoreList(Cp1251(), ignoreEntries, words);
    EditWordCharacters(words);
    ResultTable table;
    reference::GroupWords(Cp1251(), words, table);
    return table.RowTexts();
}

// Words that contain one another in every case, so that which of them heads
// a group depends on which comes first in list order.
std::string RandomWord(std::mt19937& random) {
    static const std::vector<std::string> stems = {
        "house",    "houses",       "housing",  "HOUSE",   "port",      "report",
        "sport",    "Report",       "window",   "windows", "Windowing", Ru("дом"),
        Ru("дома"), Ru("ДОМАШНИЙ"), "mail@box", "e@mail",  "abcd1",     "abcd",
        "runner",   "running",      "model",    "modem",   "the",       "a"};
    std::string word = stems[random() % stems.size()];
    // About one word in eight is two stems joined, such as port and house giving porthouse, which
    // contains both and so can compete with either for a group.
    if (random() % 8 == 0) {
        word += stems[random() % stems.size()];
    }
    return word;
}

// A page of paragraphs, image texts and markup; sizes vary a lot, so that
// later pages are often done before earlier ones.
std::string RandomPage(std::mt19937& random) {
    std::string page = "<html><head><title>t</title>\n<style>\np { x: y }\n</style></head>\n";
    // About one page in three is long, with 30 to 89 paragraphs; the others have 1 to 6.
    const std::size_t paragraphs = random() % 3 == 0 ? 30 + random() % 60 : 1 + random() % 6;
    for (std::size_t p = 0; p < paragraphs; ++p) {
        // The opening here and the closing below are drawn separately, so a paragraph may end in
        // the closing of an image and an image text may run on past its line. The stripping has to
        // cope with such markup in both runs alike.
        page += random() % 5 == 0 ? "<img src=\"a.png\" alt=\"" : "<p>";
        for (std::size_t w = 1 + random() % 12; w > 0; --w) {
            // The word and the blanks are operands of one addition, whose order of evaluation the
            // language leaves open. The same seed may thus give other pages with another compiler,
            // which is why the expected table is computed from the pages and not written down.
            page += RandomWord(random) + (random() % 6 == 0 ? "  " : " ");
        }
        page += random() % 5 == 0 ? "\">\n" : "</p>\r\n";
    }
    return page;
}

// Each test gets a fixture of its own, and with it its own folder, so pages and ignore lists of
// one test are not seen by another.
class CheckedRunTest : public ::testing::Test {
  protected:
    // The ignore list is named whether or not a test writes it. It is not marked as required, so
    // the tests that write none still run to their end.
    RunRequest Settings() const {
        return {.keywords = true, .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    }
    // The checked-files run of the entries with this many threads.
    static RunRequest Checked(std::vector<FileEntry> entries, unsigned threads,
                              RunRequest request) {
        request.threads = threads;
        return OfEntries(std::move(request), std::move(entries));
    }
    // With the default of 0 threads the run takes as many as there are cores, but no more than
    // there are checked pages.
    RunRequest Checked(std::vector<FileEntry> entries, unsigned threads = 0) const {
        return Checked(std::move(entries), threads, Settings());
    }
    std::string Page(const std::string& name, const std::string& bytes) const {
        // The path that Write returns is what the entries are built from.
        return dir_.Write(name, bytes);
    }

    TempDir dir_;
};

// ---- The same table as the plain word step, whatever the thread count ----

TEST_F(CheckedRunTest, AgreesWithTheReferenceForEveryThreadCount) {
    // A fixed seed makes a failing round come back on the next run of the same program.
    std::mt19937 random(20261216);
    for (int round = 0; round < 10; ++round) {
        std::vector<FileEntry> entries;
        for (int i = 0; i < 40; ++i) {
            // The parts of a braced list are evaluated from left to right, so the page is drawn
            // before the flag that leaves about one entry in ten unchecked.
            const std::string name = std::to_string(round) + "-" + std::to_string(i) + ".html";
            // Now and then an unchecked or missing entry in between.
            entries.push_back({Page(name, RandomPage(random)), random() % 10 != 0});
            if (random() % 15 == 0) {
                entries.push_back({dir_.Path() + "/missing.html", true});
            }
        }
        std::string ignoreFile;
        // Up to three words, possibly the same one twice. With none the file is still written,
        // empty, which replaces the list of the round before.
        for (auto n = random() % 4; n > 0; --n) {
            ignoreFile += RandomWord(random) + "\r\n";
        }
        dir_.Write("IgnoreList.txt", ignoreFile);

        // The plain run keeps the fragments the reference works on.
        Buffers plain(Cp1251());
        // The plain run goes first, because its fragments are the input of the reference and its
        // page buffer is compared with that of each later run.
        testing::RunCheckedFilesInOrder(entries, Settings(),
                                        {.codePage = Cp1251(), .buffers = plain});
        const Lines expected = ReferenceTable(plain.fragments.Lines(), SplitTextLines(ignoreFile));
        // The plain run is held against the reference before any parallel run is, so a difference
        // found further down belongs to the checked-files run.
        ASSERT_EQ(plain.table.RowTexts(), expected) << "round " << round;

        struct Threads {
            unsigned count;
            std::size_t publishAfter;  // tables of spellings and snapshots of heads
        };
        // One thread takes the serial loop, which uses no published spellings, so its interval has
        // no effect. An interval of 1 asks for new tables as often as the ordered step can give
        // them, against the default of 256.
        for (const Threads threads : {Threads{1, 256}, Threads{2, 256}, Threads{3, 256},
                                      Threads{8, 256}, Threads{2, 1}, Threads{8, 1}}) {
            Buffers buffers(Cp1251());
            CheckedRunOptions options;
            options.publishSpellingsAfter = threads.publishAfter;
            // Only the run with three threads keeps its fragments, so one loop covers both
            // settings of the option.
            options.keepFragments = threads.count == 3;
            ASSERT_EQ(RunCheckedPages(Checked(entries, threads.count),
                                      {.codePage = Cp1251(), .buffers = buffers}, options),
                      RunOutcome::Finished);
            ASSERT_EQ(buffers.table.RowTexts(), expected)
                << "round " << round << ", " << threads.count << " threads, published after "
                << threads.publishAfter;
            // After a finished run the page buffer holds the same page as after the plain run,
            // though the pages were worked on in parallel.
            EXPECT_EQ(buffers.page.NarrowLines(), plain.page.NarrowLines());
            if (options.keepFragments) {
                EXPECT_EQ(buffers.fragments.Lines(), plain.fragments.Lines());
            } else {
                EXPECT_EQ(buffers.fragments.Count(), 0u);
            }
        }
    }
}

// The totals, and the groups with their members and pages, as the detailed
// outputs see them. The totals count the short words too.
Lines DetailTexts(const GroupDetails& details) {
    // Turns the details into lines that compare in one step and read well when they differ. A
    // group headed port with port 3 times and sport twice, all on page 1, becomes "port=5: port=3
    // sport=2 p1=5". The order of groups, members and pages is kept, so a difference in order
    // fails too.
    Lines texts = {"words=" + std::to_string(details.Totals().words) +
                   " spellings=" + std::to_string(details.Totals().spellings)};
    for (const GroupDetail& group : details.Groups()) {
        std::string text = group.head + "=" + std::to_string(group.count) + ":";
        for (const GroupMember& member : group.members) {
            text += " " + member.spelling + "=" + std::to_string(member.count);
        }
        for (const PageCount& page : group.pages) {
            text += " p" + std::to_string(page.page) + "=" + std::to_string(page.count);
        }
        texts.push_back(text);
    }
    return texts;
}

// The pages look their spellings up in tables of those already resolved,
// which lag behind the ordered step. Spellings first seen on a late page and
// then on nearly every page after it are the ones a stale table misses; the
// words they contain, and those containing them, group by which came first.
TEST_F(CheckedRunTest, SpellingsFirstSeenLateGroupAsInThePlainRunHoweverOftenTablesArePublished) {
    const Lines early = {"port", "sport", "Report", "model", "window", Ru("дом"), "mail@box"};
    // These overlap the early words on purpose: sports contains both sport and port, portal
    // contains port, and box@mail turns mail@box round.
    const Lines late = {"reporter", "sports",       "REPORTS",  "supermodel", "windowsill",
                        "modeller", Ru("домашний"), "box@mail", "portal"};
    std::mt19937 random(61);
    std::vector<FileEntry> entries;
    for (int i = 0; i < 80; ++i) {
        std::string text = "<p>";
        // Some long pages, so that later pages often finish first.
        for (std::size_t w = random() % 4 == 0 ? 400 : 8; w > 0; --w) {
            // Pages 0 to 49 draw from the early words alone; from page 50 on about half of the
            // words are late ones. The page number is tested first, so the early pages spend no
            // draw on the choice.
            const Lines& from = i >= 50 && random() % 2 == 0 ? late : early;
            text += from[random() % from.size()] + " ";
        }
        if (i == 50) {  // each late spelling's first occurrence
            // The whole list is added here, so no late spelling is left to chance: each is on page
            // 50, whatever the draws before it gave.
            for (const std::string& word : late) {
                text += word + " ";
            }
        }
        entries.push_back({Page(std::to_string(i) + ".html", text + "</p>"), true});
    }
    GroupDetails plainDetails;
    Buffers plain(Cp1251());
    testing::RunCheckedFilesInOrder(
        entries, Detailed(Settings()),
        {.codePage = Cp1251(), .buffers = plain, .details = &plainDetails});
    // Guards the comparisons below, which would prove little if nearly everything fell into one
    // group or the table were empty.
    ASSERT_GT(plain.table.Count(), 5u);

    struct Case {
        const char* name;
        std::size_t publishAfter;
    };
    // Three intervals with three thread counts make nine runs over the same entries. One thread is
    // left out, since the serial loop looks nothing up in published tables. The default is read
    // from the options, so the case follows when it changes.
    for (const Case& publishing :
         {Case{"a table after every page", 1}, Case{"never", 0},
          Case{"the default", CheckedRunOptions{}.publishSpellingsAfter}}) {
        for (unsigned threads : {2u, 3u, 8u}) {
            SCOPED_TRACE(std::string(publishing.name) + ", " + std::to_string(threads) +
                         " threads");
            // Details and buffers are new for each run; counts left from the run before would add
            // to these.
            GroupDetails details;
            Buffers buffers(Cp1251());
            CheckedRunOptions options;
            options.publishSpellingsAfter = publishing.publishAfter;
            ASSERT_EQ(RunCheckedPages(
                          Checked(entries, threads, Detailed(Settings())),
                          {.codePage = Cp1251(), .buffers = buffers, .details = &details}, options),
                      RunOutcome::Finished);
            EXPECT_EQ(buffers.table.RowTexts(), plain.table.RowTexts());
            EXPECT_EQ(DetailTexts(details), DetailTexts(plainDetails));
        }
    }
}

// The detailed outputs' totals count every word of the word list, the short
// ones and those the edits empty too, whichever run reads the page.
TEST_F(CheckedRunTest, TotalsCountTheShortWordsAsTheSingleFileRunDoes) {
    const std::string page =
        Page("short.html", "<p>garden garden garden the the cat \"\" a@b</p><p>x</p>");
    // Each reading is compared with the single-file run in that same reading, as the two may split
    // the page into different words.
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "classic");
        GroupDetails single;
        RunRequest request = Detailed(Settings());
        // The reading is set on the request that both runs share, so they cannot differ in it.
        request.readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage;
        Buffers singleBuffers(Cp1251());
        RunSingleFile(OfFile(request, page),
                      {.codePage = Cp1251(), .buffers = singleBuffers, .details = &single});
        for (unsigned threads : {1u, 2u}) {
            GroupDetails checked;
            Buffers buffers(Cp1251());
            ASSERT_EQ(
                RunCheckedPages(Checked({{page, true}}, threads, request),
                                {.codePage = Cp1251(), .buffers = buffers, .details = &checked}),
                RunOutcome::Finished);
            EXPECT_EQ(DetailTexts(checked), DetailTexts(single));
        }
    }
}

// ---- Errors: the first in list order ends the run, as in the plain run ----

TEST_F(CheckedRunTest, TheFirstFailingEntryInListOrderEndsTheRun) {
    // A page of one line that reads well, so that its fragments can show what was done before the
    // failure.
    const std::string good = Page("1.html", "<p>alpha beta alpha beta alpha</p>");
    const std::string longLine = Page("2.html", "<p>x</p>\n" + std::string(70000, 'y'));
    // This page fails too, but on its third line where the one before fails on its second. The
    // number of lines in the page buffer therefore tells which of the two ended the run.
    const std::string laterLongLine = Page("3.html", "a\nb\n" + std::string(70000, 'z'));
    std::vector<FileEntry> entries = {{good, true}, {longLine, true}, {laterLongLine, true}};
    // With these there are 23 pages, so four threads have work beyond the failing entries. The
    // ending .htm keeps 1.htm and the others from replacing the pages above.
    for (int i = 0; i < 20; ++i) {  // later pages that do not fail
        entries.push_back({Page(std::to_string(i) + ".htm", "<p>gamma gamma gamma</p>"), true});
    }
    for (unsigned threads : {1u, 4u}) {
        Buffers buffers(Cp1251());
        CheckedRunOptions options;
        options.keepFragments = true;
        EXPECT_THROW(RunCheckedPages(Checked(entries, threads),
                                     {.codePage = Cp1251(), .buffers = buffers}, options),
                     Error);
        // The short line and the overlong one of the second entry make two; the third entry would
        // leave three, and the first one.
        EXPECT_EQ(buffers.page.Count(), 2u) << "the page buffer holds the first failing page";
        // The fragments stop with the entry before the failing one: nothing of the later pages
        // gets in, even if they were already read.
        EXPECT_EQ(buffers.fragments.Lines(), (Lines{"alpha beta alpha beta alpha"}));
        // The failure is thrown before the grouping, which is what fills the table.
        EXPECT_EQ(buffers.table.Count(), 0u);
    }
}

TEST_F(CheckedRunTest, APageThatCannotBeOpenedLeavesThePreviousPageInTheBuffer) {
    // Permission bits do not hold root back, so the page would open and no error would come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens a file of mode 000";
    }
    const std::string good = Page("1.html", "<p>alpha beta alpha beta alpha</p>");
    const std::string closed = Page("2.html", "<p>closed</p>");
    chmod(closed.c_str(), 0);
    std::vector<FileEntry> entries = {{good, true}, {closed, true}};
    for (int i = 0; i < 20; ++i) {
        // The later pages could finish while the closed one fails; none of them may end up in the
        // page buffer.
        entries.push_back({Page(std::to_string(i) + ".htm", "<p>gamma gamma gamma</p>"), true});
    }
    Buffers buffers(Cp1251());
    CheckedRunOptions options;
    EXPECT_THROW(
        RunCheckedPages(Checked(entries, 4), {.codePage = Cp1251(), .buffers = buffers}, options),
        Error);
    // A page that cannot be opened gives no lines to put in the buffer, unlike one that fails
    // while being read, so the lines of the entry before it remain.
    EXPECT_EQ(buffers.page.NarrowLines(), (Lines{"<p>alpha beta alpha beta alpha</p>"}));
    EXPECT_EQ(buffers.table.Count(), 0u);
}

TEST_F(CheckedRunTest, AnUnreadableIgnoreListEndsTheRunAfterThePages) {
    // The file exists but does not open, which is an error even though the list is not required.
    testing::MakeUnopenableFile(dir_.Path() + "/IgnoreList.txt");
    const std::vector<FileEntry> entries = {{Page("1.html", "<p>data data data</p>"), true}};
    Buffers buffers(Cp1251());
    CheckedRunOptions options;
    options.keepFragments = true;
    EXPECT_THROW(
        RunCheckedPages(Checked(entries), {.codePage = Cp1251(), .buffers = buffers}, options),
        Error);
    // The page and its fragments are there although the run threw, which shows that the error came
    // after the page was done.
    EXPECT_EQ(buffers.page.Count(), 1u);
    EXPECT_EQ(buffers.fragments.Lines(), (Lines{"data data data"}));
    EXPECT_EQ(buffers.table.Count(), 0u);
}

// ---- Progress and stopping ----

TEST_F(CheckedRunTest, ReportsEveryEntryInOrderThenTheGrouping) {
    std::vector<FileEntry> entries;
    for (int i = 0; i < 30; ++i) {
        // Entry 3 is unchecked: it is not read, yet it counts as an entry in the progress.
        entries.push_back({Page(std::to_string(i) + ".html", "<p>word word word</p>"), i != 3});
    }
    std::vector<CheckedRunProgress> seen;
    CheckedRunOptions options;
    // The vector needs no lock, since the callback is never run twice at once.
    options.onProgress = [&](const CheckedRunProgress& progress) { seen.push_back(progress); };
    Buffers buffers(Cp1251());
    RunCheckedPages(Checked(entries, 4), {.codePage = Cp1251(), .buffers = buffers}, options);
    // One report for each of the 30 entries and one before the grouping make 31.
    ASSERT_EQ(seen.size(), entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Report i must tell i + 1 entries done, so a report that is skipped, doubled or out of
        // order fails here.
        EXPECT_EQ(seen[i].step, CheckedRunProgress::Step::Pages);
        EXPECT_EQ(seen[i].entriesDone, i + 1);
        EXPECT_EQ(seen[i].entryCount, entries.size());
    }
    EXPECT_EQ(seen.back().step, CheckedRunProgress::Step::Grouping);
    // The page "<p>word word word</p>" has 21 bytes, and 29 of the 30 entries are checked, which
    // makes 609 bytes.
    EXPECT_EQ(seen.back().bytesRead, 29u * 21u);
    // The 29 pages read hold the word three times each: 87.
    EXPECT_EQ(buffers.table.RowTexts(), (Lines{"word=87"}));
}

TEST_F(CheckedRunTest, AStoppedRunLeavesTheTableEmpty) {
    std::vector<FileEntry> entries;
    for (int i = 0; i < 50; ++i) {
        entries.push_back({Page(std::to_string(i) + ".html", "<p>word word word</p>"), true});
    }
    for (unsigned threads : {1u, 4u}) {
        std::stop_source stop;
        CheckedRunOptions options;
        options.stop = stop.get_token();
        options.onProgress = [&](const CheckedRunProgress& progress) {
            // The stop is requested from inside the run, at a known entry, so the test does not
            // depend on timing to interrupt it midway.
            if (progress.entriesDone == 10) {
                stop.request_stop();
            }
        };
        Buffers buffers(Cp1251());
        // With four threads up to 64 pages may be in flight, so all 50 can have been started by
        // the time of the stop. The run must still say Stopped, which it does by asking the token
        // once more after the pipeline.
        EXPECT_EQ(RunCheckedPages(Checked(entries, threads),
                                  {.codePage = Cp1251(), .buffers = buffers}, options),
                  RunOutcome::Stopped);
        // Neither the entries done before the stop nor those in flight leave a row, because a
        // stopped run returns before the grouping.
        EXPECT_EQ(buffers.table.Count(), 0u);
    }
}

// ---- What the run passes over ----

TEST_F(CheckedRunTest, TellsTheCheckedEntriesItPassedOverInListOrder) {
    const std::string fifo = dir_.Path() + "/pipe.html";
    // Opening a pipe to read it would wait for a writer, so the existence test has to turn it away
    // first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string old = Page("old.html", "<p>old</p>");
    // Sets both times of the file to the start of 1970, which the existence test refuses as dated
    // before 1980.
    const utimbuf in1970{0, 0};
    ASSERT_EQ(utime(old.c_str(), &in1970), 0);
    const std::string missing = dir_.Path() + "/missing.html";
    // No such file is written, but the entry is unchecked and so must not be told as missing.
    const std::string unchecked = dir_.Path() + "/unchecked.html";
    // The three entries to be passed over stand between and after good ones, each with a failure
    // of its own, so both the order and the reason can be checked.
    const std::vector<FileEntry> entries = {{Page("a.html", "<p>word word word</p>"), true},
                                            {old, true},
                                            {unchecked, false},
                                            {fifo, true},
                                            {Page("b.html", "<p>word word word</p>"), true},
                                            {missing, true}};
    for (unsigned threads : {1u, 4u}) {
        Buffers buffers(Cp1251());
        RunNotes notes;
        RunCheckedPages(Checked(entries, threads),
                        {.codePage = Cp1251(), .buffers = buffers, .notes = &notes});
        // The two good pages hold the word three times each; the text of the old page must not
        // appear.
        EXPECT_EQ(buffers.table.RowTexts(), (Lines{"word=6"}));
        ASSERT_EQ(notes.passedOver.size(), 3u) << threads;
        EXPECT_EQ(notes.passedOver[0].path, old);
        EXPECT_EQ(notes.passedOver[0].check.failure, ExistenceFailure::DatedBefore1980);
        EXPECT_EQ(notes.passedOver[1].path, fifo);
        EXPECT_EQ(notes.passedOver[1].check.failure, ExistenceFailure::NotRegularFile);
        EXPECT_EQ(notes.passedOver[2].path, missing);
        EXPECT_EQ(notes.passedOver[2].check.failure, ExistenceFailure::Missing);
        EXPECT_EQ(notes.pagesWithoutLanguage, 0);
    }
}

// With the stop words of each page's language, the pages that name none
// with a list get none, and are counted; the other runs count nothing.
TEST_F(CheckedRunTest, CountsThePagesWhoseLanguageGaveThemNoStopWords) {
    // One page names a language with a list, one names none, and one names a code that has no
    // list.
    const std::vector<FileEntry> entries = {
        {Page("en.html", "<html lang=\"en\"><p>the word</p></html>"), true},
        {Page("none.html", "<html><p>the word</p></html>"), true},
        {Page("xx.html", "<html lang=\"xx\"><p>the word</p></html>"), true}};
    struct Case {
        const char* stopWords;
        std::int64_t without;
    };
    // With auto, none.html and xx.html get no stop words, which makes 2. With en the language is
    // given for all pages alike, so what a page names does not matter and the count is 0.
    for (const Case c : {Case{"auto", 2}, Case{"en", 0}, Case{"", 0}}) {
        for (unsigned threads : {1u, 4u}) {
            RunRequest request = Settings();
            request.stopWords =
                *c.stopWords == '\0' ? StopWordChoice{} : ParseStopWordChoice(c.stopWords);
            Buffers buffers(Cp1251());
            RunNotes notes;
            RunCheckedPages(Checked(entries, threads, request),
                            {.codePage = Cp1251(), .buffers = buffers, .notes = &notes});
            EXPECT_EQ(notes.pagesWithoutLanguage, c.without) << c.stopWords << threads;
            EXPECT_TRUE(notes.passedOver.empty());
        }
    }
    RunRequest request = Settings();
    request.stopWords = ParseStopWordChoice("auto");
    // The single-file run reads one page, so its count is 0 or 1. The pages written at the top of
    // the test are read again here.
    for (const auto& [name, without] : {std::pair{"en.html", 0}, std::pair{"none.html", 1}}) {
        Buffers buffers(Cp1251());
        RunNotes notes;
        RunSingleFile(OfEntries(request, {{dir_.Path() + "/" + name, true}}),
                      {.codePage = Cp1251(), .buffers = buffers, .notes = &notes});
        EXPECT_EQ(notes.pagesWithoutLanguage, without) << name;
    }
}

}  // namespace
}  // namespace lexoscope
