#include "core/tables/word_context.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/stripping/tag_stripper.h"
#include "core/text/error.h"
#include "core/text/text_hash.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

// A second pass over the pages of one group, so that the run itself keeps
// no positions: only the pages the group occurs on are read again.
namespace lexoscope {

namespace {

// Where each fragment of a page stands in the page's text.
struct PlacedFragment {
    std::size_t line;
    std::size_t start;
    std::size_t size;
    // The lines it goes on to, as bytes of the fragment (Unicode reading).
    std::vector<html::TextBlock::LineStart> nextLines;

    std::size_t LineAt(std::size_t at) const {
        return html::TextBlock{
            .text = {}, .field = PageField::Body, .line = line, .nextLines = nextLines}
            .LineAt(at);
    }
};

void LoadPage(const std::string& path, const WordContextSettings& settings, PageLines& page) {
    try {
        page.Clear();
        if (settings.reading.IsUnicode()) {
            // Both runs decode a page alike in the Unicode reading.
            page.LoadUnicodePageFile(path);
        } else if (settings.run == PageReading::SingleFile) {
            LoadSingleFilePage(path, settings.reading.GetCodePage(), page);
        } else {
            page.LoadPageFile(path);
        }
    } catch (const std::bad_alloc&) {
        page.Clear();
        throw NotEnoughMemoryToRead(path);
    }
}

std::vector<std::string> IgnoreListOf(const WordContextSettings& settings) {
    return settings.reading.IsUnicode()
               ? ReadUtf8IgnoreList(settings.ignoreListPath, settings.reading.GetCodePage())
               : ReadIgnoreList(settings.ignoreListPath);
}

// The bytes of the last count characters of text (8-bit: one a byte).
std::size_t SuffixBytes(std::string_view text, std::size_t count, bool utf8) {
    if (!utf8) {
        return std::min(text.size(), count);
    }
    std::size_t start = text.size();
    for (std::size_t seen = 0; start > 0 && seen < count; ++seen) {
        do {
            --start;
        } while (start > 0 && IsUtf8Continuation(text[start]));
    }
    return text.size() - start;
}

// The bytes of the first count characters of text.
std::size_t PrefixBytes(std::string_view text, std::size_t count, bool utf8) {
    return utf8 ? Utf8PrefixBytes(text, count) : std::min(text.size(), count);
}

class ContextFinder {
  public:
    ContextFinder(const GroupDetail& group, const WordContextSettings& settings)
        : settings_(settings), ignored_(settings.reading, IgnoreListOf(settings)) {
        for (const GroupMember& member : group.members) {
            TryEmplaceCopy(stillToFind_, member.spelling, 0).first->second += member.count;
        }
    }

    void FindOnPage(std::size_t index, const PageLines& page, std::vector<WordContext>& found) {
        const bool utf8 = settings_.reading.IsUnicode();
        text_.clear();
        placed_.clear();
        // The run has counted the pages without main content already.
        const html::TextChoice choice{.keywords = settings_.keywords,
                                      .mainContent = settings_.mainContent};
        ForEachNumberedFragment(page, choice, [&](const html::TextBlock& block) {
            const std::string_view fragment = ReadBackPart(block.text, settings_.reading.GetKind());
            if (!text_.empty()) {
                text_ += ' ';
            }
            placed_.push_back({block.line,
                               text_.size(),
                               fragment.size(),
                               {block.nextLines.begin(), block.nextLines.end()}});
            text_ += fragment;
        });
        const std::string_view text = text_;
        const auto onWord = [&](const PlacedFragment& fragment, std::string_view piece) {
            if (!IsCounted(piece)) {
                return;
            }
            const auto begin = static_cast<std::size_t>(piece.data() - text.data());
            const std::size_t end = begin + piece.size();
            const std::string_view before = text.substr(0, begin);
            const std::string_view after = text.substr(end);
            found.push_back(
                {index, fragment.LineAt(begin - fragment.start),
                 std::string(
                     before.substr(before.size() - SuffixBytes(before, settings_.width, utf8))),
                 std::string(piece),
                 std::string(after.substr(0, PrefixBytes(after, settings_.width, utf8)))});
        };
        for (const PlacedFragment& fragment : placed_) {
            const std::string_view words = text.substr(fragment.start, fragment.size);
            if (utf8) {
                ForEachUnicodeWordOf(words,
                                     [&](std::string_view piece) { onWord(fragment, piece); });
            } else {
                ForEachWordOf(words, [&](std::string_view piece) { onWord(fragment, piece); });
            }
        }
    }

  private:
    // Whether the word step counts this word in the group, and counts it.
    bool IsCounted(std::string_view piece) {
        if (ignored_.Contains(piece)) {
            return false;
        }
        std::string word(piece);
        if (NeedsCharacterEdits(word)) {
            EditCharacters(word);
        }
        const auto member = stillToFind_.find(word);
        if (member == stillToFind_.end() || member->second == 0) {
            return false;
        }
        // A head holding a digit is the group's at its first occurrence only.
        --member->second;
        return true;
    }

    const WordContextSettings& settings_;
    const IgnoreSet ignored_;
    TextMap<std::int64_t> stillToFind_;  // occurrences of each member still to find
    std::string text_;                   // the page's fragments, one blank apart
    std::vector<PlacedFragment> placed_;
};

}  // namespace

std::vector<WordContext> FindWordContexts(const GroupDetail& group,
                                          const std::vector<std::string>& pages,
                                          const WordContextSettings& settings) {
    ContextFinder finder(group, settings);
    PageLines page(settings.reading.GetCodePage());
    std::vector<WordContext> found;
    for (const PageCount& count : group.pages) {
        const std::string& path = pages.at(count.page);
        LoadPage(path, settings, page);
        finder.FindOnPage(count.page, page, found);
    }
    return found;
}

}  // namespace lexoscope
