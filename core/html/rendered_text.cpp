#include "core/html/rendered_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/html/html_elements.h"
#include "core/html/html_tokenizer.h"
#include "core/text/unicode_text.h"

namespace lexoscope::html {

namespace {

// Browsers stop nesting elements at about this depth, so the searches of the
// stack of open elements go no further: a page of 100,000 nested elements
// costs no more per tag than one of 500.
constexpr std::size_t kSearchDepth = 512;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return lower;
}

std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// What an inline style says of how an element shows, the last declaration
// of each property winning.
struct InlineStyle {
    enum class Display : std::uint8_t { Unset, None, Block, Inline };
    enum class Visibility : std::uint8_t { Unset, Visible, Hidden };
    Display display = Display::Unset;
    Visibility visibility = Visibility::Unset;
    bool contentHidden = false;  // content-visibility:hidden skips the content
};

InlineStyle::Display DisplayOf(std::string_view value) {
    using Display = InlineStyle::Display;
    if (value == "none") {
        return Display::None;
    }
    if (value.starts_with("inline") || value == "ruby") {
        return Display::Inline;  // inline, inline-block, inline-flex...
    }
    if (value == "block" || value == "flex" || value == "grid" || value == "list-item" ||
        value == "flow-root" || value.starts_with("table")) {
        return Display::Block;
    }
    return Display::Unset;  // contents, unknown values: the element's own
}

InlineStyle StyleOf(std::string_view style) {
    InlineStyle result;
    while (!style.empty()) {
        const std::size_t end = std::min(style.find(';'), style.size());
        const std::string_view declaration = style.substr(0, end);
        style.remove_prefix(std::min(end + 1, style.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string property = Lower(Trim(declaration.substr(0, colon)));
        std::string value = Lower(Trim(declaration.substr(colon + 1)));
        if (const std::size_t bang = value.find('!'); bang != std::string::npos) {
            value = std::string(Trim(std::string_view(value).substr(0, bang)));
        }
        if (property == "display") {
            result.display = DisplayOf(value);
        } else if (property == "visibility") {
            result.visibility = value == "hidden" || value == "collapse"
                                    ? InlineStyle::Visibility::Hidden
                                : value == "visible" ? InlineStyle::Visibility::Visible
                                                     : InlineStyle::Visibility::Unset;
        } else if (property == "content-visibility") {
            result.contentHidden = value == "hidden";
        }
    }
    return result;
}

enum class Space : std::uint8_t { Html, Svg, MathMl };

struct OpenElement {
    std::string name;
    ElementInfo info;
    Space space = Space::Html;
    bool hidden = false;     // it or an element around it is not rendered
    bool invisible = false;  // visibility:hidden, which an element inside may undo
    bool block = false;      // breaks the text before and after it
    bool heading = false;
    bool preformatted = false;
    bool noText = false;       // SVG graphics: only <text> shows its text
    bool integration = false;  // HTML content inside SVG or MathML
    bool closedDetails = false;
    bool summarySeen = false;  // a closed <details> shows its first summary only

    bool IsHtml(std::string_view other) const { return space == Space::Html && name == other; }
    bool Shows() const { return !hidden && !invisible && !noText && !closedDetails; }
};

class Reader {
  public:
    Reader(std::string_view page, bool keywords,
           const std::function<void(const TextBlock&)>& onBlock)
        : page_(page), keywords_(keywords), onBlock_(onBlock), tokenizer_(page) {}

    void Run() {
        for (const Token* token = &tokenizer_.Next(); token->kind != Token::Kind::End;
             token = &tokenizer_.Next()) {
            if (token->kind == Token::Kind::Text) {
                OnText(*token);
            } else if (token->kind == Token::Kind::StartTag) {
                OnStartTag(*token);
            } else {
                OnEndTag(*token);
            }
            tokenizer_.AllowCdata(InForeign());
        }
        if (!open_.empty()) {
            PopThrough(0);
        }
        Flush();
    }

  private:
    const OpenElement* Top() const { return open_.empty() ? nullptr : &open_.back(); }
    bool InForeign() const {
        return !open_.empty() && open_.back().space != Space::Html && !open_.back().integration;
    }
    std::size_t SearchEnd() const {
        return open_.size() > kSearchDepth ? open_.size() - kSearchDepth : 0;
    }

    void OnText(const Token& token) {
        const OpenElement* top = Top();
        if (top != nullptr && top->IsHtml("title")) {
            if (readingTitle_) {
                AppendTo(title_, titleChars_, token.text, titlePendingSpace_);
            }
            return;
        }
        if (top != nullptr && !top->Shows()) {
            return;
        }
        AppendText(token);
    }

    void OnStartTag(const Token& token) {
        const std::string_view name = token.text;
        if (InForeign()) {
            const bool leaves = HtmlElement(name).Is(ElementInfo::kLeavesForeign) ||
                                (name == "font" &&
                                 (token.Find("color") || token.Find("face") || token.Find("size")));
            if (!leaves) {
                StartForeign(token, open_.back().space);
                return;
            }
            while (InForeign()) {
                PopThrough(open_.size() - 1);
            }
        }
        if (name == "svg" || name == "math") {
            StartForeign(token, name == "svg" ? Space::Svg : Space::MathMl);
            return;
        }
        const ElementInfo info = HtmlElement(name == "image" ? std::string_view("img") : name);
        if (name == "html" || name == "body" || name == "head") {
            Flush();
            return;
        }
        CloseImplied(name, info);
        OpenElement element = Child(name, Space::Html);
        element.info = info;
        ApplyOwnState(token, element);
        element.hidden = element.hidden || info.Is(ElementInfo::kNotRendered) ||
                         (name == "dialog" && token.Find("open") == nullptr);
        if (element.block) {
            Flush();
        }
        if (info.Is(ElementInfo::kVoid)) {
            OnVoid(token, name, element);
            return;
        }
        element.heading = element.heading || info.Is(ElementInfo::kHeading);
        element.preformatted = element.preformatted || info.Is(ElementInfo::kPreformatted);
        element.closedDetails = name == "details" && token.Find("open") == nullptr;
        if (name == "title" && !element.hidden && !sawTitle_) {
            sawTitle_ = true;
            readingTitle_ = true;
            titleLine_ = LineOf(token.offset);
        }
        if (info.content != Tokenizer::Content::Data) {
            tokenizer_.SwitchTo(info.content, name);
        }
        if (name == "summary" && !open_.empty()) {
            open_.back().summarySeen = true;
        }
        open_.push_back(std::move(element));
    }

    // The new element's inherited state, before its own.
    OpenElement Child(std::string_view name, Space space) const {
        OpenElement element;
        element.name.assign(name);
        element.space = space;
        if (const OpenElement* parent = Top()) {
            element.hidden = parent->hidden ||
                             (parent->closedDetails && (name != "summary" || parent->summarySeen));
            element.invisible = parent->invisible;
            element.heading = parent->heading;
            element.preformatted = parent->preformatted;
            element.noText = parent->noText;
        }
        return element;
    }

    // What the element's own attributes say: the hidden attribute and the
    // inline style.
    static void ApplyOwnState(const Token& token, OpenElement& element) {
        element.block = element.info.Is(ElementInfo::kBlock);
        element.hidden = element.hidden || token.Find("hidden") != nullptr;
        const std::string_view* style = token.Find("style");
        if (style == nullptr) {
            return;
        }
        const InlineStyle own = StyleOf(*style);
        element.hidden =
            element.hidden || own.display == InlineStyle::Display::None || own.contentHidden;
        if (own.display != InlineStyle::Display::Unset) {
            element.block = own.display == InlineStyle::Display::Block;
        }
        if (own.visibility != InlineStyle::Visibility::Unset) {
            element.invisible = own.visibility == InlineStyle::Visibility::Hidden;
        }
    }

    void StartForeign(const Token& token, Space space) {
        const std::string_view name = token.text;
        OpenElement element = Child(name, space);
        ApplyOwnState(token, element);
        // Each SVG text is a line of its own.
        element.block = element.block || (space == Space::Svg && name == "text");
        if (element.block) {
            Flush();
        }
        if (space == Space::Svg) {
            if (name == "svg") {
                element.noText = true;
            } else if (name == "text" || name == "tspan" || name == "textpath") {
                element.noText = false;
            } else if (name == "title" || name == "desc" || name == "style" || name == "script" ||
                       name == "metadata") {
                element.hidden = true;
            }
            element.integration = name == "foreignobject";
            if (element.integration) {
                element.noText = false;
            }
        } else {
            element.integration = name == "mi" || name == "mo" || name == "mn" || name == "ms" ||
                                  name == "mtext" || name == "annotation-xml";
        }
        if (!token.selfClosing) {
            open_.push_back(std::move(element));
        }
    }

    // element: the void element's state, as if it were opened.
    void OnVoid(const Token& token, std::string_view name, const OpenElement& element) {
        if (element.hidden) {
            return;
        }
        if (element.Shows() && (name == "img" || name == "image" || name == "area" ||
                                (name == "input" && token.Find("type") != nullptr &&
                                 Lower(*token.Find("type")) == "image"))) {
            if (const std::string_view* alt = token.Find("alt")) {
                EmitAttribute(*alt, PageField::Alt, token.offset);
            }
        } else if (name == "meta") {
            const std::string_view* metaName = token.Find("name");
            const std::string_view* content = token.Find("content");
            if (metaName == nullptr || content == nullptr) {
                return;
            }
            const std::string kind = Lower(Trim(*metaName));
            if (kind == "description" && !sawDescription_) {
                sawDescription_ = true;
                EmitAttribute(*content, PageField::Description, token.offset);
            } else if (kind == "keywords" && keywords_ && !sawKeywords_) {
                sawKeywords_ = true;
                EmitAttribute(*content, PageField::Keywords, token.offset);
            }
        }
    }

    // The end tags a start tag implies, as the tree construction has them
    // for the elements whose extent decides what shows.
    void CloseImplied(std::string_view name, const ElementInfo& info) {
        const auto buttonScope = [](const OpenElement& e) {
            return e.space != Space::Html || e.info.Is(ElementInfo::kScopeBoundary) ||
                   e.name == "button";
        };
        // A list item closes the open one of its list, not one further out.
        const auto listItemScope = [](const OpenElement& e) {
            return e.space != Space::Html ||
                   (e.info.Is(ElementInfo::kSpecial) && e.name != "address" && e.name != "div" &&
                    e.name != "p");
        };
        const auto tableScope = [](const OpenElement& e) {
            return e.space != Space::Html || e.name == "table" || e.name == "template";
        };
        if (info.Is(ElementInfo::kClosesParagraph)) {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("p"); }, buttonScope);
        }
        if (name == "li") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("li"); }, listItemScope);
        } else if (name == "dd" || name == "dt") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("dd") || e.IsHtml("dt"); },
                      listItemScope);
        } else if (info.Is(ElementInfo::kHeading)) {
            if (Top() != nullptr && Top()->space == Space::Html &&
                Top()->info.Is(ElementInfo::kHeading)) {
                PopThrough(open_.size() - 1);
            }
        } else if (name == "option" || name == "optgroup") {
            if (Top() != nullptr && Top()->IsHtml("option")) {
                PopThrough(open_.size() - 1);
            }
        } else if (name == "td" || name == "th") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("td") || e.IsHtml("th"); },
                      tableScope);
        } else if (name == "tr") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("tr"); }, tableScope);
        } else if (name == "tbody" || name == "thead" || name == "tfoot") {
            CloseOpen(
                [](const OpenElement& e) {
                    return e.IsHtml("tbody") || e.IsHtml("thead") || e.IsHtml("tfoot");
                },
                tableScope);
        }
    }

    // Pops through the nearest open element that matches, unless one that
    // bounds the search comes first.
    template <typename Matches, typename Bounds>
    void CloseOpen(Matches matches, Bounds bounds) {
        for (std::size_t i = open_.size(); i > SearchEnd(); --i) {
            const OpenElement& element = open_[i - 1];
            if (matches(element)) {
                PopThrough(i - 1);
                return;
            }
            if (bounds(element)) {
                return;
            }
        }
    }

    void OnEndTag(const Token& token) {
        const std::string_view name = token.text;
        if (InForeign()) {
            for (std::size_t i = open_.size(); i > SearchEnd(); --i) {
                const OpenElement& element = open_[i - 1];
                if (element.space == Space::Html) {
                    break;
                }
                if (element.name == name) {
                    PopThrough(i - 1);
                    return;
                }
            }
        }
        const ElementInfo info = HtmlElement(name);
        if (name == "br" || name == "html" || name == "body" || name == "head") {
            Flush();
            return;
        }
        if (name == "p") {
            Flush();  // with no <p> open, "</p>" makes an empty paragraph
        }
        if (info.Is(ElementInfo::kHeading)) {
            CloseOpen(
                [](const OpenElement& e) {
                    return e.space == Space::Html && e.info.Is(ElementInfo::kHeading);
                },
                [](const OpenElement& e) { return e.info.Is(ElementInfo::kScopeBoundary); });
            return;
        }
        // An inline or unknown element's end tag is not looked for beyond a
        // block; a block's or a formatting element's not beyond a scope
        // boundary (a table, a cell, a button for a paragraph).
        const bool formatting = info.Is(ElementInfo::kFormatting);
        const bool inline_ = !info.Is(ElementInfo::kSpecial) && !formatting;
        for (std::size_t i = open_.size(); i > SearchEnd(); --i) {
            const OpenElement& element = open_[i - 1];
            if (element.IsHtml(name)) {
                if (formatting && i < open_.size()) {
                    // Closed out of order: the elements inside it stay open.
                    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i - 1));
                } else {
                    PopThrough(i - 1);
                }
                return;
            }
            const bool bounds = inline_ ? element.info.Is(ElementInfo::kSpecial)
                                        : element.info.Is(ElementInfo::kScopeBoundary) ||
                                              (name == "p" && element.name == "button");
            if (bounds) {
                return;
            }
        }
    }

    void PopThrough(std::size_t index) {
        while (open_.size() > index) {
            const OpenElement& element = open_.back();
            if (element.IsHtml("title") && readingTitle_) {
                readingTitle_ = false;
                EmitInPieces(title_, titleChars_, PageField::Title, titleLine_);
            }
            const bool block = element.block;
            open_.pop_back();
            if (block) {
                Flush();
            }
        }
    }

    // Appends text to a block, its white space collapsed. source: where the
    // text stands in the page, to note the lines its words start on; npos
    // when the text is not the page's own.
    void AppendTo(std::string& block, std::size_t& chars, std::string_view text, bool& pendingSpace,
                  bool mainBlock = false, std::size_t source = std::string_view::npos) {
        // A word's line is looked up only where it may have changed: at the
        // first word of the text and after a line break.
        bool lineMayChange = true;
        std::size_t i = 0;
        while (i < text.size()) {
            if (IsSpace(text[i])) {
                pendingSpace = true;
                lineMayChange = lineMayChange || text[i] == '\n';
                ++i;
                continue;
            }
            std::size_t j = i;
            std::size_t wordChars = 0;
            for (; j < text.size() && !IsSpace(text[j]); ++j) {
                wordChars += (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80 ? 1 : 0;
            }
            if (pendingSpace && !block.empty()) {
                block.push_back(' ');
                ++chars;
            }
            pendingSpace = false;
            if (lineMayChange && source != std::string_view::npos && !block.empty()) {
                const std::size_t line = LineOf(source + i);
                const std::size_t last = nextLines_.empty() ? blockLine_ : nextLines_.back().line;
                if (line != last) {
                    nextLines_.push_back({block.size(), line});
                }
            }
            lineMayChange = false;
            block.append(text, i, j - i);
            chars += wordChars;
            i = j;
            if (mainBlock && chars > kMaxBlockCharacters) {
                CutBlock();
            }
        }
    }

    void AppendText(const Token& token) {
        const std::string_view text = token.text;
        const bool inPage =
            text.data() >= page_.data() && text.data() < page_.data() + page_.size();
        const bool preformatted = Top() != nullptr && Top()->preformatted;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = preformatted ? text.find('\n', i) : std::string_view::npos;
            const std::string_view piece =
                text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
            if (block_.empty()) {
                const std::size_t lead =
                    std::find_if_not(piece.begin(), piece.end(), IsSpace) - piece.begin();
                if (lead < piece.size()) {
                    blockField_ =
                        Top() != nullptr && Top()->heading ? PageField::Heading : PageField::Body;
                    blockLine_ = LineOf(
                        inPage ? static_cast<std::size_t>(text.data() - page_.data()) + i + lead
                               : token.offset);
                }
            }
            AppendTo(block_, blockChars_, piece, pendingSpace_, true,
                     inPage ? static_cast<std::size_t>(piece.data() - page_.data())
                            : std::string_view::npos);
            if (end == std::string_view::npos) {
                break;
            }
            Flush();
            i = end + 1;
        }
    }

    // Emits the block's first 4,096 characters, cut at a space, as long as
    // it holds more; the rest goes on from the line its first word is on.
    void CutBlock() {
        std::size_t start = 0;
        std::size_t next = 0;  // the first line start not yet passed
        std::size_t line = blockLine_;
        while (blockChars_ > kMaxBlockCharacters) {
            const std::string_view rest = std::string_view(block_).substr(start);
            const std::size_t limit = Utf8PrefixBytes(rest, kMaxBlockCharacters);
            std::size_t cut = rest.rfind(' ', limit);
            std::size_t skip = 1;
            if (cut == std::string_view::npos || cut == 0) {
                cut = limit;  // one word longer than a block
                skip = 0;
            }
            pieceLines_.clear();
            for (; next < nextLines_.size() && nextLines_[next].at < start + cut; ++next) {
                pieceLines_.push_back({nextLines_[next].at - start, nextLines_[next].line});
            }
            Emit(rest.substr(0, cut), blockField_, line, pieceLines_);
            if (!pieceLines_.empty()) {
                line = pieceLines_.back().line;
            }
            blockChars_ -= CountCharacters(rest.substr(0, cut + skip));
            start += cut + skip;
            for (; next < nextLines_.size() && nextLines_[next].at <= start; ++next) {
                line = nextLines_[next].line;
            }
        }
        block_.erase(0, start);
        nextLines_.erase(nextLines_.begin(),
                         nextLines_.begin() + static_cast<std::ptrdiff_t>(next));
        for (TextBlock::LineStart& lineStart : nextLines_) {
            lineStart.at -= start;
        }
        blockLine_ = line;
    }

    void Flush() {
        if (!block_.empty()) {
            Emit(block_, blockField_, blockLine_, nextLines_);
            block_.clear();
        }
        nextLines_.clear();
        blockChars_ = 0;
        pendingSpace_ = false;
    }

    void EmitAttribute(std::string_view value, PageField field, std::size_t offset) {
        const std::size_t line = LineOf(offset);
        attribute_.clear();
        std::size_t chars = 0;
        bool pending = false;
        AppendTo(attribute_, chars, value, pending);
        EmitInPieces(attribute_, chars, field, line);
    }

    // Emits a text of chars characters in blocks of at most 4,096, cut at
    // spaces.
    void EmitInPieces(std::string_view rest, std::size_t chars, PageField field, std::size_t line) {
        while (!rest.empty()) {
            std::size_t cut = rest.size();
            if (chars > kMaxBlockCharacters) {
                const std::size_t limit = Utf8PrefixBytes(rest, kMaxBlockCharacters);
                cut = rest.rfind(' ', limit);
                cut = cut == std::string_view::npos || cut == 0 ? limit : cut;
            }
            Emit(rest.substr(0, cut), field, line);
            chars -= CountCharacters(rest.substr(0, cut));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') {
                rest.remove_prefix(1);
                --chars;
            }
        }
    }

    void Emit(std::string_view text, PageField field, std::size_t line,
              std::span<const TextBlock::LineStart> nextLines = {}) {
        onBlock_({text, field, line, nextLines});
    }

    // Lines are counted on from the last offset asked for: the offsets come
    // in page order.
    std::size_t LineOf(std::size_t offset) {
        if (offset > countedTo_) {
            line_ += static_cast<std::size_t>(
                std::count(page_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                           page_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
            countedTo_ = offset;
        }
        return line_;
    }

    std::string_view page_;
    bool keywords_;
    const std::function<void(const TextBlock&)>& onBlock_;
    Tokenizer tokenizer_;
    std::vector<OpenElement> open_;

    std::string block_;
    std::size_t blockChars_ = 0;
    bool pendingSpace_ = false;
    PageField blockField_ = PageField::Body;
    std::size_t blockLine_ = 1;
    std::vector<TextBlock::LineStart> nextLines_;
    std::vector<TextBlock::LineStart> pieceLines_;

    bool sawTitle_ = false;
    bool readingTitle_ = false;
    std::string title_;
    std::size_t titleChars_ = 0;
    bool titlePendingSpace_ = false;
    std::size_t titleLine_ = 0;
    bool sawDescription_ = false;
    bool sawKeywords_ = false;
    std::string attribute_;

    std::size_t countedTo_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

void ForEachTextBlock(std::string_view page, bool keywords,
                      const std::function<void(const TextBlock&)>& onBlock) {
    Reader(page, keywords, onBlock).Run();
}

}  // namespace lexoscope::html
