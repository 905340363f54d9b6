/*
 * Splits an HTML page into text, start-tag and end-tag tokens, one per call, moving a single
 * position forward through the page. What lies at that position picks the reader: the content mode
 * set by the caller for the inside of elements such as scripts, a plain run of text, or markup at
 * a '<'. Comments and other skipped markup yield no token, so the loop goes on to the next piece.
 * The returned token is reused, and its text and attributes are views into the page or into
 * buffers that later calls overwrite, so a caller must copy what it keeps.
 */
#include "core/html/html_tokenizer.h"

#include <cstring>

#include "core/html/ascii.h"
#include "core/html/character_references.h"

namespace lexoscope::html {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The prefix must be in lower case, since only the text is folded. The position must not lie past
// the end of the text, or the unsigned subtraction would wrap.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[at + i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The end of the text counts as an end too; callers that need a real character after the name
// check for it themselves.
bool EndsTagName(std::string_view text, std::size_t at) {
    return at >= text.size() || IsAsciiSpace(text[at]) || text[at] == '/' || text[at] == '>';
}

}  // namespace

// Names are stored in lower case, so ask in lower case. Of repeated attributes the first wins.
// Null means absent, while an attribute written without a value gives an empty view.
const std::string_view* Token::Find(std::string_view name) const {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name) {
            return &attribute.value;
        }
    }
    return nullptr;
}

// Call it between the start tag's token and the following Next, which then reads the element's
// inside in that mode. The name is matched against folded text, so it must be in lower case.
void Tokenizer::SwitchTo(Content content, std::string_view name) {
    content_ = content;
    contentEnd_.assign(name);
}

const Token& Tokenizer::Next() {
    token_.attributes.clear();
    token_.selfClosing = false;
    while (at_ < page_.size()) {
        token_.offset = at_;
        if (content_ != Content::Data) {
            ReadContentText();
            if (!token_.text.empty()) {
                return token_;
            }
            continue;
        }
        if (page_[at_] != '<') {
            ReadText();
            return token_;
        }
        // False means that the markup gave no token but the position has moved on, so the loop
        // goes round again or, at the end of the page, falls through to End.
        if (ReadMarkup()) {
            return token_;
        }
    }
    token_.kind = Token::Kind::End;
    token_.text = {};
    token_.offset = page_.size();
    return token_;
}

void Tokenizer::AppendDecoded(std::string_view text, bool inAttribute, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        // The decoder consumes at least one byte, so the loop advances. In "a&amp;b" the '&' is at
        // 1 and five bytes are consumed, so copying resumes at 6 with "b".
        i = amp + DecodeCharacterReference(text.substr(amp), inAttribute, out);
    }
}

// The page must not have a '<' at the current position, so the run is never empty. Text without
// '&' stays a view of the page and costs no copy.
void Tokenizer::ReadText() {
    const char* begin = page_.data() + at_;
    const char* end = page_.data() + page_.size();
    const auto* lt = static_cast<const char*>(std::memchr(begin, '<', end - begin));
    const std::size_t stop =
        lt != nullptr ? static_cast<std::size_t>(lt - page_.data()) : page_.size();
    const std::string_view run = page_.substr(at_, stop - at_);
    token_.kind = Token::Kind::Text;
    if (run.find('&') == std::string_view::npos) {
        token_.text = run;
    } else {
        text_.clear();
        AppendDecoded(run, false, text_);
        token_.text = text_;
    }
    at_ = stop;
}

void Tokenizer::ReadContentText() {
    token_.kind = Token::Kind::Text;
    const std::size_t end = content_ == Content::PlainText    ? page_.size()
                            : content_ == Content::ScriptData ? FindScriptEnd()
                                                              : FindContentEnd();
    const std::string_view run = page_.substr(at_, end - at_);
    // Of these modes RcData alone decodes references; raw text, script data and plain text pass
    // through as written.
    if (content_ == Content::RcData && run.find('&') != std::string_view::npos) {
        text_.clear();
        AppendDecoded(run, false, text_);
        token_.text = text_;
    } else {
        token_.text = run;
    }
    at_ = end;
    if (at_ < page_.size()) {
        // The end tag comes next, read as markup.
        content_ = Content::Data;
    }
    if (token_.text.empty() && at_ < page_.size()) {
        // Nothing before the end tag: read it now.
        token_.offset = at_;
    }
}

