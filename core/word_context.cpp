#include "core/word_context.h"

#include <new>
#include <string_view>

#include "core/buffers.h"
#include "core/error.h"
#include "core/page_loading.h"
#include "core/runs.h"
#include "core/tag_stripper.h"
#include "core/text_hash.h"

// A second pass over the pages of one group, so that the run itself keeps
// no positions: only the pages the group occurs on are read again.
namespace lexoscope {

namespace {

// Where each fragment of a page stands in the page's text.
struct PlacedFragment {
    std::size_t line;
    std::size_t start;
    std::size_t size;
};

void LoadPage(const std::string& path, const WordContextSettings& settings, PageLines& page) {
    try {
        page.Clear();
        if (settings.reading == PageReading::SingleFile) {
            LoadSingleFilePage(path, settings.codePage, page);
        } else {
            page.LoadPageFile(path);
        }
    } catch (const std::bad_alloc&) {
        page.Clear();
        throw Error("Not enough memory to read the file \"" + FullPath(path) + "\"");
    }
}

class ContextFinder {
  public:
    ContextFinder(const GroupDetail& group, const WordContextSettings& settings)
        : settings_(settings),
          ignored_(settings.codePage, ReadIgnoreList(settings.ignoreListPath)) {
        for (const GroupMember& member : group.members) {
            stillToFind_[member.spelling] += member.count;
        }
    }

    void FindOnPage(std::size_t index, const PageLines& page, std::vector<WordContext>& found) {
        text_.clear();
        placed_.clear();
        ForEachNumberedFragment(page, settings_.keywords,
                                [&](std::size_t line, std::string_view fragment) {
                                    fragment = fragment.substr(0, kReadFragmentLength);
                                    if (!text_.empty()) {
                                        text_ += ' ';
                                    }
                                    placed_.push_back({line, text_.size(), fragment.size()});
                                    text_ += fragment;
                                });
        const std::string_view text = text_;
        for (const PlacedFragment& fragment : placed_) {
            ForEachWordOf(text.substr(fragment.start, fragment.size), [&](std::string_view piece) {
                if (IsCounted(piece)) {
                    const auto begin = static_cast<std::size_t>(piece.data() - text.data());
                    const std::size_t end = begin + piece.size();
                    const std::size_t from = begin > settings_.width ? begin - settings_.width : 0;
                    found.push_back(
                        {index, fragment.line, std::string(text.substr(from, begin - from)),
                         std::string(piece), std::string(text.substr(end, settings_.width))});
                }
            });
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
    PageLines page(settings.codePage);
    std::vector<WordContext> found;
    for (const PageCount& count : group.pages) {
        const std::string& path = pages.at(count.page);
        LoadPage(path, settings, page);
        finder.FindOnPage(count.page, page, found);
    }
    return found;
}

}  // namespace lexoscope
