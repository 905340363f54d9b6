/*
 * Checks which option combinations RunRequest::Validate accepts, which conflict it returns for the
 * others, and how a request picks its reading of the text. A table of cases drives the first test:
 * the setter of each case changes a newly made request, and the result of Validate is compared
 * with the expected conflict, or with nullopt where the options go together. The remaining two
 * tests skip the table and compare ReadingWith, IsUnicode and TextChoice before and after one
 * option changes.
 */
#include "core/runs/run_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexoscope {
namespace {

using enum RequestConflict;

// The setter touches just the options its case is about and the rest keep their defaults, so the
// expected conflict also depends on those defaults being valid, which the "nothing chosen" case
// checks.
struct ValidateCase {
    // Printed when the comparison fails. All cases share one assertion, so this text is what tells
    // them apart.
    std::string what;
    std::function<void(RunRequest&)> set;
    std::optional<RequestConflict> conflict;  // none: the options go together
};

// Sets the folder along with the flag, a pair that the "file list alone" case shows to be valid. A
// conflict in a case that starts from here therefore comes from the option it adds.
void FileList(RunRequest& r) {
    r.folder = FolderChoice{.path = "pages"};
    r.fileListOnly = true;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for the loop over it.
const std::vector<ValidateCase>& Cases() {
    static const std::vector<ValidateCase> cases = {
        {"nothing chosen", [](RunRequest&) {}, std::nullopt},
        {"every table option at once",
         [](RunRequest& r) {
             // Needed for the share below: without a checked run it gives
             // DropRepeatedWithoutChecked.
             r.checked = true;
             // Html is what lets the report language below pass; with Json the same language is a
             // conflict.
             r.format = TableFormat::Html;
             r.reportLanguage = ReportLanguage::Russian;
             r.perPage = true;
             r.resultFile = "out.html";
             r.dropRepeatedShare = 50;
             r.stopWords = ParseStopWordChoice("auto");
         },
         std::nullopt},

        {"file list alone", FileList, std::nullopt},
        {"file list and result file",
         [](RunRequest& r) {
             FileList(r);
             r.resultFile = "out.txt";
         },
         FileListWithResultFile},
        {"file list and format",
         [](RunRequest& r) {
             FileList(r);
             r.format = TableFormat::Text;
         },
         FileListWithFormat},
        {"file list and a stage",
         [](RunRequest& r) {
             // A stage passes beside the file list, while a result file, a format or pages per
             // group do not.
             FileList(r);
             r.stage = RunStage::Words;
         },
         std::nullopt},
        {"file list and pages per group",
         [](RunRequest& r) {
             FileList(r);
             r.perPage = true;
         },
         FileListWithPerPage},
        {"file list and context word",
         [](RunRequest& r) {
             FileList(r);
             r.contextWord = "word";
         },
         ContextWithFileList},

        {"format with the table", [](RunRequest& r) { r.format = TableFormat::Csv; }, std::nullopt},
        {"format and a stage",
         [](RunRequest& r) {
             r.format = TableFormat::Text;
             r.stage = RunStage::Fragments;
         },
         FormatWithStage},
        {"pages per group and a stage",
         [](RunRequest& r) {
             r.perPage = true;
             r.stage = RunStage::Words;
         },
         PerPageWithStage},

        {"report language with html",
         [](RunRequest& r) {
             r.format = TableFormat::Html;
             r.reportLanguage = ReportLanguage::English;
         },
         std::nullopt},
        {"report language with json",
         [](RunRequest& r) {
             r.format = TableFormat::Json;
             r.reportLanguage = ReportLanguage::English;
         },
         ReportLanguageWithoutHtml},
        {"report language without format",
         [](RunRequest& r) { r.reportLanguage = ReportLanguage::Russian; },
         ReportLanguageWithoutHtml},

        {"context word and width",
         [](RunRequest& r) {
             r.contextWord = "word";
             r.contextWidth = 10;
         },
         std::nullopt},
        {"width without context word", [](RunRequest& r) { r.contextWidth = 10; },
         ContextWidthWithoutWord},
        {"context word and a stage",
         [](RunRequest& r) {
             r.contextWord = "word";
             r.stage = RunStage::Fragments;
         },
         ContextWithStage},
        {"context word as json",
         [](RunRequest& r) {
             r.contextWord = "word";
             r.format = TableFormat::Json;
         },
         std::nullopt},
        {"context word as tsv",
         [](RunRequest& r) {
             // Tsv is refused for a context word, though Json in the case before is accepted.
             r.contextWord = "word";
             r.format = TableFormat::Tsv;
         },
         ContextWithFormat},
        {"context word and pages per group",
         [](RunRequest& r) {
             r.contextWord = "word";
             r.perPage = true;
         },
         ContextWithPerPage},

        {"drop repeated in a checked run",
         [](RunRequest& r) {
             // The next case sets the same share of 50 without this flag and expects a conflict,
             // so the pair pins the rule to the flag alone.
             r.checked = true;
             r.dropRepeatedShare = 50;
         },
         std::nullopt},
        {"drop repeated in a single-file run", [](RunRequest& r) { r.dropRepeatedShare = 50; },
         DropRepeatedWithoutChecked},
        {"drop repeated and a stage",
         [](RunRequest& r) {
             // Keeps DropRepeatedWithoutChecked out of the way, so that the stage is what the
             // share clashes with.
             r.checked = true;
             r.dropRepeatedShare = 1;
             r.stage = RunStage::Words;
         },
         LeftOutWordsWithStage},
        {"stop words and a stage",
         [](RunRequest& r) {
             // Stop words clash with a stage under the same conflict value as the dropped share,
             // but they need no checked run, as the next case shows.
             r.stopWords = ParseStopWordChoice("de,en");
             r.stage = RunStage::Fragments;
         },
         LeftOutWordsWithStage},
        {"stop words in a single-file run",
         [](RunRequest& r) { r.stopWords = ParseStopWordChoice("en"); }, std::nullopt},

        {"phrases and fields together",
         [](RunRequest& r) {
             r.phrases = 2;
             r.byField = true;
         },
         std::nullopt},
        {"phrases as html",
         [](RunRequest& r) {
             r.phrases = 3;
             r.format = TableFormat::Html;
         },
         std::nullopt},
        {"phrases and a stage",
         [](RunRequest& r) {
             r.phrases = 2;
             r.stage = RunStage::Words;
         },
         ExtraTablesWithTableLess},
        {"fields and pages per group",
         [](RunRequest& r) {
             r.byField = true;
             r.perPage = true;
         },
         ExtraTablesWithTableLess},
        {"fields and file list",
         [](RunRequest& r) {
             // The file list gives the same conflict here as a stage or pages per group do, and
             // this value is returned rather than one of the FileListWith ones.
             FileList(r);
             r.byField = true;
         },
         ExtraTablesWithTableLess},
        {"phrases and context word",
         [](RunRequest& r) {
             r.phrases = 2;
             r.contextWord = "word";
         },
         ExtraTablesWithContext},

        // The first rule broken, in the order of RequestConflict, is named.
        {"two rules broken",
         [](RunRequest& r) {
             // Set without a checked run, this share would give DropRepeatedWithoutChecked by
             // itself. FormatWithStage is expected instead, so this case fails if the order of the
             // checks is changed.
             r.dropRepeatedShare = 50;
             r.format = TableFormat::Csv;
             r.stage = RunStage::Words;
         },
         FormatWithStage},
    };
    return cases;
}

TEST(RunRequestValidate, NamesTheFirstRuleBroken) {
    for (const ValidateCase& c : Cases()) {
        // A new request for each case, so no option carries over from the one before.
        RunRequest request;
        c.set(request);
        EXPECT_EQ(request.Validate(), c.conflict) << c.what;
    }
}

TEST(RunRequest, ReadingFollowsTheKindAsked) {
    const CodePage codePage = CodePage::Open("windows-1251");
    RunRequest request;
    // Nothing has been set yet, so this pins the default: a request reads through the code page
    // unless told otherwise.
    EXPECT_FALSE(request.ReadingWith(codePage).IsUnicode());
    request.readingKind = Reading::Kind::Unicode;
    const Reading reading = request.ReadingWith(codePage);
    EXPECT_TRUE(reading.IsUnicode());
    // Compares addresses, not contents: the reading refers to the caller's code page instead of
    // holding a copy, so the code page has to outlive it.
    EXPECT_EQ(&reading.GetCodePage(), &codePage);
}

TEST(RunRequest, TheMainContentIsReadInTheUnicodeReading) {
    const CodePage codePage = CodePage::Open("windows-1251");
    RunRequest request{.keywords = true};
    EXPECT_FALSE(request.TextChoice().mainContent);
    EXPECT_TRUE(request.TextChoice().keywords);
    // Only this option changes, yet the request becomes Unicode. The effective reading therefore
    // has to be asked of IsUnicode or ReadingWith, because readingKind by itself still says
    // CodePage.
    request.mainContent = true;
    EXPECT_TRUE(request.IsUnicode());
    EXPECT_TRUE(request.ReadingWith(codePage).IsUnicode());
    EXPECT_EQ(request.readingKind, Reading::Kind::CodePage);  // the box keeps its state
    EXPECT_TRUE(request.TextChoice().mainContent);
    EXPECT_TRUE(request.TextChoice().keywords);
}

}  // namespace
}  // namespace lexoscope