// The last condition asks for a character after the name: "</title" cut off by the end of the page
// ends nothing and stays text.
bool Tokenizer::IsEndTagOf(std::size_t at) const {
    return page_[at] == '<' && at + 1 < page_.size() && page_[at + 1] == '/' &&
           StartsWithNoCase(page_, at + 2, contentEnd_) &&
           EndsTagName(page_, at + 2 + contentEnd_.size()) &&
           at + 2 + contentEnd_.size() < page_.size();
}

std::size_t Tokenizer::FindContentEnd() const {
    for (std::size_t at = page_.find("</", at_); at != std::string_view::npos;
         at = page_.find("</", at + 1)) {
        if (IsEndTagOf(at)) {
            return at;
        }
    }
    return page_.size();
}

std::size_t Tokenizer::FindScriptEnd() const {
    // The script data states: "<!--" escapes the text, where "<script"
    // starts a part in which "</script" does not end it.
    enum { Plain, Escaped, DoubleEscaped } state = Plain;
    for (std::size_t at = at_; at < page_.size(); ++at) {
        const char c = page_[at];
        if (c != '<' && c != '-') {
            continue;
        }
        // The dashes are tested before the '-' case below, which would otherwise skip the "-->"
        // that leads back to Plain.
        if (state != Plain && page_.compare(at, 3, "-->") == 0) {
            state = Plain;
            at += 2;
        } else if (c == '-') {
            continue;
        } else if (state == Plain && page_.compare(at, 4, "<!--") == 0) {
            state = Escaped;
            at += 1;  // "<!-->" closes at once: the dashes count for "-->"
        } else if (state != DoubleEscaped && IsEndTagOf(at)) {
            // For "<!--<script></script></script>" the states go Escaped at 0, DoubleEscaped at 4,
            // Escaped again at 12, and the end tag at 21 is the one returned.
            return at;
        } else if (state == Escaped && at + 1 < page_.size() &&
                   StartsWithNoCase(page_, at + 1, "script") && at + 7 < page_.size() &&
                   EndsTagName(page_, at + 7)) {
            state = DoubleEscaped;
            // With the loop's own step this lands on the character after "<script", seven
            // characters on.
            at += 6;
        } else if (state == DoubleEscaped && page_.compare(at, 2, "</") == 0 &&
                   StartsWithNoCase(page_, at + 2, "script") && at + 8 < page_.size() &&
                   EndsTagName(page_, at + 8)) {
            state = Escaped;
            at += 7;
        }
    }
    return page_.size();
}

bool Tokenizer::ReadMarkup() {
    const std::size_t next = at_ + 1;
    const char c = next < page_.size() ? page_[next] : '\0';
    if (IsAsciiAlpha(c)) {
        ReadTag(false);
        return token_.kind != Token::Kind::End;
    }
    if (c == '/') {
        const char after = next + 1 < page_.size() ? page_[next + 1] : '\0';
        if (IsAsciiAlpha(after)) {
            ReadTag(true);
            return token_.kind != Token::Kind::End;
        }
        if (after == '>') {
            at_ = next + 2;  // "</>" is nothing
            return false;
        }
        // A "</" that ends the page is shown as text, whereas "</" before any other non-letter is
        // skipped up to the next '>'.
        if (next + 1 >= page_.size()) {
            token_.kind = Token::Kind::Text;
            token_.text = page_.substr(at_);
            at_ = page_.size();
            return true;
        }
        at_ = next + 1;
        SkipBogusComment();
        return false;
    }
    if (c == '!') {
        if (page_.compare(next + 1, 2, "--") == 0) {
            at_ = next + 3;
            SkipComment();
            return false;
        }
        // Where CDATA is not allowed, the same characters fall through to the skip below and end
        // at the first '>'.
        if (allowCdata_ && page_.compare(next + 1, 7, "[CDATA[") == 0) {
            at_ = next + 8;
            ReadCdata();
            return !token_.text.empty();
        }
        at_ = next + 1;
        SkipBogusComment();  // a DOCTYPE ends at '>' as well
        return false;
    }
    if (c == '?') {
        at_ = next;
        SkipBogusComment();
        return false;
    }
    // A '<' that starts no markup is text.
    token_.kind = Token::Kind::Text;
    // One piece of text may thus arrive as several tokens: "a < b" gives "a ", "<" and " b".
    token_.text = page_.substr(at_, 1);
    ++at_;
    return true;
}

void Tokenizer::SkipComment() {
    if (at_ < page_.size() && page_[at_] == '>') {
        ++at_;  // "<!-->"
        return;
    }
    if (page_.compare(at_, 2, "->") == 0) {
        at_ += 2;  // "<!--->"
        return;
    }
    for (std::size_t at = page_.find("--", at_); at != std::string_view::npos;
         at = page_.find("--", at + 1)) {
        if (page_.compare(at + 2, 1, ">") == 0) {
            at_ = at + 3;
            return;
        }
        if (page_.compare(at + 2, 2, "!>") == 0) {
            at_ = at + 4;
            return;
        }
    }
    at_ = page_.size();
}

