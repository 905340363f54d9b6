/*
 * Takes one page from its file to the word table. The Unicode reading goes to a run of its own; in
 * the code-page reading the page is loaded, then stripped and counted on one of four paths, chosen
 * by whether extras, stop words or details are asked for. Running out of memory is told as an
 * error of reading or of counting, by where it happened.
 */
#include "core/runs/runs.h"

#include <new>

#include "core/grouping/word_groups.h"
#include "core/reading/page_loading.h"
#include "core/runs/extra_counts.h"
#include "core/runs/unicode_run.h"
#include "core/stripping/tag_stripper.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/words/stop_words.h"

namespace lexoscope {

namespace {

// The word step with stop words left out besides the ignore list.
void CalculateWordsWithStopWords(const RunSettings& settings, Buffers& buffers) {
    const LeftOutWords leftOut(settings.reading, ReadIgnoreList(settings.request.ignoreListPath),
                               settings.request.stopWords);
    WordGrouper grouper(settings.reading);
    bool withoutLanguage = false;
    const IgnoreSet& ignored = leftOut.ForPage(buffers.page, &withoutLanguage);
    settings.NoteWithoutLanguage(withoutLanguage);
    VisitWordList(buffers.fragments.Lines(), ignored, [&](std::string&& word) {
        grouper.Add(word);
        if (settings.details != nullptr) {
            settings.details->Add(word);
        }
    });
    grouper.AppendRows(buffers.table);
    if (settings.details != nullptr) {
        // The details are finished from the grouper only after the last word has reached both.
        settings.details->Finish(grouper);
    }
}

void RunSingleFileSteps(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    if (settings.reading.IsUnicode()) {
        RunUnicodeSingleFile(path, settings, buffers);
        return;
    }
    try {
        LoadSingleFilePage(path, settings.codePage, buffers.page);
    } catch (const std::bad_alloc&) {
        // Drops the lines read so far, so that a failed load leaves no partial page behind.
        buffers.page.Clear();
        throw NotEnoughMemoryToRead(path);
    }
    // A page of no lines takes neither branch: the table gets no rows and the ignore list is not
    // opened.
    if (buffers.page.Count() > 0 && CountsExtras(settings)) {
        StripAndCountWithExtras(path, settings, buffers);
    } else if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.request.TextChoice(), buffers.fragments);
        if (!settings.request.stopWords.Empty()) {
            // The page is announced before the word step adds its first word to the details.
            if (settings.details != nullptr) {
                settings.details->StartPage(path);
            }
            CalculateWordsWithStopWords(settings, buffers);
        } else if (settings.details != nullptr) {
            settings.details->StartPage(path);
            CalculateWordsWithDetails(settings.codePage, buffers.fragments, buffers.table,
                                      settings.request.ignoreListPath, *settings.details);
        } else {
            CalculateWords(settings.codePage, buffers.fragments, buffers.table,
                           settings.request.ignoreListPath);
        }
    }
}

}  // namespace

void RunSingleFile(const RunRequest& request, const RunPlaces& places) {
    // The request must hold at least one entry, as front on an empty vector is undefined. Later
    // entries are not looked at.
    const std::string& path = request.entries.front().path;
    try {
        RunSingleFileSteps(path, RunSettings(request, places), places.buffers);
    } catch (const std::bad_alloc&) {
        // Reading the page tells its own error: this is the page read.
        throw NotEnoughMemoryToCount(path);
    }
}

}  // namespace lexoscope
