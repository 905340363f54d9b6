#include "cli/context_output.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/terminal_text.h"
#include "core/page_loading.h"
#include "core/stem_rule.h"
#include "core/word_context.h"

namespace cli {

namespace {

using lexoscope::WordContext;

// Terminal columns of UTF-8 text: one a character (the code pages hold no
// wide characters).
std::size_t Columns(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Each byte of the code page as the terminal shows it: UTF-8, control
// characters escaped as in messages.
class ShownCharacters {
  public:
    explicit ShownCharacters(const lexoscope::CodePage& codePage) {
        for (std::size_t byte = 0; byte < shown_.size(); ++byte) {
            const char c = static_cast<char>(byte);
            shown_[byte] = EscapedMessage(codePage.ToUtf8(std::string_view(&c, 1)));
        }
    }

    const std::string& Of(char c) const { return shown_[static_cast<unsigned char>(c)]; }

    std::string Whole(std::string_view text) const {
        std::string shown;
        for (const char c : text) {
            shown += Of(c);
        }
        return shown;
    }

    // The end of text that fits in width columns, padded in front to width
    // (escapes are wider than the character they stand for).
    std::string LeftOf(std::string_view text, std::size_t width) const {
        std::vector<const std::string*> pieces;
        std::size_t columns = 0;
        for (auto c = text.rbegin(); c != text.rend(); ++c) {
            const std::size_t more = Columns(Of(*c));
            if (columns + more > width) {
                break;
            }
            columns += more;
            pieces.push_back(&Of(*c));
        }
        std::string shown(width - columns, ' ');
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            shown += **piece;
        }
        return shown;
    }

    // The start of text that fits in width columns, without trailing blanks.
    std::string RightOf(std::string_view text, std::size_t width) const {
        std::string shown;
        std::size_t columns = 0;
        for (const char c : text) {
            const std::size_t more = Columns(Of(c));
            if (columns + more > width) {
                break;
            }
            columns += more;
            shown += Of(c);
        }
        shown.erase(shown.find_last_not_of(' ') + 1);
        return shown;
    }

  private:
    std::array<std::string, 256> shown_;
};

std::string ContextLines(const std::vector<WordContext>& contexts,
                         const std::vector<std::string>& pages, const lexoscope::CodePage& codePage,
                         std::size_t width) {
    std::vector<std::string> prefixes;
    std::size_t widest = 0;
    for (const WordContext& context : contexts) {
        prefixes.push_back(ListedName(pages[context.page]) + ":" + std::to_string(context.line) +
                           ":");
        widest = std::max(widest, Columns(prefixes.back()));
    }
    const ShownCharacters shown(codePage);
    std::string text;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        // The words stand in one column: the prefixes are padded too.
        text += prefixes[i];
        text.append(widest - Columns(prefixes[i]) + 1, ' ');
        text += shown.LeftOf(contexts[i].left, width);
        text += shown.Whole(contexts[i].word);
        text += shown.RightOf(contexts[i].right, width);
        text += '\n';
    }
    return text;
}

std::string ContextJson(const std::vector<WordContext>& contexts,
                        const std::vector<std::string>& pages,
                        const lexoscope::CodePage& codePage) {
    using Json = nlohmann::ordered_json;  // keys in the order written
    Json list = Json::array();
    for (const WordContext& context : contexts) {
        list.push_back({
            {"page", pages[context.page]},
            {"line", context.line},
            {"left", codePage.ToUtf8(context.left)},
            {"word", codePage.ToUtf8(context.word)},
            {"right", codePage.ToUtf8(context.right)},
        });
    }
    // A page name need not be UTF-8; such bytes become U+FFFD.
    return list.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string ContextWord(const std::string& utf8, const lexoscope::CodePage& codePage) {
    const std::optional<std::u16string> text = lexoscope::DecodeUtf8(utf8);
    if (!text) {
        throw UsageError("--context needs a word in UTF-8");
    }
    std::string word = codePage.Narrow(*text);
    if (codePage.ToUtf8(word) != utf8) {
        throw UsageError("the code page " + codePage.Name() + " cannot write \"" + utf8 +
                         "\" (see --codepage)");
    }
    return word;
}

std::string ContextOutput(const Options& options, const lexoscope::GroupDetails& details,
                          const lexoscope::CodePage& codePage) {
    const std::optional<lexoscope::GroupDetail>& group = details.Followed();
    if (!group) {
        std::string why = "no group holds \"" + options.context + "\"";
        if (Columns(options.context) <= lexoscope::stem_rule::kShortWord) {
            why += ": words of three characters or fewer are never grouped";
        }
        throw NoGroupForWord(why);
    }
    const lexoscope::WordContextSettings settings{
        .codePage = codePage,
        .keywords = options.keywords,
        .ignoreListPath = options.ignoreList,
        .reading =
            options.checked ? lexoscope::PageReading::Checked : lexoscope::PageReading::SingleFile,
        .width = options.width,
    };
    const std::vector<WordContext> contexts =
        lexoscope::FindWordContexts(*group, details.Pages(), settings);
    if (options.format == Format::Json) {
        return ContextJson(contexts, details.Pages(), codePage);
    }
    return ContextLines(contexts, details.Pages(), codePage, options.width);
}

}  // namespace cli
