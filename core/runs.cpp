#include "core/runs.h"

#include <new>

#include "core/error.h"
#include "core/extra_counts.h"
#include "core/page_loading.h"
#include "core/tag_stripper.h"
#include "core/text.h"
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

}  // namespace

void RunSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    try {
        LoadLines(ReadWholeFile(path, NulRule::EndsText), settings.codePage, buffers.page);
    } catch (const std::bad_alloc&) {
        buffers.page.Clear();
        throw Error("Not enough memory to read the file \"" + FullPath(path) + "\"");
    }
    if (buffers.page.Count() > 0 && CountsExtras(settings)) {
        StripAndCountWithExtras(path, settings, buffers);
    } else if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        if (settings.details != nullptr) {
            settings.details->StartPage(path);
            CalculateWordsWithDetails(settings.codePage, buffers.fragments, buffers.table,
                                      settings.ignoreListPath, *settings.details);
        } else {
            CalculateWords(settings.codePage, buffers.fragments, buffers.table,
                           settings.ignoreListPath);
        }
    }
}

}  // namespace lexoscope
