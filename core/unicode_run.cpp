/*
 * Counts the words of one page read as UTF-8: the page is loaded, its tags are removed into
 * fragments, and the words of the fragments are grouped into table rows. BuildUnicodeWordList and
 * CalculateUnicodeWords share one walk over the fragments, so both get the same words in the same
 * order. The caller's buffers carry the data from step to step.
 */
#include "core/unicode_run.h"

#include <new>

#include "core/error.h"
#include "core/group_details.h"
#include "core/page_loading.h"
#include "core/tag_stripper.h"
#include "core/unicode_words.h"
#include "core/word_groups.h"
#include "core/word_list.h"

namespace lexoscope {

void RunUnicodeSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    try {
        buffers.page.LoadUnicodePageFile(path);
    } catch (const std::bad_alloc&) {
        // Drops what was loaded before the failure, before the message below asks for memory
        // itself.
        buffers.page.Clear();
        throw Error("Not enough memory to read the file \"" + FullPath(path) + "\"");
    }
    // For a page without lines, the fragments, the table and the details are left untouched.
    if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        if (settings.details != nullptr) {
            settings.details->StartPage(path);
        }
        CalculateUnicodeWords(settings, buffers.fragments, buffers.table);
    }
}

namespace {

template <typename Visit>
void VisitUnicodeWordList(const CodePage& codePage, const std::vector<std::string>& fragments,
                          const std::string& ignoreListPath, Visit visit) {
    const IgnoreSet ignored(codePage, ReadUtf8IgnoreList(ignoreListPath, codePage), true);
    // The ignore list sees each word before its double quotes and "@" signs
    // are edited.
    for (const std::string& fragment : fragments) {
        ForEachUnicodeWordOf(fragment, [&](std::string_view piece) {
            if (!ignored.Contains(piece)) {
                // The piece is only a view, so the edits work on a copy that the visitor may then
                // take over.
                std::string word(piece);
                EditCharacters(word);
                visit(std::move(word));
            }
        });
    }
}

}  // namespace

std::vector<std::string> BuildUnicodeWordList(const CodePage& codePage,
                                              const std::vector<std::string>& fragments,
                                              const std::string& ignoreListPath) {
    std::vector<std::string> words;
    VisitUnicodeWordList(codePage, fragments, ignoreListPath,
                         [&](std::string&& word) { words.push_back(std::move(word)); });
    return words;
}

void CalculateUnicodeWords(const RunSettings& settings, const FragmentList& fragments,
                           ResultTable& table) {
    // The flag makes the grouper use its Unicode grouping instead of the code page one.
    WordGrouper grouper(settings.codePage, true);
    VisitUnicodeWordList(settings.codePage, fragments.Lines(), settings.ignoreListPath,
                         [&](std::string&& word) {
                             // The word is passed on without being moved, because the details need
                             // it next.
                             grouper.Add(word);
                             if (settings.details != nullptr) {
                                 settings.details->Add(word);
                             }
                         });
    grouper.AppendRows(table);
    if (settings.details != nullptr) {
        // Finish comes after the last Add, when the group counts are final, and while the local
        // grouper still exists.
        settings.details->Finish(grouper);
    }
}

}  // namespace lexoscope
