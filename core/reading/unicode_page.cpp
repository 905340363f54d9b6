#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/reading/unicode_decoding.h"

namespace lexoscope {

std::size_t PageLines::LoadUnicodePageFile(const std::string& path) {
    const std::string bytes = ReadWholeFile(path, NulRule::Keep);
    DecodedPage page = DecodePage(bytes, *codePage_);
    Clear();
    reading_ = Reading::Kind::Unicode;
    // CR LF is one break; a lone CR, a lone LF and U+2028 are one each. The
    // breaks become '\n' in place; a break at the very end adds no line.
    std::string& text = page.text;
    const std::size_t size = text.size();
    std::size_t out = 0;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < size;) {
        const char c = text[i];
        std::size_t breakLength = 0;
        if (c == '\n') {
            breakLength = 1;
        } else if (c == '\r') {
            breakLength = i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
        } else if (c == '\xE2' && i + 2 < size && text[i + 1] == '\x80' && text[i + 2] == '\xA8') {
            breakLength = 3;
        }
        if (breakLength == 0) {
            text[out++] = c;
            ++i;
            continue;
        }
        text[out++] = '\n';
        ++count_;
        i += breakLength;
        lineStart = out;
    }
    text.resize(out);
    if (lineStart < out) {
        text.push_back('\n');
        ++count_;
    }
    text_ = std::move(text);
    return bytes.size();
}

}  // namespace lexoscope
