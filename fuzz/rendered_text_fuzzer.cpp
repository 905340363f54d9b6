// The text blocks of a page as a browser shows it: whatever the bytes, every
// block holds text, its white space collapsed to single spaces between
// words, no more than the block limit, on lines the page has, its line
// starts in order within it; keywords add blocks of their own and change no
// other. The reading hands over UTF-8 only (bytes that are not get decoded
// first, as the reading does), and then every block is UTF-8 too.
#include <string>
#include <utility>
#include <vector>

#include "core/html/rendered_text.h"
#include "core/reading/unicode_decoding.h"
#include "core/text/unicode_text.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

namespace {

using lexoscope::PageField;
using lexoscope::html::TextBlock;

using lexoscope::fuzz::Check;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += lexoscope::IsUtf8Continuation(byte) ? 0 : 1;
    }
    return count;
}

struct Block {
    std::string text;
    PageField field;
    std::size_t line;
    std::vector<std::pair<std::size_t, std::size_t>> nextLines;

    bool operator==(const Block&) const = default;
};

void CheckBlock(const TextBlock& block, std::size_t lastLine, bool utf8) {
    const std::string_view text = block.text;
    Check(!text.empty());
    Check(text.front() != ' ' && text.back() != ' ');
    Check(text.find("  ") == std::string_view::npos);
    for (const char c : text) {
        Check(c == ' ' || !IsSpace(c));
    }
    Check(Characters(text) <= lexoscope::html::kMaxBlockCharacters);
    Check(!utf8 || lexoscope::IsValidUtf8(text));
    Check(block.line >= 1 && block.line <= lastLine);
    std::size_t at = 0;
    std::size_t line = block.line;
    for (const TextBlock::LineStart& start : block.nextLines) {
        // Each starts a word after the one before, on a later line.
        Check(start.at > at && start.at < text.size() && text[start.at] != ' ');
        Check(start.line > line && start.line <= lastLine);
        at = start.at;
        line = start.line;
    }
}

std::vector<Block> BlocksOf(std::string_view page, bool keywords, bool utf8) {
    std::size_t lastLine = 1;
    for (const char c : page) {
        lastLine += c == '\n' ? 1 : 0;
    }
    std::vector<Block> blocks;
    lexoscope::html::ForEachTextBlock(page, keywords, [&](const TextBlock& block) {
        CheckBlock(block, lastLine, utf8);
        Check(keywords || block.field != PageField::Keywords);
        Block& kept =
            blocks.emplace_back(Block{std::string(block.text), block.field, block.line, {}});
        for (const TextBlock::LineStart& start : block.nextLines) {
            kept.nextLines.emplace_back(start.at, start.line);
        }
    });
    return blocks;
}

void CheckPage(std::string_view page, bool utf8) {
    const std::vector<Block> without = BlocksOf(page, false, utf8);
    std::vector<Block> with = BlocksOf(page, true, utf8);
    std::erase_if(with, [](const Block& block) { return block.field == PageField::Keywords; });
    Check(with == without);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = lexoscope::fuzz::AsText(data, size);
    const bool utf8 = lexoscope::IsValidUtf8(bytes);
    CheckPage(bytes, utf8);
    if (!utf8) {
        CheckPage(lexoscope::DecodePage(bytes, lexoscope::testing::Cp1252()).text, true);
    }
    return 0;
}
