/*
 * Turns a page's tokens into blocks of visible text by keeping a stack of open elements. An
 * element takes over its parent's state when it opens and then applies its own, so the top of the
 * stack alone tells whether text shows. Text goes to the writer, a start tag first closes what it
 * implies and is then pushed, and an end tag searches the stack and pops. Block elements flush the
 * writer when they open and again when they are popped, which keeps neighbouring blocks apart.
 * With an outline present, the same pass also reports the opened HTML elements and the shown text
 * to it.
 */
#include "core/html/rendered_text.h"

#include <string>
#include <vector>

#include "core/html/ascii.h"
#include "core/html/html_elements.h"
#include "core/html/html_tokenizer.h"
#include "core/html/inline_style.h"
#include "core/html/page_outline.h"
#include "core/html/text_blocks.h"

namespace lexoscope::html {

namespace {

// Browsers stop nesting elements at about this depth, so the searches of the
// stack of open elements go no further: a page of 100,000 nested elements
// costs no more per tag than one of 500.
constexpr std::size_t kSearchDepth = 512;

// The vocabulary an element belongs to. HTML rules are matched through it, so an SVG <title> is
// not taken for the page's title.
enum class Space : std::uint8_t { Html, Svg, MathMl };

// Popping an element needs no undoing of state, because the entry below still has its own copy.
// Hidden, invisible, heading, preformatted, noText and node pass down to children; block,
// integration, closedDetails and summarySeen belong to the element itself and start afresh.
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
    // Blocks the text directly inside. Child elements get the effect as hidden instead, so that
    // the first <summary> can be left out of it.
    bool closedDetails = false;
    bool summarySeen = false;  // a closed <details> shows its first summary only
    std::int32_t node = 0;     // in the outline, when one is read

