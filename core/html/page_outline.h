#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/html_tokenizer.h"
#include "core/html/rendered_text.h"

namespace lexoscope::html {

// What an element says of its own content, by its name, its ARIA role and
// the words of its class and id.
enum class Region : std::uint8_t {
    Plain,
    Content,    // <main>, <article>, role main or article, a class like "post-body"
    Furniture,  // <nav>, <footer>, a role like navigation, a class like "comments"
    // <aside>, a class or id like "sidebar": furniture, unless it holds most
    // of the page's text (a "content-sidebar-wrap", an article in an aside).
    NamedFurniture,
    Header,  // <header>: furniture around the content, the content's own heading inside it
    Form,    // <form>: furniture inside the content, but some pages are one form
};

// The region an element's start tag marks.
Region RegionOf(std::string_view name, const Token& token);

// The shape of a page for finding its main content: its elements as a tree
// (an element's parent comes before it) and its text blocks, each in the
// innermost block element that holds it, with how much of it is link text.
class PageOutline {
  public:
    struct Node {
        std::int32_t parent = -1;
        std::int32_t blockNode = 0;  // itself when it is a block, else its parent's
        Region region = Region::Plain;
        bool inLink = false;
        bool heading = false;  // h1 to h6
        // A list item, a table cell or a caption: content however short.
        bool item = false;
        bool paragraph = false;  // <p>: text, never the container of text
    };
    struct Block {
        std::size_t text = 0;  // into Text()
        std::size_t size = 0;
        PageField field = PageField::Body;
        std::size_t line = 0;
        std::size_t firstLine = 0;  // into LineStarts()
        std::size_t lineCount = 0;
        std::int32_t node = 0;
        std::int32_t weight = 0;      // its length, a character of the Far East counting three
        std::int32_t linkWeight = 0;  // the part that is link text
    };

    PageOutline();

    // The reader's side, in page order. The document is node 0.
    std::int32_t Open(std::int32_t parent, std::string_view name, const Token& token, bool block);
    void AddText(std::int32_t node, std::string_view text);
    // The node the next alternative text stands in.
    void AttributeIn(std::int32_t node) { attributeNode_ = node; }
    void AddBlock(const TextBlock& block);

    const std::vector<Node>& Nodes() const { return nodes_; }
    const std::vector<Block>& Blocks() const { return blocks_; }
    // The block as the reader handed it over.
    TextBlock BlockText(const Block& block) const;

  private:
    std::vector<Node> nodes_;
    std::vector<Block> blocks_;
    std::string text_;
    std::vector<TextBlock::LineStart> lineStarts_;
    std::int32_t pendingNode_ = 0;
    std::int32_t pendingLinkWeight_ = 0;
    bool pendingText_ = false;
    std::int32_t attributeNode_ = 0;
};

// The weight of a text: its characters but spaces, those of the scripts
// written without spaces (from U+3000 on) counting three, about a word's worth.
std::int32_t TextWeight(std::string_view text);

// Reads the page as ForEachTextBlock does, into its outline.
void ReadOutline(std::string_view page, bool keywords, PageOutline& outline);

}  // namespace lexoscope::html
