#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/rendered_text.h"

namespace lexoscope::html {

// Text with its white space collapsed to single spaces and trimmed, built
// piece by piece (the title, an attribute's value).
struct CollapsedText {
    std::string text;
    std::size_t characters = 0;
    bool pendingSpace = false;

    void Append(std::string_view piece);
};

// Writes a page's text into blocks: white space collapsed, a block cut at a
// space as it grows past kMaxBlockCharacters, and the page line of each word
// noted. The offsets it is given come in page order.
class BlockWriter {
  public:
    BlockWriter(std::string_view page, const std::function<void(const TextBlock&)>& onBlock)
        : page_(page), onBlock_(onBlock) {}

    // Appends text to the current block. text is a view into the page, or a
    // decoded text that stood at offset; field is the block's when this text
    // starts it. In preformatted text each line break ends the block.
    void Append(std::string_view text, std::size_t offset, PageField field, bool preformatted);
    // Ends the current block.
    void Flush();
    // A text of its own (a title, a description, an alternative text),
    // collapsed, in blocks of at most kMaxBlockCharacters.
    void Write(const CollapsedText& text, PageField field, std::size_t line);

    // The page line of a byte of the page.
    std::size_t LineOf(std::size_t offset);

  private:
    void AppendPiece(std::string_view piece, std::size_t source);
    void CutBlock();
    void Emit(std::string_view text, PageField field, std::size_t line,
              const std::vector<TextBlock::LineStart>& nextLines);

    std::string_view page_;
    const std::function<void(const TextBlock&)>& onBlock_;

    CollapsedText block_;
    PageField field_ = PageField::Body;
    std::size_t line_ = 1;
    std::vector<TextBlock::LineStart> nextLines_;
    std::vector<TextBlock::LineStart> pieceLines_;
    std::vector<TextBlock::LineStart> noLines_;

    std::size_t countedTo_ = 0;
    std::size_t linesCounted_ = 1;
};

}  // namespace lexoscope::html
