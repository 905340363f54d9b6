#include "core/runs.h"

#include <new>

#include "core/error.h"
#include "core/extra_counts.h"
#include "core/page_loading.h"
#include "core/stop_words.h"
#include "core/tag_stripper.h"
#include "core/text.h"
#include "core/unicode_run.h"
#include "core/word_groups.h"

namespace lexoscope {

namespace {

// A line needs more than this many characters once trimmed to be converted.
constexpr std::size_t kUnconvertedLength = 2;
constexpr std::size_t kSniffedLines = 21;

// The page's lines into the page buffer, converted from UTF-8 when one of the
// first 21 declares it; one line at a time, so a page of many short lines
// costs about its own size.
void LoadLines(std::string_view content, const CodePage& codePage, PageLines& page) {
    std::vector<std::string> head;
    ForEachTextLine(content, [&](std::string_view line) {
        if (head.size() < kSniffedLines) {
            head.emplace_back(line);
        }
    });
    const bool convert = SniffUtf8Charset(codePage, head);
    ForEachTextLine(content, [&](std::string_view line) {
        if (convert && TrimBlank(line).size() > kUnconvertedLength) {
            page.AppendLine(Utf8LineToCodePage(codePage, line));
        } else {
            page.AppendLine(line);
        }
    });
}

// The word step with stop words left out besides the ignore list.
void CalculateWordsWithStopWords(const RunSettings& settings, Buffers& buffers) {
    const LeftOutWords leftOut(settings.codePage, ReadIgnoreList(settings.ignoreListPath),
                               settings.stopWords);
    WordGrouper grouper(settings.codePage);
    VisitWordList(buffers.fragments.Lines(), leftOut.ForPage(buffers.page),
                  [&](std::string&& word) {
                      grouper.Add(word);
                      if (settings.details != nullptr) {
                          settings.details->Add(word);
                      }
                  });
    grouper.AppendRows(buffers.table);
    if (settings.details != nullptr) {
        settings.details->Finish(grouper);
    }
}

}  // namespace

void LoadSingleFilePage(const std::string& path, const CodePage& codePage, PageLines& page) {
    LoadLines(ReadWholeFile(path, NulRule::EndsText), codePage, page);
}

namespace {

void RunSingleFileSteps(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    if (settings.unicode) {
        RunUnicodeSingleFile(path, settings, buffers);
        return;
    }
    try {
        LoadLines(ReadWholeFile(path, NulRule::EndsText), settings.codePage, buffers.page);
    } catch (const std::bad_alloc&) {
        buffers.page.Clear();
        throw NotEnoughMemoryToRead(path);
    }
    if (buffers.page.Count() > 0 && CountsExtras(settings)) {
        StripAndCountWithExtras(path, settings, buffers);
    } else if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        if (!settings.stopWords.Empty()) {
            if (settings.details != nullptr) {
                settings.details->StartPage(path);
            }
            CalculateWordsWithStopWords(settings, buffers);
        } else if (settings.details != nullptr) {
            settings.details->StartPage(path);
            CalculateWordsWithDetails(settings.codePage, buffers.fragments, buffers.table,
                                      settings.ignoreListPath, *settings.details);
        } else {
            CalculateWords(settings.codePage, buffers.fragments, buffers.table,
                           settings.ignoreListPath);
        }
    }
}

}  // namespace

void RunSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    try {
        RunSingleFileSteps(path, settings, buffers);
    } catch (const std::bad_alloc&) {
        // Reading the page tells its own error: this is the page read.
        throw NotEnoughMemoryToCount(path);
    }
}

}  // namespace lexoscope
