// A page's main content is a selection of its text blocks: whatever the
// bytes, the blocks ForEachMainContentBlock hands over are blocks that
// ForEachTextBlock hands over for the same page (text, field, lines), the
// body's in page order, the title's anywhere; and when it finds no main
// content, they are all of them, in order. UTF-8 in gives UTF-8 out (bytes
// that are not get decoded first, as the reading does).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/html/main_content.h"
#include "core/html/rendered_text.h"
#include "core/reading/unicode_decoding.h"
#include "core/text/unicode_text.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

namespace {

using lexoscope::PageField;
using lexoscope::html::TextBlock;

using lexoscope::fuzz::Check;

struct Block {
    std::string text;
    PageField field;
    std::size_t line;
    std::vector<std::pair<std::size_t, std::size_t>> nextLines;

    bool operator==(const Block&) const = default;
};

Block Copy(const TextBlock& block) {
    Block kept{std::string(block.text), block.field, block.line, {}};
    for (const TextBlock::LineStart& start : block.nextLines) {
        kept.nextLines.emplace_back(start.at, start.line);
    }
    return kept;
}

// Whether every block of part but the title's is in whole, in the same order,
// and the title's blocks are among whole's titles.
bool IsSelectionOf(const std::vector<Block>& part, const std::vector<Block>& whole) {
    std::size_t next = 0;
    for (const Block& block : part) {
        if (block.field == PageField::Title) {
            if (std::find(whole.begin(), whole.end(), block) == whole.end()) {
                return false;
            }
            continue;
        }
        while (next < whole.size() && whole[next] != block) {
            ++next;
        }
        if (next == whole.size()) {
            return false;
        }
        ++next;
    }
    return true;
}

void CheckPage(std::string_view page, bool keywords, bool utf8) {
    std::vector<Block> whole;
    lexoscope::html::ForEachTextBlock(
        page, keywords, [&](const TextBlock& block) { whole.push_back(Copy(block)); });
    std::vector<Block> main;
    const bool found =
        lexoscope::html::ForEachMainContentBlock(page, keywords, [&](const TextBlock& block) {
            Check(!utf8 || lexoscope::IsValidUtf8(block.text));
            main.push_back(Copy(block));
        });
    Check(found ? IsSelectionOf(main, whole) : main == whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = lexoscope::fuzz::AsText(data, size);
    const bool utf8 = lexoscope::IsValidUtf8(bytes);
    // Keywords on or off as the length's parity says: both halves get explored.
    const bool keywords = size % 2 == 1;
    CheckPage(bytes, keywords, utf8);
    if (!utf8) {
        CheckPage(lexoscope::DecodePage(bytes, lexoscope::testing::Cp1252()).text, keywords, true);
    }
    return 0;
}
