/*
 * Picks the reading a request asks for and finds the first rule its options break. Validate
 * returns at the first failed test, so the order of the tests decides which of several conflicts
 * is told.
 */
#include "core/runs/run_request.h"

namespace lexoscope {

Reading RunRequest::ReadingWith(const CodePage& codePage) const {
    return IsUnicode() ? Reading::Unicode(codePage) : Reading::OfCodePage(codePage);
}

std::optional<RequestConflict> RunRequest::Validate() const {
    using enum RequestConflict;
    const bool table = stage == RunStage::Table;
    if (fileListOnly && !resultFile.empty()) {
        return FileListWithResultFile;
    }
    if (fileListOnly && format) {
        return FileListWithFormat;
    }
    if (format && !table) {
        return FormatWithStage;
    }
    if (perPage && !table) {
        return PerPageWithStage;
    }
    if (perPage && fileListOnly) {
        return FileListWithPerPage;
    }
    // Without a format the comparison with Html is unequal too, so a report language needs Html
    // named outright.
    if (reportLanguage && format != TableFormat::Html) {
        return ReportLanguageWithoutHtml;
    }
    if (!contextWord.empty()) {
        if (fileListOnly) {
            return ContextWithFileList;
        }
        if (!table) {
            return ContextWithStage;
        }
        // No format at all passes, as do Text and Json.
        if (format && format != TableFormat::Text && format != TableFormat::Json) {
            return ContextWithFormat;
        }
        if (perPage) {
            return ContextWithPerPage;
        }
    } else if (contextWidth) {
        // The test is whether a width was given, not its size: a width of 0 without a word is
        // refused too.
        return ContextWidthWithoutWord;
    }
    if (dropRepeatedShare > 0 && !checked) {
        return DropRepeatedWithoutChecked;
    }
    if ((dropRepeatedShare > 0 || !stopWords.Empty()) && !table) {
        return LeftOutWordsWithStage;
    }
    if (HasExtraTables() && (fileListOnly || !table || perPage)) {
        return ExtraTablesWithTableLess;
    }
    if (HasExtraTables() && !contextWord.empty()) {
        return ExtraTablesWithContext;
    }
    return std::nullopt;
}

}  // namespace lexoscope
