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
        buffers.page.Clear();
        throw Error("Not enough memory to read the file \"" + FullPath(path) + "\"");
    }
    if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        if (settings.details != nullptr) {
            settings.details->StartPage(path);
        }
        CalculateUnicodeWords(settings, buffers.fragments, buffers.table);
    }
}

void CalculateUnicodeWords(const RunSettings& settings, const FragmentList& fragments,
                           ResultTable& table) {
    const IgnoreSet ignored(settings.codePage,
                            ReadUtf8IgnoreList(settings.ignoreListPath, settings.codePage), true);
    WordGrouper grouper(settings.codePage, true);
    // The ignore list sees each word before its double quotes and "@" signs
    // are edited.
    for (const std::string& fragment : fragments.Lines()) {
        ForEachUnicodeWordOf(fragment, [&](std::string_view piece) {
            if (ignored.Contains(piece)) {
                return;
            }
            std::string word(piece);
            EditCharacters(word);
            grouper.Add(word);
            if (settings.details != nullptr) {
                settings.details->Add(word);
            }
        });
    }
    grouper.AppendRows(table);
    if (settings.details != nullptr) {
        settings.details->Finish(grouper);
    }
}

}  // namespace lexoscope