    bool IsHtml(std::string_view other) const { return space == Space::Html && name == other; }
    bool Shows() const { return !hidden && !invisible && !noText && !closedDetails; }
};

// Reads one page, once: the flags for the title, description and keywords are never reset.
class Reader {
  public:
    Reader(std::string_view page, bool keywords,
           const std::function<void(const TextBlock&)>& onBlock, PageOutline* outline = nullptr)
        : keywords_(keywords), outline_(outline), tokenizer_(page), writer_(page, onBlock) {}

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
            // Set after the token is handled, since that token may have opened or closed the SVG
            // or MathML element. In HTML5 a CDATA section exists only in such foreign content;
            // elsewhere the same characters are a comment.
            tokenizer_.AllowCdata(InForeign());
        }
        // Elements the page never closed are closed here, so an unfinished <title> still gets
        // written.
        if (!open_.empty()) {
            PopThrough(0);
        }
        Flush();
    }

  private:
    const OpenElement* Top() const { return open_.empty() ? nullptr : &open_.back(); }
    // Looks at the top only: inside an integration point such as foreignObject the next tag
    // follows the HTML rules, although an <svg> is still open further out.
    bool InForeign() const {
        return !open_.empty() && open_.back().space != Space::Html && !open_.back().integration;
    }
    // The lowest stack index a search looks at. With 600 open elements it is 88, so the indexes
    // 599 down to 88 are visited, 512 in all; up to 512 elements it is 0.
    std::size_t SearchEnd() const {
        return open_.size() > kSearchDepth ? open_.size() - kSearchDepth : 0;
    }

    void OnText(const Token& token) {
        const OpenElement* top = Top();
        // Title text never joins the body. That of a later or hidden <title> finds readingTitle_
        // false and is dropped.
        if (top != nullptr && top->IsHtml("title")) {
            if (readingTitle_) {
                title_.Append(token.text);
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
        // Inside SVG or MathML a tag normally becomes one more foreign element, but some HTML tags
        // end the foreign content. In <svg><g><font color="red"> the <g> and <svg> are popped and
        // the <font> is handled as HTML; a <font> without those attributes stays foreign.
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
        // <image> takes the properties of <img>, but keeps its own name, so OnVoid has to test for
        // both.
        const ElementInfo info = HtmlElement(name == "image" ? std::string_view("img") : name);
        if (name == "html" || name == "body" || name == "head") {
            Flush();
            return;
        }
        // Must come before Child, which copies the state of the top element: a new <li> after an
        // unclosed hidden <li> would otherwise inherit its hidden state.
        CloseImplied(name, info);
        OpenElement element = Child(name, Space::Html);
        element.info = info;
        ApplyOwnState(token, element);
        element.hidden = element.hidden || info.Is(ElementInfo::kNotRendered) ||
                         (name == "dialog" && token.Find("open") == nullptr);
        if (element.block) {
            Flush();
        }
        // Void elements have no content and no end tag, so they are never pushed; a block one has
        // already made its break with the flush above.
        if (info.Is(ElementInfo::kVoid)) {
            OnVoid(token, name, element);
            return;
        }
        element.heading = element.heading || info.Is(ElementInfo::kHeading);
        element.preformatted = element.preformatted || info.Is(ElementInfo::kPreformatted);
        element.closedDetails = name == "details" && token.Find("open") == nullptr;
        // The first title that is not hidden wins. Its line is that of the tag, while its text is
        // gathered until PopThrough writes it.
        if (name == "title" && !element.hidden && !sawTitle_) {
            sawTitle_ = true;
            readingTitle_ = true;
            titleLine_ = writer_.LineOf(token.offset);
        }
        // The content of such an element is not ordinary markup, so the tokenizer has to switch
        // before it reads the next token and needs the name to recognise the end tag.
        if (info.content != Tokenizer::Content::Data) {
            tokenizer_.SwitchTo(info.content, name);
        }
        // Must follow Child, which reads this flag to decide whether the present summary shows.
        // Set any earlier, it would make the first summary hide itself.
        if (name == "summary" && !open_.empty()) {
            open_.back().summarySeen = true;
        }
        // Up to here node is the parent's, which Open takes as the place to attach the new one.
        // Void and foreign elements skip this step, so their text and attributes count for the
        // nearest HTML element around them.
        if (outline_ != nullptr) {
            element.node = outline_->Open(element.node, name, token, element.block);
        }
        open_.push_back(std::move(element));
    }

    // The new element's inherited state, before its own.
    OpenElement Child(std::string_view name, Space space) const {
        OpenElement element;
        element.name.assign(name);
        element.space = space;
        if (const OpenElement* parent = Top()) {
            // A closed <details> hides its direct children except the first <summary>; deeper
            // elements then inherit hidden from those children.
            element.hidden = parent->hidden ||
                             (parent->closedDetails && (name != "summary" || parent->summarySeen));
            element.invisible = parent->invisible;
            element.heading = parent->heading;
            element.preformatted = parent->preformatted;
            element.noText = parent->noText;
            element.node = parent->node;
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
        // Only ever adds to hidden: an element inside display:none stays hidden whatever its own
        // display says.
        element.hidden =
            element.hidden || own.display == InlineStyle::Display::None || own.contentHidden;
        // An explicit display overrides the element's default, so a <span> with display:block
        // breaks the text and a <div> with display:inline does not.
        if (own.display != InlineStyle::Display::Unset) {
            element.block = own.display == InlineStyle::Display::Block;
        }
        // Assigned, not combined, because in CSS visibility:visible inside a hidden element shows
        // again.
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
        // Graphics suppress text until a text element lifts that:
        // <svg><g>a</g><text>b</text></svg> yields "b". Names are compared in lower case, as an
        // HTML tokenizer delivers them. Titles and descriptions use hidden instead of noText,
        // since a <text> inside them would clear noText but cannot clear hidden.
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
        // Unlike in HTML, a "/>" really closes a foreign element, so it gets no stack entry.
        if (!token.selfClosing) {
            open_.push_back(std::move(element));
        }
    }

    // element: the void element's state, as if it were opened.
    void OnVoid(const Token& token, std::string_view name, const OpenElement& element) {
        if (element.hidden) {
            return;
        }
        // Images need Shows, so visibility:hidden drops their alternative text as well; <meta>
        // below is stopped by hidden alone.
        if (element.Shows() && (name == "img" || name == "image" || name == "area" ||
                                (name == "input" && token.Find("type") != nullptr &&
                                 AsciiLower(*token.Find("type")) == "image"))) {
            if (const std::string_view* alt = token.Find("alt")) {
                // Comes before the text is written, so that the outline knows the node when the
                // block arrives.
                if (outline_ != nullptr) {
                    outline_->AttributeIn(element.node);
                }
                EmitAttribute(*alt, PageField::Alt, token.offset);
            }
        } else if (name == "meta") {
            const std::string_view* metaName = token.Find("name");
            const std::string_view* content = token.Find("content");
            if (metaName == nullptr || content == nullptr) {
                return;
            }
            const std::string kind = AsciiLower(TrimAsciiSpace(*metaName));
            // The first description counts even if its content is empty. The name is compared
            // without regard to case or surrounding space.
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
        // In <p>one<p>two the second tag closes the first paragraph. A <p> outside a button or
        // another scope boundary stays open.
        if (info.Is(ElementInfo::kClosesParagraph)) {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("p"); }, buttonScope);
        }
        if (name == "li") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("li"); }, listItemScope);
        } else if (name == "dd" || name == "dt") {
            CloseOpen([](const OpenElement& e) { return e.IsHtml("dd") || e.IsHtml("dt"); },
                      listItemScope);
        } else if (info.Is(ElementInfo::kHeading)) {
            // Looks at the top only: <h1>a<h2> closes the <h1>, but with a <span> open between
            // them both headings stay open.
            if (Top() != nullptr && Top()->space == Space::Html &&
                Top()->info.Is(ElementInfo::kHeading)) {
                PopThrough(open_.size() - 1);
            }
        } else if (name == "option" || name == "optgroup") {
            if (Top() != nullptr && Top()->IsHtml("option")) {
                PopThrough(open_.size() - 1);
            }
        } else if (name == "td" || name == "th") {
            // The table bound protects an outer cell: the first <td> of a nested table meets that
            // <table> before it could reach the cell around it.
            CloseOpen([](const OpenElement& e) { return e.IsHtml("td") || e.IsHtml("th"); },
                      tableScope);
        } else if (name == "tr") {
            // Popping the row takes an unclosed cell with it, as everything above the match goes
            // too.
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
            // Asked before the bound, because the element sought can be a bound itself: an <li> is
            // a special element and would otherwise end its own search.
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
        // Tries the foreign elements by name, down to the nearest HTML element. Without a match
        // the tag falls through to the HTML rules below, which search the stack again from the
        // top.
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
        // "</br>" breaks the text as <br> does. The other three were never pushed, so there is
        // nothing to pop.
        if (name == "br" || name == "html" || name == "body" || name == "head") {
            Flush();
            return;
        }
        if (name == "p") {
            Flush();  // with no <p> open, "</p>" makes an empty paragraph
        }
        // Any heading's end tag closes the nearest open heading, whatever its level: <h2>a</h3>
        // ends the <h2>.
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
                // In <b><i>x</b>y</i> the <b> is taken out from under the <i>, which waits for its
                // own end tag.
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

    // Pops the element at index and all above it, innermost first. The title is written here, so
    // it appears whether its end tag came or the page ended.
    void PopThrough(std::size_t index) {
        while (open_.size() > index) {
            const OpenElement& element = open_.back();
            if (element.IsHtml("title") && readingTitle_) {
                readingTitle_ = false;
                writer_.Write(title_, PageField::Title, titleLine_);
            }
            // Copied because the reference is dead after pop_back.
            const bool block = element.block;
            open_.pop_back();
            if (block) {
                Flush();
            }
        }
    }

    void AppendText(const Token& token) {
        const OpenElement* top = Top();
        // The outline learns the text's node before the writer gets the text, so it can place a
        // block made from it. Text outside any element belongs to node 0, the document.
        if (outline_ != nullptr) {
            outline_->AddText(top != nullptr ? top->node : 0, token.text);
        }
        writer_.Append(token.text, token.offset,
                       top != nullptr && top->heading ? PageField::Heading : PageField::Body,
                       top != nullptr && top->preformatted);
    }

    // Attribute values get a collapsed text of their own and never pass through Append, so they do
    // not join the text around the tag. Their line is that of the tag.
    void EmitAttribute(std::string_view value, PageField field, std::size_t offset) {
        CollapsedText text;
        text.Append(value);
        writer_.Write(text, field, writer_.LineOf(offset));
    }

    void Flush() { writer_.Flush(); }

    bool keywords_;
    PageOutline* outline_;
    Tokenizer tokenizer_;
    BlockWriter writer_;
    std::vector<OpenElement> open_;

    bool sawTitle_ = false;
    bool readingTitle_ = false;
    CollapsedText title_;
    std::size_t titleLine_ = 0;
    bool sawDescription_ = false;
    bool sawKeywords_ = false;
};

}  // namespace

void ForEachTextBlock(std::string_view page, bool keywords,
                      const std::function<void(const TextBlock&)>& onBlock) {
    Reader(page, keywords, onBlock).Run();
}

// Nothing here resets the outline, so it should arrive newly constructed, holding just the
// document node.
void ReadOutline(std::string_view page, bool keywords, PageOutline& outline) {
    const std::function<void(const TextBlock&)> addBlock = [&](const TextBlock& block) {
        outline.AddBlock(block);
    };
    Reader(page, keywords, addBlock, &outline).Run();
}

}  // namespace lexoscope::html