void Tokenizer::SkipBogusComment() {
    const std::size_t end = page_.find('>', at_);
    at_ = end == std::string_view::npos ? page_.size() : end + 1;
}

// References are not decoded here, and an unclosed section runs to the end of the page. Next sees
// no token for an empty one.
void Tokenizer::ReadCdata() {
    const std::size_t end = page_.find("]]>", at_);
    token_.kind = Token::Kind::Text;
    token_.text = page_.substr(at_, (end == std::string_view::npos ? page_.size() : end) - at_);
    at_ = end == std::string_view::npos ? page_.size() : end + 3;
}

void Tokenizer::ReadTag(bool endTag) {
    std::size_t at = at_ + (endTag ? 2 : 1);
    name_.clear();
    while (at < page_.size() && !EndsTagName(page_, at)) {
        name_.push_back(AsciiLower(page_[at]));
        ++at;
    }
    at_ = at;
    // End tags go through the attribute reader as well, so that a '>' inside a quoted value does
    // not end them early; what it collected is dropped below.
    ReadAttributes();
    if (token_.kind == Token::Kind::End) {
        return;  // the page ended inside the tag: no tag
    }
    token_.kind = endTag ? Token::Kind::EndTag : Token::Kind::StartTag;
    token_.text = name_;
    if (endTag) {
        token_.attributes.clear();
        token_.selfClosing = false;
    }
}

// Names and values are gathered in one buffer and remembered as offsets, because the buffer may
// move while it grows. The views are made once it is complete. The kind is set to End when the
// page runs out inside the tag, which ReadTag relies on.
void Tokenizer::ReadAttributes() {
    attributeText_.clear();
    spans_.clear();
    const std::size_t size = page_.size();
    std::size_t at = at_;
    const auto skipSpaces = [&] {
        while (at < size && IsAsciiSpace(page_[at])) {
            ++at;
        }
    };
    while (true) {
        skipSpaces();
        if (at >= size) {
            token_.kind = Token::Kind::End;
            at_ = size;
            return;
        }
        if (page_[at] == '>') {
            ++at;
            break;
        }
        if (page_[at] == '/') {
            ++at;
            if (at < size && page_[at] == '>') {
                token_.selfClosing = true;
                ++at;
                break;
            }
            // A slash not followed by '>' merely separates attributes: "<a b/c>" has the two
            // attributes b and c.
            continue;
        }
        AttributeSpan span{attributeText_.size(), 0, 0, 0};
        // The first character may be '=': it is part of the name then.
        do {
            attributeText_.push_back(AsciiLower(page_[at]));
            ++at;
        } while (at < size && !EndsTagName(page_, at) && page_[at] != '=');
        span.nameSize = attributeText_.size() - span.name;
        span.value = attributeText_.size();
        // Spaces may stand on either side of the '=', so "a = b" is one attribute.
        skipSpaces();
        if (at < size && page_[at] == '=') {
            ++at;
            skipSpaces();
            if (at < size && (page_[at] == '"' || page_[at] == '\'')) {
                const char quote = page_[at];
                const std::size_t end = page_.find(quote, at + 1);
                // Without its closing quote the value would swallow the rest of the page, so the
                // tag is dropped and reading ends.
                if (end == std::string_view::npos) {
                    token_.kind = Token::Kind::End;
                    at_ = size;
                    return;
                }
                AppendDecoded(page_.substr(at + 1, end - at - 1), true, attributeText_);
                at = end + 1;
            } else {
                const std::size_t begin = at;
                // A slash belongs to an unquoted value: "<a href=/x/>" has the value "/x/" and is
                // not self-closing.
                while (at < size && !IsAsciiSpace(page_[at]) && page_[at] != '>') {
                    ++at;
                }
                AppendDecoded(page_.substr(begin, at - begin), true, attributeText_);
            }
        }
        span.valueSize = attributeText_.size() - span.value;
        spans_.push_back(span);
    }
    at_ = at;
    token_.kind = Token::Kind::StartTag;
    const std::string_view stored = attributeText_;
    for (const AttributeSpan& span : spans_) {
        token_.attributes.push_back(
            {stored.substr(span.name, span.nameSize), stored.substr(span.value, span.valueSize)});
    }
}

}  // namespace lexoscope::html
