#include "core/runs.h"

#include "core/page_loading.h"
#include "core/tag_stripper.h"
#include "core/text.h"
#include "core/word_groups.h"

namespace lexoscope {

namespace {

// A line needs more than this many characters once trimmed to be converted.
constexpr std::size_t kUnconvertedLength = 2;

void ConvertUtf8Lines(const CodePage& codePage, std::vector<std::string>& lines) {
    for (std::string& line : lines) {
        if (TrimBlank(line).size() > kUnconvertedLength) {
            line = Utf8LineToCodePage(codePage, line);
        }
    }
}

}  // namespace

void RunSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers) {
    std::vector<std::string> lines = ReadTextLines(path);
    if (!lines.empty()) {
        if (SniffUtf8Charset(settings.codePage, lines)) {
            ConvertUtf8Lines(settings.codePage, lines);
        }
        buffers.page.AppendLines(lines);
    }
    if (buffers.page.Count() > 0) {
        RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        CalculateWords(settings.codePage, buffers.fragments, buffers.table,
                       settings.ignoreListPath);
    }
}

void RunCheckedFiles(std::size_t count, const std::function<FileEntry(std::size_t)>& entryAt,
                     const std::function<void()>& beforeEntry, const RunSettings& settings,
                     Buffers& buffers) {
    for (std::size_t i = 0; i < count; ++i) {
        if (beforeEntry) {
            beforeEntry();
        }
        const FileEntry entry = entryAt(i);
        if (entry.checked && PassesExistenceTest(entry.path)) {
            buffers.page.LoadPageFile(entry.path);
            RemoveTags(buffers.page, settings.keywords, buffers.fragments);
        }
    }
    CalculateWords(settings.codePage, buffers.fragments, buffers.table, settings.ignoreListPath);
}

}  // namespace lexoscope
