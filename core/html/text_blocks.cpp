/*
 * Collapses the white space of page text and hands the text on in blocks of limited length, with
 * the page lines they cover. Append gathers words in one open block and cuts pieces off its front
 * when it grows too long, and Flush emits the rest. Write goes past the open block and emits a
 * finished text at once, so that text can come out before the paragraph around it. Line numbers
 * come from a count that only moves forward, so offsets have to arrive in page order.
 */
#include "core/html/text_blocks.h"

#include <algorithm>

#include "core/text/unicode_text.h"

namespace lexoscope::html {

namespace {

// Looks at single bytes, so a no-break space, which takes two in UTF-8, counts as part of a word
// and is not collapsed.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
}

// Skips the bytes that continue a UTF-8 sequence: é is C3 A9, and only the C3 is counted.
std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Appends text to out with its white space collapsed. beforeWord(at,
// afterBreak) is called before each word is appended, with the word's place
// in text and whether a line break or the text's start came before it;
// afterWord() after.
template <typename BeforeWord, typename AfterWord>
void AppendCollapsed(CollapsedText& out, std::string_view text, BeforeWord beforeWord,
                     AfterWord afterWord) {
    bool afterBreak = true;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            // A space is only noted here and written before the next word, even if that word comes
            // with a later call. So "a " and "b" give "a b", "a" and "b" give "ab", and the text
            // never starts or ends with a space.
            out.pendingSpace = true;
            afterBreak = afterBreak || text[i] == '\n';
            ++i;
            continue;
        }
        std::size_t j = i;
        std::size_t characters = 0;
        for (; j < text.size() && !IsSpace(text[j]); ++j) {
            characters += (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80 ? 1 : 0;
        }
        if (out.pendingSpace && !out.text.empty()) {
            out.text.push_back(' ');
            ++out.characters;
        }
        out.pendingSpace = false;
        beforeWord(i, afterBreak);
        afterBreak = false;
        out.text.append(text, i, j - i);
        out.characters += characters;
        i = j;
        afterWord();
    }
}

}  // namespace

void CollapsedText::Append(std::string_view piece) {
    AppendCollapsed(
        *this, piece, [](std::size_t, bool) {}, [] {});
}

void BlockWriter::Append(std::string_view text, std::size_t offset, PageField field,
                         bool preformatted) {
    // A view into the page yields the offset of each word, while decoded text lies elsewhere in
    // memory and has only the offset passed in.
    const bool inPage = text.data() >= page_.data() && text.data() < page_.data() + page_.size();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = preformatted ? text.find('\n', i) : std::string_view::npos;
        const std::string_view piece =
            text.substr(i, end == std::string_view::npos ? end : end - i);
        const std::size_t source =
            inPage ? static_cast<std::size_t>(piece.data() - page_.data()) : std::string_view::npos;
        // The first word settles the block's field and line. White space alone sets neither, so a
        // later text can still start the block.
        if (block_.text.empty()) {
            const auto lead = static_cast<std::size_t>(
                std::find_if_not(piece.begin(), piece.end(), IsSpace) - piece.begin());
            if (lead < piece.size()) {
                field_ = field;
                line_ = LineOf(inPage ? source + lead : offset);
            }
        }
        AppendPiece(piece, source);
        if (end == std::string_view::npos) {
            break;
        }
        Flush();
        i = end + 1;
    }
}

void BlockWriter::AppendPiece(std::string_view piece, std::size_t source) {
    // A word's line is looked up only where it may have changed: at the
    // first word of the text and after a line break.
    AppendCollapsed(
        block_, piece,
        [&](std::size_t at, bool afterBreak) {
            // The block's first word is left out because line_ already holds its line.
            if (afterBreak && source != std::string_view::npos && !block_.text.empty()) {
                const std::size_t line = LineOf(source + at);
                if (line != (nextLines_.empty() ? line_ : nextLines_.back().line)) {
                    nextLines_.push_back({block_.text.size(), line});
                }
            }
        },
        [&] {
            if (block_.characters > kMaxBlockCharacters) {
                CutBlock();
            }
        });
}

// Emits the block's first 4,096 characters, cut at a space, as long as it
// holds more; the rest goes on from the line its first word is on.
void BlockWriter::CutBlock() {
    std::string& text = block_.text;
    // start moves over the emitted bytes and the text is erased once, after the loop, so a huge
    // word is not shifted for each piece. A word of 10,000 letters goes out as two pieces of
    // 4,096, and 1,808 letters stay in the block.
    std::size_t start = 0;
    std::size_t next = 0;  // the first line start not yet passed
    std::size_t line = line_;
    while (block_.characters > kMaxBlockCharacters) {
        const std::string_view rest = std::string_view(text).substr(start);
        const std::size_t limit = Utf8PrefixBytes(rest, kMaxBlockCharacters);
        // The search includes the position limit itself, so a space right after 4,096 characters
        // still allows a full piece.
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
        Emit(rest.substr(0, cut), field_, line, pieceLines_);
        if (!pieceLines_.empty()) {
            line = pieceLines_.back().line;
        }
        block_.characters -= CountCharacters(rest.substr(0, cut + skip));
        start += cut + skip;
        // A line that starts at the first word of the rest becomes the rest's own line and not an
        // entry in its list.
        for (; next < nextLines_.size() && nextLines_[next].at <= start; ++next) {
            line = nextLines_[next].line;
        }
    }
    text.erase(0, start);
    nextLines_.erase(nextLines_.begin(), nextLines_.begin() + static_cast<std::ptrdiff_t>(next));
    for (TextBlock::LineStart& lineStart : nextLines_) {
        lineStart.at -= start;
    }
    line_ = line;
}

void BlockWriter::Flush() {
    if (!block_.text.empty()) {
        Emit(block_.text, field_, line_, nextLines_);
        // Emit is given a view of this buffer, so clearing it has to come afterwards.
        block_.text.clear();
    }
    nextLines_.clear();
    block_.characters = 0;
    block_.pendingSpace = false;
}

void BlockWriter::Write(const CollapsedText& text, PageField field, std::size_t line) {
    std::string_view rest = text.text;
    std::size_t characters = text.characters;
    while (!rest.empty()) {
        std::size_t cut = rest.size();
        if (characters > kMaxBlockCharacters) {
            const std::size_t limit = Utf8PrefixBytes(rest, kMaxBlockCharacters);
            cut = rest.rfind(' ', limit);
            cut = cut == std::string_view::npos || cut == 0 ? limit : cut;
        }
        Emit(rest.substr(0, cut), field, line, noLines_);
        characters -= CountCharacters(rest.substr(0, cut));
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
            --characters;
        }
    }
}

void BlockWriter::Emit(std::string_view text, PageField field, std::size_t line,
                       const std::vector<TextBlock::LineStart>& nextLines) {
    onBlock_({text, field, line, nextLines});
}

std::size_t BlockWriter::LineOf(std::size_t offset) {
    // Goes on counting from the last offset, so each byte of the page is read at most once. A
    // smaller offset gets the count reached so far.
    if (offset > countedTo_) {
        linesCounted_ += static_cast<std::size_t>(
            std::count(page_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                       page_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        countedTo_ = offset;
    }
    return linesCounted_;
}

}  // namespace lexoscope::html
