/*
 * Takes one page from its file to grouped rows in the Unicode reading, and also builds a plain
 * word list from ready fragments. Both paths split, filter and edit words in one shared visitor
 * loop; the run feeds them to a grouper, the list to a vector. The run loads the page, strips it
 * into the shared buffers, chooses the ignore set for that page and then groups, unless extras are
 * counted, when StripAndCountWithExtras takes over after loading.
 */
#include "core/runs/unicode_run.h"

#include <new>

#include "core/grouping/word_groups.h"
#include "core/reading/page_loading.h"
#include "core/runs/extra_counts.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/group_details.h"
#include "core/text/error.h"
#include "core/words/stop_words.h"
#include "core/words/unicode_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

namespace {

// Each call of visit gets a string built just for it, so the visitor may move from it.
template <typename Visit>
void VisitUnicodeWordList(const std::vector<std::string>& fragments, const IgnoreSet& ignored,
                          Visit visit) {
    // The ignore list sees each word before its double quotes and "@" signs
    // are edited.
    for (const std::string& fragment : fragments) {
        ForEachUnicodeWordOf(fragment, [&](std::string_view piece) {
            if (!ignored.Contains(piece)) {
                std::string word(piece);
                EditCharacters(word);
                visit(std::move(word));
            }
        });
    }
}

// Details, when asked for, receive the same edited words as the grouper, and are finished from it
// only after the last word has been added.
void GroupUnicodeWords(const RunSettings& settings, const FragmentList& fragments,
                       const IgnoreSet& ignored, ResultTable& table) {
    WordGrouper grouper(settings.reading);
    VisitUnicodeWordList(fragments.Lines(), ignored, [&](std::string&& word) {
        grouper.Add(word);
        if (settings.details != nullptr) {
            settings.details->Add(word);
        }
    });
    grouper.AppendRows(table);
    if (settings.details != nullptr) {
        settings.details->Finish(grouper);
    }
}

}  // namespace

void RunUnicodeSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    try {
        buffers.page.LoadUnicodePageFile(path);
    } catch (const std::bad_alloc&) {
        buffers.page.Clear();
        throw NotEnoughMemoryToRead(path);
    }
    // A page with a count of 0 enters neither branch: the table stays as it was and the ignore
    // list is not read.
    if (buffers.page.Count() > 0 && CountsExtras(settings)) {
        StripAndCountWithExtras(path, settings, buffers);
    } else if (buffers.page.Count() > 0) {
        settings.NoteMainContent(
            RemoveTags(buffers.page, settings.request.TextChoice(), buffers.fragments));
        if (settings.details != nullptr) {
            settings.details->StartPage(path);
        }
        // Kept in a named local because the reference ForPage returns is used until grouping ends.
        const LeftOutWords leftOut(
            settings.reading,
            ReadUtf8IgnoreList(settings.request.ignoreListPath, settings.codePage),
            settings.request.stopWords);
        bool withoutLanguage = false;
        const IgnoreSet& ignored = leftOut.ForPage(buffers.page, &withoutLanguage);
        settings.NoteWithoutLanguage(withoutLanguage);
        GroupUnicodeWords(settings, buffers.fragments, ignored, buffers.table);
    }
}

std::vector<std::string> BuildUnicodeWordList(const CodePage& codePage,
                                              const std::vector<std::string>& fragments,
                                              const std::string& ignoreListPath) {
    // Only the ignore list filters here; unlike the run above, no stop words are passed in.
    const IgnoreSet ignored(Reading::Unicode(codePage),
                            ReadUtf8IgnoreList(ignoreListPath, codePage));
    std::vector<std::string> words;
    VisitUnicodeWordList(fragments, ignored,
                         [&](std::string&& word) { words.push_back(std::move(word)); });
    return words;
}

}  // namespace lexoscope
