#include "core/runs/extra_counts.h"

#include <vector>

#include "core/grouping/word_groups.h"
#include "core/stripping/page_fields.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/group_details.h"
#include "core/tables/phrase_counts.h"
#include "core/words/stop_words.h"
#include "core/words/unicode_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

void StripAndCountWithExtras(const std::string& path, const RunSettings& settings,
                             Buffers& buffers) {
    GroupDetails& details = *settings.details;
    std::vector<PageField> fields;
    if (settings.request.byField) {
        RemoveTags(buffers.page, settings.request.keywords, buffers.fragments, fields);
    } else {
        RemoveTags(buffers.page, settings.request.keywords, buffers.fragments);
    }
    const LeftOutWords leftOut(
        settings.reading,
        settings.reading.IsUnicode()
            ? ReadUtf8IgnoreList(settings.request.ignoreListPath, settings.codePage)
            : ReadIgnoreList(settings.request.ignoreListPath),
        settings.request.stopWords);
    const IgnoreSet& ignored = leftOut.ForPage(buffers.page);
    details.StartPage(path);
    WordGrouper grouper(settings.reading);
    const std::vector<std::string>& fragments = buffers.fragments.Lines();
    // The words of VisitWordList, each with the field of its fragment.
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const auto countWord = [&](std::string_view piece) {
            if (IsIgnoredWord(ignored, piece)) {
                return;
            }
            std::string word(piece);
            EditCharacters(word);
            grouper.Add(word);
            if (settings.request.phrases > 0) {
                return;  // the phrase table takes the groups' place
            }
            if (settings.request.byField) {
                SpellingFields where{{}, fields[i]};
                where.counts[static_cast<std::size_t>(fields[i])] = 1;
                details.Add(word, 1, where);
            } else {
                details.Add(word);
            }
        };
        if (settings.reading.IsUnicode()) {
            ForEachUnicodeWordOf(fragments[i], countWord);
        } else {
            ForEachWordOf(fragments[i], countWord);
        }
    }
    grouper.AppendRows(buffers.table);
    if (settings.request.phrases == 0) {
        details.Finish(grouper);
    } else {
        PagePhrases page(settings.codePage, settings.request.phrases, settings.reading.IsUnicode());
        for (const std::string& fragment : fragments) {
            page.AddFragment(fragment, ignored);
        }
        PhraseCounter phrases(settings.codePage, settings.request.phrases,
                              settings.reading.IsUnicode());
        phrases.Add(page);
        details.SetPhrases(phrases.Table());
    }
}

}  // namespace lexoscope
