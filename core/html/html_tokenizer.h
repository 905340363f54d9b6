#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexoscope::html {

// One attribute of a start tag: the name in lower case, the value with its
// character references decoded.
struct Attribute {
    std::string_view name;
    std::string_view value;
};

// What the tokenizer hands over. Comments, DOCTYPEs and processing
// instructions are read and dropped: they never show.
struct Token {
    enum class Kind { Text, StartTag, EndTag, End };
    Kind kind = Kind::End;
    // Text: the characters, references decoded (a NUL dropped). Tags: the
    // name in lower case.
    std::string_view text;
    std::vector<Attribute> attributes;  // start tags
    bool selfClosing = false;
    std::size_t offset = 0;  // where the token starts in the page

    // The value of an attribute, or nullptr. As in a browser, the first of
    // two attributes of one name wins.
    const std::string_view* Find(std::string_view name) const;
};

// The tokenization stage of the HTML5 parsing algorithm over UTF-8 text. The
// tree side switches the content model after a start tag, as the parser
// does: script data, raw text (style, xmp, iframe...), escapable raw text
// (title, textarea) or plain text to the end. CDATA sections are read only in
// foreign content (SVG, MathML), where the tree side allows them.
//
// The views of a token stay valid until the next call of Next.
class Tokenizer {
  public:
    enum class Content { Data, RcData, RawText, ScriptData, PlainText };

    explicit Tokenizer(std::string_view page) : page_(page) {}

    // The next token; Kind::End at the end of the page, and from then on.
    const Token& Next();

    // From the next token on, the text up to the end tag of name (lower
    // case) is read as content; Data reads markup again.
    void SwitchTo(Content content, std::string_view name);
    void AllowCdata(bool allow) { allowCdata_ = allow; }

  private:
    void ReadText();
    void ReadContentText();
    bool ReadMarkup();
    void ReadTag(bool endTag);
    void ReadAttributes();
    void SkipComment();
    void SkipBogusComment();
    void ReadCdata();
    std::size_t FindContentEnd() const;
    std::size_t FindScriptEnd() const;
    bool IsEndTagOf(std::size_t at) const;
    void AppendDecoded(std::string_view text, bool inAttribute, std::string& out);

    std::string_view page_;
    std::size_t at_ = 0;
    Content content_ = Content::Data;
    std::string contentEnd_;  // the name whose end tag ends the content
    bool allowCdata_ = false;
    Token token_;
    std::string text_;
    std::string name_;
    // The attributes' names and values, stored one after the other; the
    // views in token_ point here once the tag is read.
    std::string attributeText_;
    struct AttributeSpan {
        std::size_t name, nameSize, value, valueSize;
    };
    std::vector<AttributeSpan> spans_;
};

}  // namespace lexoscope::html
