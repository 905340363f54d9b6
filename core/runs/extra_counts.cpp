/*
 * Carries one loaded page from its text to the word table when phrases or fields are counted as
 * well. The page is stripped to fragments, the fragments are counted into a CountedPage, and the
 * spellings of that page feed the WordGrouper that fills the table. The same CountedPage is merged
 * into the TableCounters, which are finished with the completed grouper.
 */
#include "core/runs/extra_counts.h"

#include <vector>

#include "core/grouping/word_groups.h"
#include "core/runs/run_tables.h"
#include "core/stripping/page_fields.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/table_counters.h"
#include "core/words/stop_words.h"
#include "core/words/unicode_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

bool CountsExtras(const RunSettings& settings) {
    const TableChoice tables = TablesOf(settings, RunKind::SingleFile);
    return tables.details != nullptr && (tables.phrases > 0 || tables.byField);
}

void StripAndCountWithExtras(const std::string& path, const RunSettings& settings,
                             Buffers& buffers) {
    TableCounters tables(TablesOf(settings, RunKind::SingleFile));
    std::vector<PageField> fields;
    const html::TextChoice choice = settings.request.TextChoice();
    // Fields are gathered only when a table needs them; otherwise the vector stays empty and the
    // loop below files each fragment under Body.
    settings.NoteMainContent(tables.Needs().fields
                                 ? RemoveTags(buffers.page, choice, buffers.fragments, fields)
                                 : RemoveTags(buffers.page, choice, buffers.fragments));
    const LeftOutWords leftOut(
        settings.reading,
        settings.reading.IsUnicode()
            ? ReadUtf8IgnoreList(settings.request.ignoreListPath, settings.codePage)
            : ReadIgnoreList(settings.request.ignoreListPath),
        settings.request.stopWords);
    bool withoutLanguage = false;
    const IgnoreSet& ignored = leftOut.ForPage(buffers.page, &withoutLanguage);
    settings.NoteWithoutLanguage(withoutLanguage);
    // The page as the checked-files run counts one: its spellings in order
    // of first occurrence give the grouping the same table as its words.
    CountedPage page(tables);
    const std::vector<std::string>& fragments = buffers.fragments.Lines();
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        page.AddFragment(fragments[i], ignored, fields.empty() ? PageField::Body : fields[i]);
    }
    WordGrouper grouper(ReadingOf(settings));
    for (const PageWords::Spelling& spelling : page.Words()->Spellings()) {
        grouper.Add(spelling.text, spelling.count);
    }
    tables.Merge(path, page);
    // Finish takes the grouper, so it waits until the page is merged and the last spelling has
    // been added.
    tables.Finish(grouper);
    grouper.AppendRows(buffers.table);
}

}  // namespace lexoscope
