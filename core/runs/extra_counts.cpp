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
    if (settings.byField) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments, fields);
    } else {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
    }
    const LeftOutWords leftOut(settings.codePage,
                               settings.unicode
                                   ? ReadUtf8IgnoreList(settings.ignoreListPath, settings.codePage)
                                   : ReadIgnoreList(settings.ignoreListPath),
                               settings.stopWords, settings.unicode);
    const IgnoreSet& ignored = leftOut.ForPage(buffers.page);
    details.StartPage(path);
    WordGrouper grouper(settings.unicode ? Reading::Unicode(settings.codePage)
                                         : Reading::OfCodePage(settings.codePage));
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
            if (settings.phrases > 0) {
                return;  // the phrase table takes the groups' place
            }
            if (settings.byField) {
                SpellingFields where{{}, fields[i]};
                where.counts[static_cast<std::size_t>(fields[i])] = 1;
                details.Add(word, 1, where);
            } else {
                details.Add(word);
            }
        };
        if (settings.unicode) {
            ForEachUnicodeWordOf(fragments[i], countWord);
        } else {
            ForEachWordOf(fragments[i], countWord);
        }
    }
    grouper.AppendRows(buffers.table);
    if (settings.phrases == 0) {
        details.Finish(grouper);
    } else {
        PagePhrases page(settings.codePage, settings.phrases, settings.unicode);
        for (const std::string& fragment : fragments) {
            page.AddFragment(fragment, ignored);
        }
        PhraseCounter phrases(settings.codePage, settings.phrases, settings.unicode);
        phrases.Add(page);
        details.SetPhrases(phrases.Table());
    }
}

}  // namespace lexoscope
