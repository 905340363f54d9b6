/*
 * Finds the language a page declares by jumping from one '<' to the next, without building a
 * document tree. DeclaredLanguage steps over comments, scripts and style sheets, and reads other
 * tags through Tag, whose name and attribute values are views into the page text. A usable
 * language on the html tag is returned at once, while one from a meta tag is only remembered and
 * returned when the scan ends. PrimarySubtag reduces either value to its leading letters.
 */
#include "core/reading/page_language.h"

#include <algorithm>
#include <optional>
#include <string>

namespace lexoscope {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the first argument is folded, so the second must already be in lower case.
bool EqualNoCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// Where lowerMark occurs in text from `from` on, any ASCII case.
std::size_t FindNoCase(std::string_view text, std::string_view lowerMark, std::size_t from) {
    // The bound is checked before each comparison, so a mark longer than the remaining text, or a
    // start past the end, gives npos.
    for (std::size_t at = from; at + lowerMark.size() <= text.size(); ++at) {
        if (EqualNoCase(text.substr(at, lowerMark.size()), lowerMark)) {
            return at;
        }
    }
    return std::string_view::npos;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One tag: its name and attributes, read from just after its '<'.
class Tag {
  public:
    // The name ends at white space, '>' or '/', so "<br/>" gives "br". A closing tag such as
    // "</body>" gives an empty name and matches none of the names DeclaredLanguage looks for.
    Tag(std::string_view text, std::size_t start) : text_(text), at_(start) {
        const std::size_t begin = at_;
        while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != '>' &&
               text_[at_] != '/') {
            ++at_;
        }
        name_ = text_.substr(begin, at_ - begin);
        attributesFrom_ = at_;
    }

    std::string_view Name() const { return name_; }

    // The value of the first attribute of that (lower-case) name.
    std::optional<std::string_view> Attribute(std::string_view lowerName) const {
        // Each call starts again behind the tag's name, so attributes can be asked for in any
        // order.
        std::size_t at = attributesFrom_;
        for (;;) {
            while (at < text_.size() && (IsSpace(text_[at]) || text_[at] == '/')) {
                ++at;
            }
            if (at >= text_.size() || text_[at] == '>') {
                return std::nullopt;
            }
            const std::size_t nameStart = at;
            // A stray '=' yields an empty name but is consumed below as the start of a value, so
            // every round moves forward.
            while (at < text_.size() && !IsSpace(text_[at]) && text_[at] != '=' &&
                   text_[at] != '>') {
                ++at;
            }
            const std::string_view name = text_.substr(nameStart, at - nameStart);
            while (at < text_.size() && IsSpace(text_[at])) {
                ++at;
            }
            // Stays empty for an attribute without '=', which callers can tell from the nullopt of
            // a missing attribute.
            std::string_view value;
            if (at < text_.size() && text_[at] == '=') {
                ++at;
                while (at < text_.size() && IsSpace(text_[at])) {
                    ++at;
                }
                if (at < text_.size() && (text_[at] == '"' || text_[at] == '\'')) {
                    const std::size_t end = text_.find(text_[at], at + 1);
                    // Without a closing quote the value takes the rest of the text. The position
                    // then lies one past the end, which the bounds checks above turn into nullopt.
                    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
                    value = text_.substr(at + 1, stop - at - 1);
                    at = stop + 1;
                } else {
                    // A '/' belongs to an unquoted value: "lang=de/>" gives "de/", which
                    // PrimarySubtag cuts to "de".
                    const std::size_t valueStart = at;
                    while (at < text_.size() && !IsSpace(text_[at]) && text_[at] != '>') {
                        ++at;
                    }
                    value = text_.substr(valueStart, at - valueStart);
                }
            }
            // Compared only after the value has been passed, so words inside a quoted value are
            // not taken for attributes.
            if (EqualNoCase(name, lowerName)) {
                return value;
            }
        }
    }

  private:
    std::string_view text_;
    std::size_t at_;
    std::string_view name_;
    std::size_t attributesFrom_ = 0;
};

// "de-AT", " DE_at", "de, en": "de". Letters only; empty otherwise.
std::string PrimarySubtag(std::string_view value) {
    std::string subtag;
    std::size_t at = 0;
    while (at < value.size() && IsSpace(value[at])) {
        ++at;
    }
    for (; at < value.size(); ++at) {
        const char c = LowerAscii(value[at]);
        if (c < 'a' || c > 'z') {
            break;
        }
        subtag += c;
    }
    return subtag;
}

}  // namespace

std::string DeclaredLanguage(std::string_view pageText) {
    std::string declared;  // by the first meta tag that declares one
    // The branches below move the position forward to skip whole sections; the search then resumes
    // one character after it.
    for (std::size_t open = pageText.find('<'); open != std::string_view::npos;
         open = pageText.find('<', open + 1)) {
        // A tag commented out, or written by a script, declares nothing.
        if (pageText.substr(open + 1, 3) == "!--") {
            // "<!-->" and "<!--->" close at once, as in a browser.
            const std::size_t end =
                std::min(pageText.find("-->", open + 2), pageText.find("--!>", open + 2));
            // npos is the largest value, so the minimum is npos only if neither ending occurs. An
            // unclosed comment hides the rest of the page, and what a meta tag declared so far is
            // returned.
            if (end == std::string_view::npos) {
                break;
            }
            // In "<!-->" at position 0 the ending is found at 2, so this lands on the '>' at 4.
            open = end + 2;
            continue;
        }
        const Tag tag(pageText, open + 1);
        if (EqualNoCase(tag.Name(), "script") || EqualNoCase(tag.Name(), "style")) {
            std::string closing = "</";
            for (const char c : tag.Name()) {
                closing += LowerAscii(c);
            }
            // The mark is "</script" or "</style" without '>', so white space before the '>' does
            // no harm. Any '<' within the script or style sheet is passed over.
            const std::size_t end = FindNoCase(pageText, closing, open + 1);
            if (end == std::string_view::npos) {
                break;
            }
            open = end;
            continue;
        }
        if (EqualNoCase(tag.Name(), "html")) {
            const std::optional<std::string_view> lang = tag.Attribute("lang");
            std::string subtag = lang ? PrimarySubtag(*lang) : std::string();
            // A lang attribute that is empty or starts with something other than a letter counts
            // as missing, so xml:lang gets its turn.
            if (subtag.empty()) {
                const std::optional<std::string_view> xmlLang = tag.Attribute("xml:lang");
                subtag = xmlLang ? PrimarySubtag(*xmlLang) : std::string();
            }
            if (!subtag.empty()) {
                // Returned even if an earlier meta tag declared another language.
                return subtag;
            }
        } else if (EqualNoCase(tag.Name(), "meta") && declared.empty()) {
            const std::optional<std::string_view> httpEquiv = tag.Attribute("http-equiv");
            const std::optional<std::string_view> name = tag.Attribute("name");
            if ((httpEquiv && EqualNoCase(*httpEquiv, "content-language")) ||
                (name && EqualNoCase(*name, "language"))) {
                const std::optional<std::string_view> content = tag.Attribute("content");
                // Content without leading letters leaves this empty, so a later meta tag can still
                // declare the language.
                declared = content ? PrimarySubtag(*content) : std::string();
            }
        } else if (EqualNoCase(tag.Name(), "body")) {
            break;  // what a page declares stands before its body
        }
    }
    return declared;
}

}  // namespace lexoscope
