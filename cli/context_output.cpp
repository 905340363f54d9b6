#include "cli/context_output.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/terminal_text.h"
#include "core/reading/buffer_text.h"
#include "core/reading/page_loading.h"
#include "core/tables/word_context.h"
#include "core/text/unicode_text.h"
#include "core/words/stem_rule.h"
#include "formats/data_text.h"

namespace cli {

namespace {

using lexoscope::WordContext;

// Terminal columns of UTF-8 text: one a character (the code pages hold no
// wide characters; the Unicode reading counts its width in characters too).
std::size_t Columns(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Each character of a context text as the terminal shows it: UTF-8, control
// characters escaped as in messages. A character is a byte of the code page,
// or a code point when the texts are UTF-8.
class ShownCharacters {
  public:
    explicit ShownCharacters(const lexoscope::BufferText& buffered) : utf8_(buffered.IsUtf8()) {
        if (utf8_) {
            return;
        }
        for (std::size_t byte = 0; byte < byteShown_.size(); ++byte) {
            const char c = static_cast<char>(byte);
            byteShown_[byte] = EscapedMessage(buffered.ToUtf8(std::string_view(&c, 1)));
        }
    }

    std::string Whole(std::string_view text) const {
        std::string shown;
        for (const std::string& piece : Pieces(text)) {
            shown += piece;
        }
        return shown;
    }

    // The end of text that fits in width columns, padded in front to width
    // (escapes are wider than the character they stand for).
    std::string LeftOf(std::string_view text, std::size_t width) const {
        const std::vector<std::string> pieces = Pieces(text);
        std::size_t columns = 0;
        auto first = pieces.rbegin();
        for (; first != pieces.rend(); ++first) {
            const std::size_t more = Columns(*first);
            if (columns + more > width) {
                break;
            }
            columns += more;
        }
        std::string shown(width - columns, ' ');
        for (auto piece = first.base(); piece != pieces.end(); ++piece) {
            shown += *piece;
        }
        return shown;
    }

    // The start of text that fits in width columns, without trailing blanks.
    std::string RightOf(std::string_view text, std::size_t width) const {
        std::string shown;
        std::size_t columns = 0;
        for (const std::string& piece : Pieces(text)) {
            const std::size_t more = Columns(piece);
            if (columns + more > width) {
                break;
            }
            columns += more;
            shown += piece;
        }
        shown.erase(shown.find_last_not_of(' ') + 1);
        return shown;
    }

  private:
    // The characters of text, each as shown.
    std::vector<std::string> Pieces(std::string_view text) const {
        std::vector<std::string> pieces;
        if (!utf8_) {
            for (const char c : text) {
                pieces.push_back(byteShown_[static_cast<unsigned char>(c)]);
            }
            return pieces;
        }
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = start + 1;
            while (end < text.size() && lexoscope::IsUtf8Continuation(text[end])) {
                ++end;
            }
            pieces.push_back(EscapedMessage(text.substr(start, end - start)));
            start = end;
        }
        return pieces;
    }

    bool utf8_;
    std::array<std::string, 256> byteShown_;  // the code page's bytes
};

std::string ContextLines(const std::vector<WordContext>& contexts,
                         const std::vector<std::string>& pages,
                         const lexoscope::BufferText& buffered, std::size_t width) {
    std::vector<std::string> prefixes;
    std::size_t widest = 0;
    for (const WordContext& context : contexts) {
        prefixes.push_back(ListedName(pages[context.page]) + ":" + std::to_string(context.line) +
                           ":");
        widest = std::max(widest, Columns(prefixes.back()));
    }
    const ShownCharacters shown(buffered);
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
                        const lexoscope::BufferText& buffered) {
    using Json = nlohmann::ordered_json;  // keys in the order written
    Json list = Json::array();
    for (const WordContext& context : contexts) {
        list.push_back({
            {"page", pages[context.page]},
            {"line", context.line},
            {"left", buffered.ToUtf8(context.left)},
            {"word", buffered.ToUtf8(context.word)},
            {"right", buffered.ToUtf8(context.right)},
        });
    }
    // A page name need not be UTF-8; such bytes become U+FFFD.
    return lexoscope::formats::JsonText(list);
}

}  // namespace

std::string ContextWord(const std::string& utf8, lexoscope::Reading reading) {
    const lexoscope::CodePage& codePage = reading.GetCodePage();
    if (reading.IsUnicode()) {
        // The words of a Unicode run are UTF-8 as well.
        if (!lexoscope::IsValidUtf8(utf8)) {
            throw UsageError("--context needs a word in UTF-8");
        }
        return utf8;
    }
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

std::string ContextOutput(const lexoscope::RunRequest& request,
                          const lexoscope::GroupDetails& details,
                          const lexoscope::CodePage& codePage) {
    const std::optional<lexoscope::GroupDetail>& group = details.Followed();
    if (!group) {
        std::string why = "no group holds \"" + request.contextWord + "\"";
        if (Columns(request.contextWord) <= lexoscope::stem_rule::kShortWord) {
            why += ": words of three characters or fewer are never grouped";
        }
        throw NoGroupForWord(why);
    }
    const lexoscope::WordContextSettings settings{
        .reading = request.ReadingWith(codePage),
        .keywords = request.keywords,
        .mainContent = request.mainContent,
        .ignoreListPath = request.ignoreListPath,
        .run =
            request.checked ? lexoscope::PageReading::Checked : lexoscope::PageReading::SingleFile,
        .width = request.ContextWidth(),
    };
    const std::vector<WordContext> contexts =
        lexoscope::FindWordContexts(*group, details.Pages(), settings);
    const lexoscope::BufferText buffered(settings.reading);
    if (request.format == Format::Json) {
        return ContextJson(contexts, details.Pages(), buffered);
    }
    return ContextLines(contexts, details.Pages(), buffered, request.ContextWidth());
}

}  // namespace cli
